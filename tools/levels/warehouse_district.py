# "SlumCityWarehouse_baking": the warehouse quarter at the slum's edge. Dock Road runs straight
# north between two rows of tin-roofed godowns, crossed by two alleys; goods wait along it in
# stacks of crates, drums and old shipping containers. At its north end a gate in a concrete wall
# opens on the yard, a wide paved lot under a gantry crane where the quarter's boss holds court.
#
# What the missions rely on (layouts and the bot read these names):
#   ROAD_HALF          Dock Road spans x from -ROAD_HALF to ROAD_HALF; the player's spots and the
#                      soldiers' covers stand on it, the player facing north (+Z).
#   ALLEYS             the two cross alleys (z from, to), open from wall to wall.
#   YARD               the boss yard (x0, x1, z0, z1): open paving, nothing at all
#                      within YARD_CLEAR of its middle, so a boss can walk any route in it.
#   GATE               the gap in the yard's south wall (x0, x1) at z = YARD[2].
#   HIDING_SPOTS       where a crouching player is out of sight: behind a stack at least 1.6 m
#                      tall, on its south side (the side away from the road's far end).
#   GUARD_ROUTES       patrol legs (start, end) kept clear of every prop, on the navigation mesh.
#
# World geometry only, on the scene kit: the layouts and managers are placed by make_levels.py.
# A seeded xorshift draws the stacks and the skyline, so the quarter looks hand-made but never
# changes, and props keep clear of the spots the layouts put people on.
import math

from pieces import (CONCRETE, DARK_WOOD, EARTH, OCHRE, PLASTER, RUST, SAND, TEAL, TERRACOTTA, TIN, WINDOW, WOOD,
                    box, cylinder, empty, r3, shade, shape)
from scenekit import Instance, Obj
from slum_city import KeepClear, Rng, segment_distance

SCENE = "SlumCityWarehouse_baking"
SEED = 0x6A2E4015

ROAD_HALF = 7.0
SOUTH_END, NORTH_END = -14.0, 146.0
EDGE = 34.0                                   # the quarter's east and west walls
ALLEYS = ((30.0, 38.0), (62.0, 70.0))
BLOCKS = ((0.0, 30.0), (38.0, 62.0), (70.0, 96.0))   # godown rows between the alleys (z from, to)
SHED_DEPTH = (16.0, 20.0)                     # from the road's edge outwards
YARD = (-24.0, 24.0, 102.0, 142.0)
GATE = (-6.5, 6.5)
YARD_CLEAR = 14.0                             # radius round the yard's middle kept free of obstacles

HIDING_SPOTS = [(-5.6, 20.6), (5.6, 44.6), (-5.6, 54.6), (5.6, 76.6), (-5.6, 86.6), (-12.0, 34.8),
                (12.0, 66.8)]
GUARD_ROUTES = [((-2.0, 26.0), (-2.0, 48.0)), ((2.0, 58.0), (2.0, 84.0)), ((-9.0, 34.0), (-28.0, 34.0)),
                ((9.0, 66.0), (28.0, 66.0)), ((-14.0, 118.0), (14.0, 118.0)), ((0.0, 92.0), (0.0, 108.0))]

GOWN_WALLS = [OCHRE, TERRACOTTA, PLASTER, shade(TIN, 1.05), shade(OCHRE, 0.9), shade(PLASTER, 0.92)]
CONTAINERS = [shade(RUST, 1.1), shade(TEAL, 0.9), shade(TIN, 0.95), shade(TERRACOTTA, 0.9)]
PAVING = shade(CONCRETE, 1.02)


class Clear:
    """Where props may stand: away from the layouts' spots, the guard routes, the hiding spots'
    crouching places and the yard's open middle."""

    def __init__(self, spots, sights=()):
        self.keep = KeepClear(spots)
        self.sights = list(sights)

    def ok(self, x, z, r):
        if not self.keep.clear(x, z, r):
            return False
        if any(segment_distance(x, z, a, b) < r + 0.6 for a, b in GUARD_ROUTES):
            return False
        # A stack on a stealth run's sight line would hide the marker the player must tap.
        if any(segment_distance(x, z, a, b) < r + 0.3 for a, b in self.sights):
            return False
        return all(math.hypot(x - hx, z - hz) >= r + 0.4 for hx, hz in HIDING_SPOTS)


