# The slum district "Slum city_Baking" as world geometry: ground, street, houses, props,
# skyline, sun, sky and fog, the camera and the navigation surface. The missions played in it
# are not drawn here: the scene places each mission's layout template under /Levels and the
# managers' template, both written by make_levels.py.
#
# The street comes from a small deterministic generator, so it looks hand-made but never
# changes; props keep clear of every spot a layout of this scene puts people on.
import math

from pieces import (CONCRETE, DARK_WOOD, EARTH, OCHRE, PLASTER, RUST, SAND, TEAL, TERRACOTTA, TIN, WINDOW, WOOD,
                    box, cylinder, empty, r3, shade, shape, pole_wire_yaw)
from scenekit import Instance, Obj

SCENE = "Slum city_Baking"

STREET_HALF = 6.0  # house fronts stand this far from the street's middle
STREET_START, STREET_END = -14.0, 132.0
SEED = 0x5107C17D


class Rng:
    """xorshift32: the street's only source of variety, so the same seed draws the same street."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return (s % 100000) / 100000.0

    def range(self, a, b):
        return a + (b - a) * self.next()

    def pick(self, n):
        return int(self.next() * n) % n


def draws(*thunks):
    """Draws for one piece, made last-first: the order the street was first drawn in, which
    the houses' look depends on."""
    out = [None] * len(thunks)
    for i in reversed(range(len(thunks))):
        out[i] = thunks[i]()
    return out


class KeepClear:
    """Spots the people of the missions stand on or walk to; props keep away from them."""

    def __init__(self, spots):
        self.spots = list(spots)

    def clear(self, x, z, r):
        return all(math.hypot(sx - x, sz - z) >= r for sx, _, sz in self.spots)


def segment_distance(x, z, a, b):
    """How far (x, z) lies from the segment a-b on the ground."""
    (ax, az), (bx, bz) = a, b
    dx, dz = bx - ax, bz - az
    t = 0.0 if dx == dz == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(x - (ax + t * dx), z - (az + t * dz))


class SightClear(KeepClear):
    """The spots, and the stealth runs' sight lines too: a prop on one would hide the marker the
    player must tap."""

    def __init__(self, spots, sights=()):
        super().__init__(spots)
        self.sights = list(sights)

    def clear(self, x, z, r):
        if not super().clear(x, z, r):
            return False
        return all(segment_distance(x, z, a, b) >= r + 0.3 for a, b in self.sights)


