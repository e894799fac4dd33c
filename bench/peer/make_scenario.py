#!/usr/bin/env python3
"""Writes the peer benchmark's scenario: one layout that both engines read.

An 80 x 80 m floor, 300 static boxes, 40 cover points in the open between them, 16 agents with a
route of cover points 20-45 m apart (walked at 3.5 m/s), and 100 props that move up and down
without end. The same seed always writes the same bytes.

    python3 bench/peer/make_scenario.py OUT.json
"""
import json
import math
import sys

SEED = 20240917
HALF = 40.0            # the floor is 80 x 80 m around the origin
BOXES = 300
COVERS = 40
AGENTS = 16
PROPS = 100
ROUTE_LEGS = 24
FRAMES = 3600


class Lcg:
    """A small generator of our own, so the layout never depends on Python's version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() >> 8) / float(1 << 24)

    def index(self, n):
        return (self.next() >> 8) % n


def r3(v):
    return [round(x, 3) for x in v]


def main(out):
    rnd = Lcg(SEED)
    boxes = []
    # Boxes keep 1.6 m of open ground between them so a 0.5 m agent passes everywhere, and leave
    # the middle clear, where every agent looks.
    while len(boxes) < BOXES:
        sx, sz = rnd.uniform(0.6, 2.4), rnd.uniform(0.6, 2.4)
        sy = rnd.uniform(1.0, 2.5)
        x, z = rnd.uniform(-HALF + 3, HALF - 3), rnd.uniform(-HALF + 3, HALF - 3)
        if abs(x) < 4 and abs(z) < 4:
            continue
        clear = True
        for b in boxes:
            if (abs(x - b["center"][0]) < (sx + b["size"][0]) / 2 + 1.6 and
                    abs(z - b["center"][2]) < (sz + b["size"][2]) / 2 + 1.6):
                clear = False
                break
        if clear:
            boxes.append({"center": r3([x, sy / 2, z]), "size": r3([sx, sy, sz])})

    def open_ground(x, z, margin):
        return all(abs(x - b["center"][0]) > b["size"][0] / 2 + margin or
                   abs(z - b["center"][2]) > b["size"][2] / 2 + margin for b in boxes)

    covers = []
    while len(covers) < COVERS:
        x, z = rnd.uniform(-HALF + 4, HALF - 4), rnd.uniform(-HALF + 4, HALF - 4)
        if open_ground(x, z, 0.8) and all(math.hypot(x - c[0], z - c[2]) > 4 for c in covers):
            covers.append(r3([x, 0.0, z]))

    agents = []
    for _ in range(AGENTS):
        at = rnd.index(COVERS)
        route = [at]
        while len(route) < ROUTE_LEGS + 1:
            nxt = rnd.index(COVERS)
            d = math.hypot(covers[nxt][0] - covers[at][0], covers[nxt][2] - covers[at][2])
            if 20.0 <= d <= 45.0:
                route.append(nxt)
                at = nxt
        agents.append({"route": route})

    props = []
    while len(props) < PROPS:
        x, z = rnd.uniform(-HALF + 2, HALF - 2), rnd.uniform(-HALF + 2, HALF - 2)
        if not open_ground(x, z, 0.3):
            continue
        props.append({"position": r3([x, 0.5, z]), "offset": r3([0.0, rnd.uniform(0.5, 2.0), 0.0]),
                      "period": round(rnd.uniform(1.0, 3.0), 3)})

    scenario = {
        "frames": FRAMES,
        "dt": 1.0 / 60.0,
        "floor": {"center": [0.0, -0.25, 0.0], "size": [2 * HALF, 0.5, 2 * HALF]},
        "boxes": boxes,
        "covers": covers,
        # Walkers follow their paths; neither side steers them round each other.
        "agent": {"speed": 3.5, "radius": 0.5, "height": 2.0, "eye": 1.6, "arrive": 0.5,
                  "avoidance": False},
        "agents": agents,
        "look_at": [0.0, 1.6, 0.0],
        "props": props,
    }
    with open(out, "w", encoding="utf-8") as f:
        json.dump(scenario, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    main(sys.argv[1])