def godown(rng, name, side, z0, z1):
    """A long shed beside Dock Road: tin and plaster walls, a gabled rust roof on steel trusses,
    a roll-up shutter and a loading dock towards the road. Its collider is the whole block."""
    depth = rng.range(*SHED_DEPTH)
    width = z1 - z0
    height = rng.range(6.5, 8.5)
    cx = side * (ROAD_HALF + 1.0 + depth / 2)
    g = Obj(name, pos=(r3(cx), 0, r3((z0 + z1) / 2)), rot=(0, 90 if side < 0 else -90, 0))
    # Local frame: +Z is the road face, X runs along the road.
    g.comp("BoxCollider", center=[0, r3(height / 2), 0], size=[r3(width), r3(height), r3(depth)])
    wall = shade(GOWN_WALLS[rng.pick(len(GOWN_WALLS))], rng.range(0.93, 1.04))
    g.add(box("Walls", (0, height / 2, 0), (width, height, depth), wall, False))
    g.add(box("Wainscot", (0, 0.6, depth / 2 + 0.03), (width, 1.2, 0.06), shade(CONCRETE, 0.8), False))
    roof = shade(RUST, rng.range(0.85, 1.1))
    pitch = 14.0
    half = depth / 2 + 0.6
    rise = half * math.tan(math.radians(pitch))
    for k, s in enumerate((1, -1)):
        g.add(box(f"Roof {k}", (0, height + rise / 2 + 0.1, s * half / 2), (width + 0.6, 0.14, half / math.cos(
            math.radians(pitch)) + 0.1), shade(roof, 1.0 - 0.08 * k), False, rot=(s * pitch, 0, 0)))
    g.add(box("Gable", (0, height + rise / 2, 0), (width - 0.05, rise, depth - 0.3), shade(wall, 0.95), False))
    g.add(box("Ridge", (0, height + rise + 0.12, 0), (width + 0.7, 0.2, 0.3), shade(TIN, 0.7), False))
    # Ribs on the tin: vertical bands every two metres break the long wall.
    for r in range(int(width // 2.0)):
        x = -width / 2 + 1.0 + r * 2.0
        g.add(box(f"Rib {r}", (x, height / 2, depth / 2 + 0.05), (0.12, height, 0.05), shade(wall, 0.86), False))
    shutters = max(1, int(width // 10))
    for s in range(shutters):
        x = -width / 2 + (s + 0.5) * width / shutters
        g.add(box(f"Shutter {s}", (x, 2.3, depth / 2 + 0.08), (4.2, 4.6, 0.06), shade(TIN, rng.range(0.7, 0.85)),
                  False))
        g.add(box(f"Shutter Head {s}", (x, 4.75, depth / 2 + 0.2), (4.6, 0.35, 0.3), shade(RUST, 0.7), False))
        g.add(box(f"Number {s}", (x + 2.9, 5.4, depth / 2 + 0.07), (0.9, 0.9, 0.04), shade(PLASTER, 1.05), False))
    for w in range(max(1, int(width // 6))):
        x = -width / 2 + 3.0 + w * 6.0
        g.add(box(f"Clerestory {w}", (x, height - 1.0, depth / 2 + 0.06), (2.2, 0.6, 0.05), WINDOW, False))
    # The loading dock: a waist-high concrete step along half the face (solid: people walk round).
    dock_w = width * 0.45
    dock_x = rng.range(-width / 2 + dock_w / 2, width / 2 - dock_w / 2)
    g.add(box("Loading Dock", (dock_x, 0.45, depth / 2 + 0.75), (dock_w, 0.9, 1.5), shade(CONCRETE, 0.88), True))
    g.add(box("Dock Edge", (dock_x, 0.92, depth / 2 + 1.48), (dock_w, 0.06, 0.06), (0.95, 0.75, 0.15, 1.0), False))
    return g


def stack(rng, name, at, kind, yaw):
    """Goods waiting by the road. "crates": a two-high pile of crates; "drums": a cluster of oil
    drums; "container": an old shipping container. Returns the stack's object."""
    s = Obj(name, pos=(r3(at[0]), 0, r3(at[1])), rot=(0, r3(yaw), 0))
    if kind == "crates":
        s.add(box("Pallet", (0, 0.07, 0), (2.3, 0.14, 1.3), DARK_WOOD, True))
        for k, (dx, dz, size) in enumerate(((-0.55, 0.0, 1.05), (0.55, 0.05, 0.95), (-0.2, 0.0, 0.85))):
            y = 0.14 + size / 2 + (1.05 if k == 2 else 0)
            s.add(box(f"Crate {k}", (dx, y, dz), (size, size, size), shade(WOOD, rng.range(0.82, 1.08)), True,
                      rot=(0, rng.range(-8, 8), 0)))
            s.add(box(f"Slat {k}", (dx, y, dz - size / 2 - 0.01), (size + 0.02, 0.1, 0.02), DARK_WOOD, False))
    elif kind == "drums":
        for k, (dx, dz) in enumerate(((-0.35, -0.3), (0.35, -0.3), (0.0, 0.3), (0.7, 0.35))):
            colour = shade(RUST if k % 2 else TEAL, rng.range(0.8, 1.05))
            s.add(cylinder(f"Drum {k}", (dx, 0, dz), 0.62, 0.9, colour, True))
    else:
        colour = CONTAINERS[rng.pick(len(CONTAINERS))]
        s.add(box("Box", (0, 1.3, 0), (6.0, 2.6, 2.4), colour, True))
        for r in range(9):
            s.add(box(f"Rib {r}", (-2.7 + r * 0.675, 1.3, 1.22), (0.08, 2.5, 0.04), shade(colour, 0.82), False))
        s.add(box("Doors", (3.02, 1.3, 0), (0.04, 2.5, 2.3), shade(colour, 0.9), False))
        s.add(box("Bar", (3.05, 1.3, 0.4), (0.04, 2.4, 0.08), shade(TIN, 0.6), False))
    return s


def hiding_stacks(rng):
    """The tall piles a crouching player hides behind: each stands a step north of its spot."""
    out = Obj("Hiding Stacks")
    for k, (x, z) in enumerate(HIDING_SPOTS):
        out.add(stack(rng, f"Hide {k}", (x, z + 1.4), "crates", rng.range(-6, 6)))
    return out


def road_goods(rng, clear):
    """Stacks along both sides of Dock Road and in the alleys, clear of every spot and route."""
    out = Obj("Road Goods")
    k = 0
    for _ in range(46):
        side = 1 if rng.next() < 0.5 else -1
        z = rng.range(2, 94)
        in_alley = any(a <= z <= b for a, b in ALLEYS)
        kind = ["crates", "drums", "container"][rng.pick(3)]
        if in_alley:
            a, b = next((a, b) for a, b in ALLEYS if a <= z <= b)
            x, z = side * rng.range(ROAD_HALF + 4, EDGE - 4), min(max(z, a + 2.0), b - 2.0)
            yaw = 0
        else:
            x = side * rng.range(ROAD_HALF - 1.6, ROAD_HALF - 0.9)
            yaw = 90
            if kind == "container":
                kind = "drums"
        r = 3.4 if kind == "container" else 1.6
        # The stack's own draws come from a stream of its own, taken whether or not it is placed:
        # a spot a new layout keeps clear then drops that stack alone and moves no other.
        own = Rng(1 + int(rng.next() * 0x7FFFFFFE))
        turn = rng.range(-5, 5)
        if not clear.ok(x, z, r):
            continue
        out.add(stack(own, f"Goods {k}", (x, z), kind, yaw + turn))
        k += 1
    return out


def alley_walls():
    """The quarter's outer walls: the alleys end at them, the road's south end is closed behind
    the start."""
    out = Obj("Walls")
    for side in (-1, 1):
        out.add(box(f"Side Wall {side}", (side * (EDGE + 0.3), 1.6, (SOUTH_END + YARD[2]) / 2),
                    (0.6, 3.2, YARD[2] - SOUTH_END), shade(CONCRETE, 0.82), True))
    out.add(box("South Wall", (0, 1.6, SOUTH_END - 0.3), (2 * EDGE, 3.2, 0.6), shade(CONCRETE, 0.82), True))
    out.add(box("South Gate", (0, 1.5, SOUTH_END + 0.05), (5.0, 3.0, 0.1), shade(TEAL, 0.8), False))
    return out


def yard(rng, clear):
    """The boss's yard: paving with painted bays, a south wall with the gate, a gantry crane over
    the middle, floodlights, low concrete barriers round the edge and a fuel tank in a corner."""
    x0, x1, z0, z1 = YARD
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    y = Obj("Yard")
    y.add(box("Paving", (cx, 0.012, cz), (x1 - x0, 0.02, z1 - z0), PAVING, False))
    for k in range(6):
        bx = x0 + 6 + k * ((x1 - x0 - 12) / 5)
        y.add(box(f"Bay Line {k}", (bx, 0.025, z1 - 5), (0.15, 0.01, 8.0), (0.95, 0.75, 0.15, 1.0), False))
    wall = shade(CONCRETE, 0.8)
    y.add(box("Wall West Of Gate", ((x0 + GATE[0]) / 2, 1.6, z0), (GATE[0] - x0, 3.2, 0.5), wall, True))
    y.add(box("Wall East Of Gate", ((GATE[1] + x1) / 2, 1.6, z0), (x1 - GATE[1], 3.2, 0.5), wall, True))
    for gx in GATE:
        y.add(box(f"Gate Post {int(gx)}", (gx, 2.0, z0), (0.8, 4.0, 0.8), shade(CONCRETE, 0.7), True))
    y.add(box("Gate Sign", (0, 4.4, z0), (GATE[1] - GATE[0] + 0.8, 0.9, 0.2), shade(RUST, 0.9), False))
    y.add(box("Sign Band", (0, 4.4, z0 - 0.11), (GATE[1] - GATE[0] - 1.0, 0.4, 0.02), (0.95, 0.75, 0.15, 1.0), False))
    y.add(box("North Wall", (cx, 2.0, z1), (x1 - x0, 4.0, 0.5), wall, True))
    for side, x in ((-1, x0), (1, x1)):
        y.add(box(f"Side Wall {side}", (x, 2.0, cz), (0.5, 4.0, z1 - z0), wall, True))
    # The gantry crane: four legs outside the open middle, a girder overhead, the hook hanging.
    crane = y.add(empty("Gantry Crane", (cx, 0, cz + 2)))
    for k, (dx, dz) in enumerate(((-17, -4), (17, -4), (-17, 4), (17, 4))):
        crane.add(box(f"Leg {k}", (dx, 5, dz), (0.6, 10, 0.6), (0.95, 0.75, 0.15, 1.0), True))
    for k, dz in enumerate((-4, 4)):
        crane.add(box(f"Girder {k}", (0, 10.2, dz), (35.0, 0.8, 0.6), (0.95, 0.75, 0.15, 1.0), False))
    crane.add(box("Trolley", (3, 10.0, 0), (2.0, 0.8, 9.0), shade(TIN, 0.8), False))
    crane.add(cylinder("Cable", (3, 4.0, 0), 0.06, 5.6, WINDOW, False))
    crane.add(box("Hook Block", (3, 3.8, 0), (0.6, 0.5, 0.4), shade(RUST, 0.7), False))
    # Floodlights on the corners, lamps towards the middle.
    for k, (fx, fz) in enumerate(((x0 + 1.5, z0 + 1.5), (x1 - 1.5, z0 + 1.5), (x0 + 1.5, z1 - 1.5),
                                  (x1 - 1.5, z1 - 1.5))):
        pole = y.add(empty(f"Floodlight {k}", (fx, 0, fz)))
        pole.add(cylinder("Pole", (0, 0, 0), 0.3, 9.0, shade(TIN, 0.7), True))
        pole.add(box("Lamp", (0, 9.1, 0), (1.4, 0.5, 0.5), (0.95, 0.93, 0.80, 1.0), False,
                     rot=(0, math.degrees(math.atan2(cx - fx, cz - fz)), 0)))
    # Knee-high barriers and a few spare parts round the edge: cover for whoever holds the gate.
    k = 0
    for _ in range(16):
        bx, bz = rng.range(x0 + 3, x1 - 3), rng.range(z0 + 3, z1 - 3)
        # As with the road's goods: every candidate takes its draws, placed or not.
        own = Rng(1 + int(rng.next() * 0x7FFFFFFE))
        if math.hypot(bx - cx, bz - cz) < YARD_CLEAR or not clear.ok(bx, bz, 2.0):
            continue
        if own.next() < 0.6:
            y.add(box(f"Barrier {k}", (bx, 0.45, bz), (2.6, 0.9, 0.6), shade(CONCRETE, own.range(0.85, 1.0)), True,
                      rot=(0, own.range(0, 180), 0)))
        else:
            y.add(stack(own, f"Spares {k}", (bx, bz), "drums", own.range(0, 90)))
        k += 1
    tank = y.add(empty("Fuel Tank", (x1 - 5, 0, z1 - 5)))
    tank.add(shape("Tank", "Cylinder", (0, 1.7, 0), (3.0, 3.0, 3.0), shade(PLASTER, 1.05), True, rot=(0, 0, 90)))
    for k, dx in enumerate((-1.6, 1.6)):
        tank.add(box(f"Cradle {k}", (dx, 0.4, 0), (0.4, 0.8, 3.0), shade(CONCRETE, 0.75), True))
    return y


def road(rng, clear):
    """Dock Road and its alleys: packed earth, oil stains, a drain down the middle, light poles."""
    out = Obj("Dock Road")
    length = YARD[2] - SOUTH_END
    out.add(box("Road", (0, 0.006, (SOUTH_END + YARD[2]) / 2), (2 * ROAD_HALF, 0.01, length), EARTH, False))
    for a, b in ALLEYS:
        out.add(box(f"Alley {int(a)}", (0, 0.007, (a + b) / 2), (2 * EDGE, 0.01, b - a - 0.4), shade(EARTH, 0.95),
                    False))
    out.add(box("Drain", (0, 0.013, (SOUTH_END + YARD[2]) / 2), (0.22, 0.004, length), shade(EARTH, 0.78), False))
    for k in range(30):
        x, z = rng.range(-ROAD_HALF + 1, ROAD_HALF - 1), rng.range(SOUTH_END + 2, YARD[2] - 2)
        s = rng.range(0.8, 2.4)
        out.add(box(f"Stain {k}", (x, 0.014 + k * 0.0002, z), (s, 0.004, s * rng.range(0.6, 1.4)),
                    shade(WINDOW, 2.4) if k % 3 else shade(SAND, 0.95), False, rot=(0, rng.range(0, 90), 0)))
    z, i = 4.0, 0
    while z < YARD[2] - 4:
        x = (1 if i % 2 else -1) * (ROAD_HALF - 0.5)
        if clear.ok(x, z, 1.2):
            out.add(Instance("PowerPole", name=f"Pole {i}", pos=(r3(x), 0, r3(z))))
        z += 16
        i += 1
    return out


def godowns(rng):
    out = Obj("Godowns")
    for side in (-1, 1):
        for k, (z0, z1) in enumerate(BLOCKS):
            out.add(godown(rng, f"Godown {'West' if side < 0 else 'East'} {k}", side, z0 + 0.3, z1 - 0.3))
    # Behind the alleys' far ends: lower sheds, so the alley's view ends in a wall, not the sky.
    for side in (-1, 1):
        for k, (a, b) in enumerate(ALLEYS):
            out.add(box(f"Alley End {side} {k}", (side * (EDGE + 4), 2.5, (a + b) / 2), (7.0, 5.0, b - a + 2),
                        shade(GOWN_WALLS[k], 0.9), False))
    return out


def backdrop(rng):
    """The slum beyond: roofs and blocks past the walls, drawn only, and a water tower to range by."""
    back = Obj("Backdrop")
    i = 0
    for side in (-1.0, 1.0):
        z = SOUTH_END
        while z < NORTH_END + 10:
            h = rng.range(6, 14)
            back.add(box(f"Block {i}", (side * rng.range(EDGE + 10, EDGE + 18), h / 2, z),
                         (rng.range(7, 11), h, rng.range(6, 10)), shade(GOWN_WALLS[rng.pick(3)], 0.9), False))
            i += 1
            z += rng.range(7, 12)
    x = -EDGE - 10
    while x < EDGE + 10:
        h = rng.range(8, 16)
        back.add(box(f"North Block {i}", (x, h / 2, YARD[3] + rng.range(8, 14)), (rng.range(8, 12), h, 8),
                     shade(GOWN_WALLS[rng.pick(3)], 0.88), False))
        i += 1
        x += rng.range(8, 12)
    tower = back.add(empty("Water Tower", (-EDGE - 14, 0, 122)))
    for k, (dx, dz) in enumerate(((-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6))):
        tower.add(box(f"Leg {k}", (dx, 6, dz), (0.3, 12, 0.3), DARK_WOOD, False))
    tower.add(cylinder("Tank", (0, 12, 0), 4.6, 3.6, shade(RUST, 0.8), False))
    tower.add(shape("Cap", "Cone", (0, 16.3, 0), (4.8, 1.2, 4.8), shade(RUST, 0.6), False))
    return back


def district(spots, sights=()):
    rng = Rng(SEED)
    clear = Clear(spots, sights)
    d = Obj("Warehouse District")
    # The surface takes every static collider: the road, the alleys, the yard, the stacks, and the
    # enabled layout's covers, so guards and bosses path round all of them.
    d.comp("NavMeshSurface", agentRadius=0.45, agentHeight=1.9, agentMaxClimb=0.35)
    ground = d.add(empty("Ground", (0, -0.25, (SOUTH_END + NORTH_END) / 2)))
    ground.comp("BoxCollider", size=[2 * EDGE + 50, 0.5, NORTH_END - SOUTH_END + 40])
    ground.add(box("Earth", (0, 0, 0), (2 * EDGE + 50, 0.5, NORTH_END - SOUTH_END + 40), SAND, False))
    d.add(road(rng, clear))
    d.add(godowns(rng))
    d.add(hiding_stacks(rng))
    d.add(road_goods(rng, clear))
    d.add(yard(rng, clear))
    d.add(alley_walls())
    d.add(backdrop(rng))
    return d


def world(spots, sights=()):
    """The scene's own objects, before any layout or the managers; props keep clear of `spots`
    and of the stealth runs' `sights` (ground segments from a hiding spot to the next)."""
    camera = empty("Main Camera", (0, 2.2, -10), (8, 0, 0))
    camera.tag = "MainCamera"
    camera.comp("Camera", fieldOfView=55, farClipPlane=260)
    sun = empty("Sun", (0, 30, 0), (54, -32, 0))
    sun.comp("Light", type="Directional", color=[1, 0.92, 0.78, 1], intensity=1.05, shadows=True, shadowDistance=70)
    env = Obj("Environment")
    env.comp("SceneEnvironment", ambientColor=[0.44, 0.43, 0.5, 1], fog=True, fogColor=[0.92, 0.84, 0.7, 1],
             fogStartDistance=35, fogEndDistance=190, sky=True, skyTopColor=[0.36, 0.56, 0.8, 1],
             skyHorizonColor=[0.92, 0.84, 0.7, 1])
    return [camera, sun, env, district(spots, sights)]