def house(rng, index, side, z0, width):
    depth = rng.range(6.0, 8.5)
    height = rng.range(3.0, 7.2)
    front = side * STREET_HALF
    cx = front + side * depth / 2
    cz = z0 + width / 2
    walls = [OCHRE, TERRACOTTA, PLASTER, shade(OCHRE, 0.92), shade(PLASTER, 0.94)]
    pick, tone = draws(lambda: rng.pick(5), lambda: rng.range(0.93, 1.04))
    wall = shade(walls[pick], tone)

    # The walls are a child so the house's own transform stays unscaled for its details.
    h = empty(f"House {index}", (cx, height / 2, cz))
    h.comp("BoxCollider", size=[r3(depth), r3(height), r3(width)])
    h.add(box("Walls", (0, 0, 0), (depth, height, width), wall, False))
    # A plinth of darker plaster along the street.
    h.add(box("Plinth", (-side * (depth / 2 - 0.02), -height / 2 + 0.3, 0), (0.1, 0.6, width), shade(wall, 0.78), False))

    # Tin roof: slightly tilted towards the street, overhanging the front.
    roof = shade(RUST, rng.range(0.9, 1.1)) if rng.next() < 0.55 else shade(TIN, rng.range(0.9, 1.05))
    tilt = side * rng.range(4.0, 8.0)
    # Lifted by the tilt's rise over half the depth, so no wall edge pokes through the tin.
    rise = (depth / 2 + 0.6) * math.tan(abs(tilt) * 3.14159265358979 / 180.0)
    h.add(box("Roof", (-side * 0.35, height / 2 + 0.1 + rise, 0), (depth + 1.1, 0.12, width + 0.3), roof, False,
              rot=(0, 0, tilt)))
    # A parapet of the wall's colour under the tin's high side closes the gap.
    h.add(box("Parapet", (0, height / 2 + rise / 2, 0), (depth - 0.02, rise, width - 0.02), shade(wall, 0.97), False))

    # Door and windows on the street face.
    face = -side * (depth / 2 + 0.04)
    door_z = rng.range(-width / 2 + 1.2, width / 2 - 1.2)
    door = shade(TEAL, rng.range(0.85, 1.1)) if rng.next() < 0.6 else DARK_WOOD
    h.add(box("Door", (face, -height / 2 + 1.05, door_z), (0.08, 2.1, 1.1), door, False))
    for w in range(2):
        wz = door_z + (-1.0 if w == 0 else 1.0) * rng.range(1.6, 2.4)
        if abs(wz) > width / 2 - 0.7:
            continue
        h.add(box(f"Window {w}", (face, -height / 2 + 1.6, wz), (0.06, 0.9, 0.9), WINDOW, False))
        h.add(box(f"Sill {w}", (face - side * 0.05, -height / 2 + 1.1, wz), (0.14, 0.08, 1.05), shade(wall, 0.8), False))
    if height > 5.0:
        for w in range(2):
            wz = (-1.0 if w == 0 else 1.0) * width / 4
            h.add(box(f"Upper Window {w}", (face, -height / 2 + 4.2, wz), (0.06, 0.8, 0.8), WINDOW, False))
    # Some fronts carry a tin awning on two poles over the door.
    if rng.next() < 0.45:
        out = 1.4
        h.add(box("Awning", (face - side * out / 2, -height / 2 + 2.45, door_z), (out, 0.06, 2.2), TIN, False,
                  rot=(0, 0, -side * 10.0)))
        for n, p in enumerate((-1, 1)):
            h.add(cylinder(f"Awning Pole {n + 1}", (face - side * (out - 0.1), -height / 2, door_z + p * 1.0), 0.08, 2.3,
                           DARK_WOOD, False))
    # A water tank on some roofs, a satellite of the skyline.
    if rng.next() < 0.35:
        tz, dark = draws(lambda: rng.range(-width / 4, width / 4), lambda: rng.next() < 0.5)
        h.add(cylinder("Water Tank", (side * depth / 5, height / 2 + 0.15, tz), 1.2, 1.3,
                       WINDOW if dark else shade(TEAL, 0.7), False))
    return h


def house_row(rng, side, index):
    row = Obj("Houses Left" if side < 0 else "Houses Right")
    z = STREET_START
    while z < STREET_END:
        width = rng.range(5.5, 9.5)
        row.add(house(rng, index, side, z, min(width, STREET_END - z)))
        index += 1
        z += width
        # An alley now and then, closed by a tin fence so the street stays the only way on.
        if rng.next() < 0.3 and z < STREET_END - 6:
            gap = rng.range(1.6, 2.6)
            row.add(box(f"Alley Fence {index}", (side * (STREET_HALF + 3.0), 1.0, z + gap / 2), (0.08, 2.0, gap),
                        RUST if rng.next() < 0.5 else TIN, True))
            z += gap
    return row, index


def backdrop(rng):
    """The skyline behind the rows: taller blocks, drawn only."""
    back = Obj("Backdrop")
    i = 0
    for side in (-1.0, 1.0):
        z = STREET_START - 10
        while z < STREET_END + 10:
            h = rng.range(6, 13)
            walls = [OCHRE, TERRACOTTA, PLASTER]
            x, (wx, wz), wall = draws(lambda: rng.range(20, 27), lambda: (rng.range(7, 10), rng.range(6, 10)),
                                      lambda: rng.pick(3))
            back.add(box(f"Block {i}", (side * x, h / 2, z), (wx, h, wz), shade(walls[wall], 0.9), False))
            i += 1
            z += rng.range(7, 12)
    # The far end and the start of the street are closed by tall walls of houses.
    back.add(box("End Block", (0, 5, STREET_END + 4), (26, 10, 8), shade(TERRACOTTA, 0.95), True))
    back.add(box("Start Block", (0, 2.5, STREET_START - 4), (26, 5, 8), shade(OCHRE, 0.9), True))
    return back


def props(rng, keep):
    out = Obj("Props")
    # Power poles every 16 m, alternating sides.
    i = 0
    z = -6
    while z < STREET_END - 4:
        x = (1 if i % 2 else -1) * (STREET_HALF - 0.6)
        out.add(Instance("PowerPole", name=f"Power Pole {i}", pos=(r3(x), 0, r3(z))))
        z += 16
        i += 1
    # Sagging wires from pole to pole, two per span.
    for k in range(i - 1):
        z0, x0 = -6 + k * 16.0, (1 if k % 2 else -1) * (STREET_HALF - 0.6)
        x1 = -x0
        dx, dz = x1 - x0, 16.0
        length = math.sqrt(dx * dx + dz * dz)
        yaw = pole_wire_yaw(dx, dz)
        for w in range(2):
            out.add(box(f"Wire {k} {w}", ((x0 + x1) / 2 + (0.5 if w else -0.5), 6.55 - w * 0.25, z0 + dz / 2),
                        (0.03, 0.03, length), WINDOW, False, rot=(0, yaw, 0)))
    # Worn patches on the road: darker ruts and lighter drifts of sand.
    for k in range(34):
        z = rng.range(STREET_START + 2, STREET_END - 2)
        x = rng.range(-STREET_HALF + 1.5, STREET_HALF - 1.5)
        rut = rng.next() < 0.5
        (sx, sz), yaw = draws(lambda: (rng.range(1.2, 3.0), rng.range(2.0, 6.0)), lambda: rng.range(-25, 25))
        out.add(box(f"Patch {k}", (x, 0.012 + k * 0.0002, z), (sx, 0.004, sz),
                    shade(EARTH, 0.9) if rut else shade(SAND, 0.95), False, rot=(0, yaw, 0)))
    # Barrels and crates along the house fronts (out of the running line in the middle).
    for k in range(26):
        side = 1.0 if k % 2 else -1.0
        z = rng.range(STREET_START + 4, STREET_END - 6)
        x = side * rng.range(STREET_HALF - 1.4, STREET_HALF - 0.7)
        clear = keep.clear(x, z, 1.8)
        if rng.next() < 0.55:
            teal = rng.next() >= 0.5
            if clear:
                fields = {"MeshRenderer": {"material": {"color": [r3(c) for c in shade(TEAL, 0.8)]}}} if teal else None
                out.add(Instance("Barrel", name=f"Barrel {k}", pos=(r3(x), 0.45, r3(z)), fields=fields))
        else:
            s = rng.range(0.6, 0.9)
            yaw = rng.range(-20, 20)
            tone = rng.range(0.9, 1.1)
            if clear:
                out.add(Instance("Crate", name=f"Crate {k}", pos=(r3(x), r3(s / 2), r3(z)), rot=(0, r3(yaw), 0),
                                 scale=(r3(s),) * 3,
                                 fields={"MeshRenderer": {"material": {"color": [r3(c) for c in shade(WOOD, tone)]}}}))
    # Laundry lines across the street: a thin cord with a few coloured cloths.
    cloths = [(0.85, 0.85, 0.80, 1.0), (0.75, 0.25, 0.20, 1.0), (0.25, 0.40, 0.65, 1.0), (0.90, 0.70, 0.20, 1.0)]
    for z in (12, 47, 83, 111):
        out.add(box(f"Line {z}", (0, 4.2, z), (STREET_HALF * 2, 0.025, 0.025), WINDOW, False))
        for c in range(5):
            dx, colour = draws(lambda: rng.range(-0.3, 0.3), lambda: rng.pick(4))
            out.add(box(f"Cloth {z} {c}", (-4.5 + c * 2.1 + dx, 3.8, z), (0.6, 0.7, 0.02), cloths[colour], False))
    return out


# The rifleman's perch: a rooftop room on the block that closes the start of the street, its flat
# roof the highest point looking up the street. A sniper layout puts its player on PERCH_TOP.
PERCH_X, PERCH_FRONT = -1.5, -14.3  # the middle of its front edge, over the street's start
PERCH_TOP = 8.12  # the height of its roof


def rooftop_perch():
    p = Obj("Rooftop Perch")
    block_top = 5.0  # the start block's roof
    room_h = PERCH_TOP - 0.12 - block_top
    cz = PERCH_FRONT - 2.7
    wall = shade(PLASTER, 0.9)
    p.add(box("Room", (PERCH_X, block_top + room_h / 2, cz), (5.0, room_h, 5.0), wall, True))
    p.add(box("Roof Slab", (PERCH_X, PERCH_TOP - 0.06, cz), (5.4, 0.12, 5.4), CONCRETE, True))
    # A lip of darker plaster under the slab's edge, a shuttered window and a door to the stair.
    p.add(box("Lip", (PERCH_X, PERCH_TOP - 0.2, PERCH_FRONT + 0.02), (5.2, 0.16, 0.1), shade(wall, 0.8), False))
    p.add(box("Window", (PERCH_X - 0.8, block_top + 1.7, cz + 2.52), (1.1, 0.9, 0.06), WINDOW, False))
    p.add(box("Shutter", (PERCH_X + 0.05, block_top + 1.7, cz + 2.52), (0.5, 0.95, 0.06), shade(TEAL, 0.9), False))
    p.add(box("Door", (PERCH_X + 2.52, block_top + 1.05, cz - 0.8), (0.06, 2.1, 1.0), DARK_WOOD, False))
    # The ladder from the block's roof up the side of the room.
    lx, lz = PERCH_X - 2.56, cz + 0.9
    for n, dz in enumerate((-0.25, 0.25)):
        p.add(box(f"Ladder Rail {n + 1}", (lx, block_top + room_h / 2 + 0.4, lz + dz), (0.06, room_h + 0.8, 0.06),
                  DARK_WOOD, False))
    for rung in range(int(room_h / 0.35)):
        p.add(box(f"Ladder Rung {rung + 1}", (lx, block_top + 0.3 + rung * 0.35, lz), (0.05, 0.04, 0.5), DARK_WOOD,
                  False))
    # On the roof: an ammunition box beside the rifleman, the water tank behind him.
    p.add(box("Ammo Box", (PERCH_X + 0.85, PERCH_TOP + 0.13, PERCH_FRONT - 1.9), (0.5, 0.26, 0.3),
              shade(TEAL, 0.55), False, rot=(0, 20, 0)))
    p.add(cylinder("Water Tank", (PERCH_X - 1.4, PERCH_TOP, cz - 1.5), 1.4, 1.6, shade(TEAL, 0.7), False))
    return p


def street(keep):
    rng = Rng(SEED)
    s = Obj("Slum Street")
    # The surface takes every static collider of the scene, the enabled layout's covers included.
    s.comp("NavMeshSurface", agentRadius=0.45, agentHeight=1.9, agentMaxClimb=0.35)
    ground = s.add(empty("Ground", (0, -0.25, 59)))
    ground.comp("BoxCollider", size=[70, 0.5, 180])
    ground.add(box("Sand", (0, 0, 0), (70, 0.5, 180), SAND, False))
    s.add(box("Road", (0, 0.005, 59), (STREET_HALF * 2 - 0.6, 0.01, STREET_END - STREET_START), EARTH, False))
    for side in (-1.0, 1.0):
        s.add(box("Gutter Left" if side < 0 else "Gutter Right", (side * (STREET_HALF - 0.25), 0.01, 59),
                  (0.5, 0.02, STREET_END - STREET_START), shade(EARTH, 0.85), False))
    index = 1
    for side in (-1.0, 1.0):
        row, index = house_row(rng, side, index)
        s.add(row)
    s.add(props(rng, keep))
    s.add(backdrop(rng))
    s.add(rooftop_perch())
    return s


def world(spots):
    """The scene's own objects, before the layouts and managers are placed; props keep clear
    of `spots`, where the layouts put people."""
    camera = empty("Main Camera", (0, 2.2, -13), (8, 0, 0))
    camera.tag = "MainCamera"
    camera.comp("Camera", fieldOfView=55, farClipPlane=260)
    sun = empty("Sun", (0, 30, 0), (52, -38, 0))
    sun.comp("Light", type="Directional", color=[1, 0.92, 0.78, 1], intensity=1.05, shadows=True, shadowDistance=70)
    env = Obj("Environment")
    env.comp("SceneEnvironment", ambientColor=[0.44, 0.43, 0.5, 1], fog=True, fogColor=[0.92, 0.84, 0.7, 1],
             fogStartDistance=35, fogEndDistance=190, sky=True, skyTopColor=[0.36, 0.56, 0.8, 1],
             skyHorizonColor=[0.92, 0.84, 0.7, 1])
    return [camera, sun, env, street(KeepClear(spots))]
