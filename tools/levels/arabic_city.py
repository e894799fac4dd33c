# "ArabicCity": the old city. Souk Street runs straight north between whitewashed and
# sand-stone houses (flat roofs behind parapets, domes, arched doors, deep blue shutters, wooden
# oriels), crossed by two narrow lanes under bridging rooms. At its north end an arcade opens on
# the Great Square: wide limestone paving, market stalls under striped awnings along its sides,
# palms at its corners and the mosque with its dome and minaret closing it to the north. The
# street's south end is closed by the Gate House, whose roof the rifleman and the launcher use.
#
# What the missions rely on (layouts and the bot read these names):
#   STREET_HALF        house fronts stand this far from the street's middle; the player's spots
#                      and the soldiers' covers stand on the street, the player facing north (+Z).
#   LANES              the two narrow cross lanes (z from, to).
#   SQUARE             the Great Square (x0, x1, z0, z1): nothing at all within SQUARE_CLEAR of its
#                      middle, so a boss can walk any route there; the street enters it through
#                      the arcade's middle opening, as wide as the street.
#   GATE_HOUSE_TOP     the Gate House's roof (5 m), across the street's south end; its front edge at
#                      z = GATE_HOUSE_FRONT, with no parapet, so nothing stops a round or a rocket.
#   PERCH_X, PERCH_FRONT, PERCH_TOP
#                      the domed lookout room on that roof: the rifleman lies at its front edge.
#
# World geometry only, on the scene kit: the layouts and managers are placed by make_levels.py.
# A seeded xorshift draws the houses, stalls and skyline, so the city looks hand-made but never
# changes, and props keep clear of the spots the layouts put people on. Every prop that may be left
# out for a spot draws from a stream of its own, seeded from its name: a new layout's spot then
# drops that prop alone and reshuffles nothing else in the city.
import math
import zlib

from pieces import DARK_WOOD, WINDOW, box, cylinder, empty, r3, shade, shape
from scenekit import Obj
from slum_city import Rng, SightClear

SCENE = "ArabicCity"
SEED = 0x0A7AB17E

# ---- palette (content/README.md, "Arabic city") ----
PAVING = (0.82, 0.76, 0.64, 1.0)
WHITEWASH, SANDSTONE = (0.93, 0.91, 0.86, 1.0), (0.86, 0.78, 0.62, 1.0)
BLUE, BRASS, PALM = (0.16, 0.32, 0.55, 1.0), (0.80, 0.62, 0.25, 1.0), (0.34, 0.50, 0.26, 1.0)
TRUNK = (0.50, 0.40, 0.28, 1.0)
AWNINGS = [(0.72, 0.22, 0.18, 1.0), BLUE, (0.90, 0.70, 0.30, 1.0), (0.30, 0.52, 0.42, 1.0), WHITEWASH]
WALLS = [WHITEWASH, SANDSTONE, shade(WHITEWASH, 0.95), shade(SANDSTONE, 1.05), (0.90, 0.84, 0.72, 1.0)]

STREET_HALF = 7.0
STREET_START, STREET_END = -14.0, 100.0
LANES = ((30.0, 34.0), (62.0, 66.0))
SQUARE = (-28.0, 28.0, 100.0, 146.0)
SQUARE_CLEAR = 14.0
GATE_HOUSE_FRONT, GATE_HOUSE_TOP = -14.0, 5.0
PERCH_X, PERCH_FRONT, PERCH_TOP = -1.5, -14.3, 8.12
EDGE = 40.0                                   # how far the city's houses reach either side


def own(name):
    """The draws of one prop, the same whatever else the city keeps or leaves out."""
    return Rng((zlib.crc32(name.encode()) ^ SEED) or 1)


def arch(name, at, width, height, depth, colour, across=False):
    """An arched opening drawn on a wall: a dark doorway whose top is a half-round. Two pieces
    placed straight on the wall's object (no group of their own: a city has hundreds of them);
    `across` turns it to a wall facing along X."""
    post = height - width / 2
    x, y, z = at
    size = (depth, post, width) if across else (width, post, depth)
    return [box(name, (x, y + post / 2, z), size, colour, False),
            shape(name + " Round", "Cylinder", (x, y + post, z), (width, depth / 2, width), colour, False,
                  rot=(0, 0, 90) if across else (90, 0, 0))]


def add_all(parent, pieces):
    for p in pieces:
        parent.add(p)


def dome(name, at, diameter, colour, drum=0.5):
    """A dome on a low drum with a brass finial; `at` is the roof it stands on."""
    d = Obj(name, pos=tuple(r3(v) for v in at))
    d.add(cylinder("Drum", (0, 0, 0), diameter, drum, shade(colour, 0.95), False))
    d.add(shape("Dome", "Sphere", (0, drum, 0), (diameter, diameter * 0.9, diameter), colour, False))
    d.add(cylinder("Finial", (0, drum + diameter * 0.44, 0), 0.08, 0.6, BRASS, False))
    d.add(shape("Finial Ball", "Sphere", (0, drum + diameter * 0.44 + 0.65, 0), (0.18, 0.18, 0.18), BRASS, False))
    return d


def house(rng, index, side, z0, width):
    """A house on Souk Street: flat roof behind a parapet, an arched door, shuttered windows on
    each floor above the ground, and now and then a dome, an oriel or a roof terrace. Its
    collider is the whole block."""
    depth = rng.range(9.0, 13.0)
    floors = 1 + rng.pick(3)
    height = floors * 3.3 + rng.range(0.2, 0.9)
    wall = shade(WALLS[rng.pick(len(WALLS))], rng.range(0.95, 1.03))
    cx = side * (STREET_HALF + depth / 2)
    h = empty(f"House {index}", (cx, 0, z0 + width / 2))
    h.comp("BoxCollider", center=[0, r3(height / 2), 0], size=[r3(depth), r3(height), r3(width)])
    face = -side * (depth / 2)                     # the street face, in the house's frame
    out = -side * 0.04
    h.add(box("Walls", (0, height / 2, 0), (depth, height, width), wall, False))
    h.add(box("Plinth", (face + out, 0.35, 0), (0.08, 0.7, width), shade(wall, 0.86), False))
    h.add(box("Parapet", (0, height + 0.3, 0), (depth, 0.6, width), shade(wall, 0.97), False))
    h.add(box("Roof", (0, height + 0.61, 0), (depth - 0.6, 0.02, width - 0.6), shade(wall, 0.8), False))
    h.add(box("Cornice", (face + out * 2, height - 0.1, 0), (0.16, 0.22, width + 0.1), shade(wall, 0.9), False))
    door_z = rng.range(-width / 2 + 1.4, width / 2 - 1.4)
    add_all(h, arch("Door Arch", (face + out, 0, door_z), 1.5, 2.9, 0.06, shade(WINDOW, 1.6), across=True))
    h.add(box("Door", (face + out * 1.5, 1.05, door_z), (0.05, 2.1, 1.1), shade(BLUE, 0.85) if rng.next() < 0.5
              else DARK_WOOD, False))
    for f in range(1, floors):
        y = f * 3.3 + 1.4
        for w in range(max(1, int(width // 3.2))):
            wz = -width / 2 + 1.6 + w * 3.2
            if abs(wz) > width / 2 - 0.9:
                continue
            # The open shutters: one blue board behind the opening, showing either side of it.
            h.add(box(f"Shutters {f} {w}", (face + out, y + 0.05, wz), (0.05, 1.3, 1.66), BLUE, False))
            add_all(h, arch(f"Window {f} {w}", (face + out * 1.6, y - 0.7, wz), 0.8, 1.5, 0.05, WINDOW, across=True))
    if floors > 1 and rng.next() < 0.45:
        # A wooden oriel (a latticed bay) over the street on the first floor.
        oz = rng.range(-width / 2 + 1.5, width / 2 - 1.5)
        h.add(box("Oriel", (face - side * 0.45, 4.6, oz), (0.9, 1.7, 2.0), shade(DARK_WOOD, 1.15), False))
        for k in range(5):
            h.add(box(f"Lattice {k}", (face - side * 0.92, 4.6, oz - 0.8 + k * 0.4), (0.03, 1.5, 0.06),
                      shade(DARK_WOOD, 0.7), False))
        h.add(box("Oriel Hood", (face - side * 0.5, 5.55, oz), (1.1, 0.12, 2.2), shade(wall, 0.85), False))
    roll = rng.next()
    if roll < 0.35:
        h.add(dome("Dome", (side * rng.range(0, depth / 4), height + 0.6, 0), min(width, depth) * 0.55,
                   shade(WHITEWASH, 1.02) if rng.next() < 0.6 else shade(BLUE, 1.3)))
    elif roll < 0.6:
        # A roof terrace: a cloth shade on four poles.
        for k, (dx, dz) in enumerate(((-1.5, -1.5), (1.5, -1.5), (-1.5, 1.5), (1.5, 1.5))):
            h.add(cylinder(f"Pole {k}", (dx, height + 0.6, dz), 0.08, 2.1, DARK_WOOD, False))
        h.add(box("Shade", (0, height + 2.72, 0), (3.4, 0.05, 3.4), AWNINGS[rng.pick(len(AWNINGS))], False))
    return h


def house_row(rng, side, index):
    """One side of Souk Street, house after house, broken by the two lanes."""
    row = Obj("West Houses" if side < 0 else "East Houses")
    starts = [STREET_START] + [b for _, b in LANES]
    ends = [a for a, _ in LANES] + [STREET_END]
    for z0, z1 in zip(starts, ends):
        z = z0
        while z < z1 - 0.5:
            width = min(rng.range(5.5, 9.5), z1 - z)
            if z1 - z - width < 3.0:
                width = z1 - z
            row.add(house(rng, index, side, z + 0.05, width - 0.1))
            index += 1
            z += width
    return row, index


def lanes(rng):
    """The narrow lanes: a bridging room over each mouth, and the lane walls running out to the
    city's edge, so a lane's view ends in houses, not the sky."""
    out = Obj("Lanes")
    for k, (a, b) in enumerate(LANES):
        cz = (a + b) / 2
        out.add(box(f"Lane {k} Paving", (0, 0.007, cz), (2 * EDGE, 0.01, b - a - 0.2), shade(PAVING, 0.94), False))
        for side in (-1, 1):
            bridge = out.add(empty(f"Lane {k} Bridge {side}", (side * (STREET_HALF + 3.0), 0, cz)))
            bridge.add(box("Room", (0, 5.6, 0), (5.0, 2.4, b - a + 0.4), shade(SANDSTONE, 0.98), False))
            bridge.add(shape("Soffit Arch", "Cylinder", (0, 4.4, 0), (4.6, (b - a) / 2 + 0.2, 1.2),
                             shade(SANDSTONE, 0.98), False, rot=(90, 0, 0)))
            for w in range(2):
                bridge.add(box(f"Shutter {w}", (-side * 2.52, 5.6, -0.9 + w * 1.8), (0.05, 1.0, 0.6), BLUE, False))
            # Deep in the lane: a few houses beyond the street's row, lower, drawn only.
            for d in range(3):
                x = side * (STREET_HALF + 14 + d * 8)
                hgt = rng.range(4.5, 8.5)
                out.add(box(f"Lane {k} Beyond {side} {d}", (x, hgt / 2, cz + (b - a) / 2 + 3.5), (7.5, hgt, 6.0),
                            shade(WALLS[rng.pick(len(WALLS))], 0.96), False))
                out.add(box(f"Lane {k} Before {side} {d}", (x, hgt / 2, cz - (b - a) / 2 - 3.5), (7.5, hgt, 6.0),
                            shade(WALLS[rng.pick(len(WALLS))], 0.94), False))
        out.add(box(f"Lane {k} End West", (-EDGE, 3.0, cz), (0.6, 6.0, b - a + 1), shade(SANDSTONE, 0.9), True))
        out.add(box(f"Lane {k} End East", (EDGE, 3.0, cz), (0.6, 6.0, b - a + 1), shade(SANDSTONE, 0.9), True))
    return out


def palm(name, at, height, lean):
    """A date palm: a ringed trunk leaning a little and a crown of long fronds."""
    p = Obj(name, pos=tuple(r3(v) for v in at), rot=(0, r3(lean[1]), 0))
    tilt = lean[0]
    segs = 3
    for s in range(segs):
        y = height * (s + 0.5) / segs
        p.add(shape(f"Trunk {s}", "Cylinder", (y * math.sin(math.radians(tilt)), y, 0),
                    (0.42 - s * 0.03, height / segs / 2 + 0.02, 0.42 - s * 0.03),
                    shade(TRUNK, 0.9 + 0.04 * (s % 2)), False, rot=(0, 0, -tilt)))
    top = (height * math.sin(math.radians(tilt)), height, 0)
    p.add(shape("Crown", "Sphere", top, (0.8, 0.6, 0.8), shade(PALM, 0.8), False))
    for f in range(6):
        yaw = f * 60.0 + 15.0
        dx, dz = math.cos(math.radians(yaw)) * 1.6, math.sin(math.radians(yaw)) * 1.6
        p.add(box(f"Frond {f}", (top[0] + dx, top[1] - 0.35, top[2] + dz), (3.4, 0.06, 0.55),
                  shade(PALM, 0.92 + 0.06 * (f % 3)), False, rot=(0, -yaw, -22)))
    p.add(box("Trunk Collider", (0, 1.5, 0), (0.5, 3.0, 0.5), TRUNK, True))
    return p


def stall(rng, name, at, yaw):
    """A market stall: a counter of goods (fruit, cloth, brass pots) under a striped awning."""
    s = Obj(name, pos=tuple(r3(v) for v in at), rot=(0, r3(yaw), 0))
    colour = AWNINGS[rng.pick(len(AWNINGS))]
    stripe = WHITEWASH if colour != WHITEWASH else AWNINGS[0]
    s.add(box("Counter", (0, 0.45, 0), (3.0, 0.9, 1.2), shade(DARK_WOOD, 1.2), True))
    for k, dx in enumerate((-1.45, 1.45)):
        for dz in (-0.6, 1.4):
            s.add(cylinder(f"Pole {k} {dz}", (dx, 0, dz), 0.08, 2.7 if dz > 0 else 2.3, DARK_WOOD, False))
    for k in range(3):
        s.add(box(f"Awning {k}", (-1.0 + k * 1.0, 2.5, 0.4), (1.0, 0.05, 2.4), colour if k % 2 == 0 else stripe,
                  False, rot=(-10, 0, 0)))
    goods = [(0.90, 0.55, 0.15, 1.0), (0.75, 0.20, 0.15, 1.0), BRASS, (0.55, 0.65, 0.25, 1.0), BLUE]
    for k in range(3):
        g = goods[rng.pick(len(goods))]
        s.add(box(f"Goods {k}", (-0.95 + k * 0.95, 1.0, -0.1), (0.8, 0.2, 0.8), g, False))
    if rng.next() < 0.5:
        s.add(cylinder("Pot", (1.9, 0, 0.2), 0.5, 0.7, BRASS, True))
    else:
        s.add(box("Sacks", (1.9, 0.3, 0.2), (0.7, 0.6, 0.7), shade((0.80, 0.69, 0.52, 1.0), 0.9), True))
    return s


def mosque():
    """The mosque closing the square to the north: a prayer hall with its great dome, a row of
    arches along its front, and the minaret at its west corner."""
    m = Obj("Mosque", pos=(0, 0, r3(SQUARE[3] + 9)))
    m.add(box("Hall", (0, 5.0, 0), (30.0, 10.0, 18.0), WHITEWASH, True))
    m.add(box("Hall Parapet", (0, 10.3, 0), (30.4, 0.6, 18.4), shade(WHITEWASH, 0.95), False))
    m.add(dome("Great Dome", (0, 10.6, 0), 13.0, shade(WHITEWASH, 1.03), drum=1.6))
    for k in range(7):
        add_all(m, arch(f"Front Arch {k}", (-12 + k * 4, 0, -9.04), 2.6, 5.5, 0.06, shade(WINDOW, 1.4)))
        m.add(box(f"Arch Trim {k}", (-12 + k * 4, 5.7, -9.06), (3.0, 0.3, 0.04), BRASS, False))
    m.add(box("Tile Band", (0, 8.4, -9.05), (29.0, 0.7, 0.05), shade(BLUE, 1.1), False))
    minaret = m.add(empty("Minaret", (-18.5, 0, -5)))
    minaret.add(box("Base", (0, 6, 0), (4.0, 12, 4.0), shade(SANDSTONE, 1.02), True))
    minaret.add(cylinder("Shaft", (0, 12, 0), 2.6, 12, shade(WHITEWASH, 0.98), False))
    minaret.add(cylinder("Balcony", (0, 24, 0), 3.6, 0.5, shade(SANDSTONE, 0.95), False))
    minaret.add(cylinder("Lantern", (0, 24.5, 0), 1.8, 3.0, shade(WHITEWASH, 1.0), False))
    minaret.add(shape("Cap", "Cone", (0, 28.3, 0), (2.2, 1.6, 2.2), shade(BLUE, 1.2), False))
    minaret.add(cylinder("Spire", (0, 29.9, 0), 0.1, 1.4, BRASS, False))
    return m


def arcade():
    """The arcade along the square's south side, either side of the street's opening: piers and
    round arches under a flat roof, with a shop behind each bay."""
    _, x1, z0, _ = SQUARE
    a = Obj("Arcade")
    for side in (-1, 1):
        inner, outer = side * STREET_HALF, side * x1
        length = abs(outer - inner)
        cx = (inner + outer) / 2
        a.add(box(f"Shops {side}", (cx, 3.0, z0 - 4.0), (length, 6.0, 5.0), SANDSTONE, True))
        a.add(box(f"Roof {side}", (cx, 6.2, z0 - 1.5), (length, 0.4, 10.0), shade(SANDSTONE, 0.95), False))
        bays = int(length // 3.5)
        for k in range(bays + 1):
            x = inner + side * (k * length / bays)
            a.add(box(f"Pier {side} {k}", (x, 2.5, z0 + 1.0), (0.7, 5.0, 0.7), shade(WHITEWASH, 0.97), True))
        for k in range(bays):
            x = inner + side * ((k + 0.5) * length / bays)
            span = length / bays
            a.add(box(f"Spandrel {side} {k}", (x, 5.5, z0 + 1.0), (span, 1.0, 0.7), shade(WHITEWASH, 0.97), False))
            a.add(shape(f"Arch {side} {k}", "Cylinder", (x, 4.3, z0 + 1.0), (span - 0.7, 0.36, 1.6),
                        shade(WHITEWASH, 0.97), False, rot=(90, 0, 0)))
            add_all(a, arch(f"Shop Door {side} {k}", (x, 0, z0 - 1.47), 1.4, 2.6, 0.05, shade(WINDOW, 1.5)))
    # The opening's lintel: a high arch the street passes under into the square.
    a.add(box("Gate Lintel", (0, 7.2, z0 + 1.0), (2 * STREET_HALF + 1.4, 1.6, 1.4), shade(WHITEWASH, 0.98), False))
    a.add(box("Gate Tiles", (0, 7.2, z0 + 0.28), (2 * STREET_HALF - 1.0, 0.6, 0.04), BLUE, False))
    for side in (-1, 1):
        a.add(box(f"Gate Pier {side}", (side * (STREET_HALF + 0.35), 3.6, z0 + 1.0), (0.9, 7.2, 1.4),
                  shade(WHITEWASH, 0.98), True))
    return a


def square(rng, keep):
    """The Great Square: its paving, a star of inlaid bands, the stalls down both sides, palms at
    the corners and two along each side, the side walls of houses, the arcade and the mosque."""
    x0, x1, z0, z1 = SQUARE
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    s = Obj("Great Square")
    s.add(box("Paving", (cx, 0.01, cz), (x1 - x0, 0.02, z1 - z0), shade(PAVING, 1.05), False))
    for k in range(4):
        s.add(box(f"Inlay {k}", (cx, 0.022, cz), (0.35, 0.01, 2 * SQUARE_CLEAR), shade(BRASS, 0.9), False,
                  rot=(0, k * 45.0, 0)))
    s.add(cylinder("Inlay Ring", (cx, 0.005, cz), 2 * SQUARE_CLEAR * 0.6, 0.02, shade(PAVING, 0.9), False))
    k = 0
    for side in (-1, 1):
        for n in range(6):
            z = z0 + 6 + n * 6.4
            x = side * (x1 - 4.5)
            if not keep.clear(x, z, 2.2):
                continue
            r = own(f"Stall {side} {n}")
            s.add(stall(r, f"Stall {k}", (x, 0, z), 90 * side + r.range(-4, 4)))
            k += 1
    for n, (px, pz) in enumerate(((x0 + 2.5, z0 + 3), (x1 - 2.5, z0 + 3), (x0 + 2.5, z1 - 3), (x1 - 2.5, z1 - 3),
                                  (x0 + 9, cz - 8), (x1 - 9, cz + 8), (x0 + 9, cz + 10), (x1 - 9, cz - 10))):
        if keep.clear(px, pz, 1.2):
            r = own(f"Palm {n}")
            s.add(palm(f"Palm {n}", (px, 0, pz), r.range(6.5, 9.0), (r.range(3, 9), r.range(0, 360))))
    for side in (-1, 1):
        z = z0
        i = 0
        while z < z1:
            w = rng.range(7, 11)
            hgt = rng.range(6, 11)
            colour = shade(WALLS[rng.pick(len(WALLS))], rng.range(0.95, 1.02))
            blk = s.add(empty(f"Side House {side} {i}", (side * (x1 + 4), 0, z + w / 2)))
            blk.comp("BoxCollider", center=[0, r3(hgt / 2), 0], size=[8, r3(hgt), r3(w - 0.1)])
            blk.add(box("Walls", (0, hgt / 2, 0), (8, hgt, w - 0.1), colour, False))
            add_all(blk, arch("Door", (-side * 4.03, 0, 0), 1.6, 3.0, 0.06, shade(WINDOW, 1.6), across=True))
            for wz in (-w / 4, w / 4):
                blk.add(box(f"Shutter {wz:+.1f}", (-side * 4.04, hgt - 2.4, wz), (0.05, 1.3, 0.9), BLUE, False))
            if rng.next() < 0.3:
                blk.add(dome("Dome", (0, hgt, 0), 5.0, shade(WHITEWASH, 1.02)))
            z += w
            i += 1
    # A low stone wall closes the square's sides behind the stalls.
    for side in (-1, 1):
        s.add(box(f"Side Wall {side}", (side * (x1 + 0.1), 0.6, cz), (0.3, 1.2, z1 - z0), shade(SANDSTONE, 0.9),
                  True))
    s.add(box("North Steps", (cx, 0.15, z1 + 0.2), (32, 0.3, 1.2), shade(PAVING, 0.95), True))
    s.add(arcade())
    s.add(mosque())
    return s


def gate_house():
    """The Gate House across the street's south end: its flat roof is the launcher's stand, and
    the domed lookout room on it the rifleman's perch; the city gate's arch opens in its back."""
    g = Obj("Gate House")
    depth = 10.0
    cz = GATE_HOUSE_FRONT - depth / 2
    g.add(box("Block", (0, GATE_HOUSE_TOP / 2, cz), (2 * STREET_HALF + 12, GATE_HOUSE_TOP, depth), SANDSTONE, True))
    g.add(box("Cornice", (0, GATE_HOUSE_TOP - 0.15, GATE_HOUSE_FRONT + 0.04), (2 * STREET_HALF + 12, 0.3, 0.1),
              shade(SANDSTONE, 0.85), False))
    add_all(g, arch("Gate", (0, 0, GATE_HOUSE_FRONT + 0.03), 4.0, 4.2, 0.06, shade(WINDOW, 1.5)))
    g.add(box("Gate Doors", (0, 1.3, GATE_HOUSE_FRONT + 0.05), (3.6, 2.6, 0.05), shade(DARK_WOOD, 1.1), False))
    for s in (-1, 1):
        g.add(box(f"Side Parapet {s}", (s * (STREET_HALF + 5.7), GATE_HOUSE_TOP + 0.45, cz), (0.6, 0.9, depth),
                  shade(SANDSTONE, 0.95), False))
    # The lookout room: its roof is the perch, a small dome behind.
    room_h = PERCH_TOP - 0.12 - GATE_HOUSE_TOP
    rz = PERCH_FRONT - 2.7
    g.add(box("Lookout Room", (PERCH_X, GATE_HOUSE_TOP + room_h / 2, rz), (5.0, room_h, 5.0), WHITEWASH, True))
    g.add(box("Lookout Roof", (PERCH_X, PERCH_TOP - 0.06, rz), (5.4, 0.12, 5.4), shade(WHITEWASH, 0.9), True))
    add_all(g, arch("Lookout Window", (PERCH_X + 0.9, GATE_HOUSE_TOP + 0.6, rz + 2.52), 0.9, 1.8, 0.05, WINDOW))
    g.add(box("Lookout Shutter", (PERCH_X + 0.2, GATE_HOUSE_TOP + 1.5, rz + 2.53), (0.45, 1.2, 0.05), BLUE, False))
    g.add(dome("Lookout Dome", (PERCH_X - 0.6, PERCH_TOP, rz - 1.2), 2.4, shade(BLUE, 1.25), drum=0.3))
    return g


def backdrop(rng):
    """The city beyond: roofs, domes and a second minaret past the houses, drawn only."""
    back = Obj("Backdrop")
    i = 0
    for side in (-1.0, 1.0):
        z = STREET_START - 10
        while z < SQUARE[2]:
            h = rng.range(5, 12)
            x = side * rng.range(STREET_HALF + 16, STREET_HALF + 26)
            back.add(box(f"Block {i}", (x, h / 2, z), (rng.range(7, 11), h, rng.range(6, 10)),
                         shade(WALLS[rng.pick(len(WALLS))], 0.92), False))
            if rng.next() < 0.3:
                back.add(dome(f"Dome {i}", (x, h, z), rng.range(3.5, 5.5), shade(WHITEWASH, 1.0)))
            i += 1
            z += rng.range(7, 12)
    x = -EDGE
    while x < EDGE:
        h = rng.range(8, 15)
        back.add(box(f"North Block {i}", (x, h / 2, SQUARE[3] + rng.range(24, 32)), (rng.range(8, 12), h, 8),
                     shade(WALLS[rng.pick(len(WALLS))], 0.9), False))
        i += 1
        x += rng.range(8, 12)
    far = back.add(empty("Far Minaret", (34, 0, 60)))
    far.add(cylinder("Shaft", (0, 0, 0), 2.2, 22, shade(SANDSTONE, 1.0), False))
    far.add(cylinder("Balcony", (0, 20, 0), 3.0, 0.4, shade(SANDSTONE, 0.9), False))
    far.add(shape("Cap", "Cone", (0, 23.0, 0), (1.8, 1.4, 1.8), BRASS, False))
    return back


def street(keep):
    """Souk Street: paving with a worn middle, a gutter each side, palms in tubs at the lane
    mouths, lanterns on brackets and a few sacks and pots by the doors, all clear of the spots."""
    out = Obj("Souk Street")
    length = STREET_END - STREET_START
    mid = (STREET_START + STREET_END) / 2
    out.add(box("Paving", (0, 0.006, mid), (2 * STREET_HALF, 0.01, length), PAVING, False))
    out.add(box("Worn Middle", (0, 0.012, mid), (3.0, 0.005, length), shade(PAVING, 0.93), False))
    for side in (-1, 1):
        out.add(box(f"Gutter {side}", (side * (STREET_HALF - 0.25), 0.014, mid), (0.4, 0.01, length),
                    shade(PAVING, 0.8), False))
    for k, (a, b) in enumerate(LANES):
        for side in (-1, 1):
            for edge, z in (("South", a - 0.8), ("North", b + 0.8)):
                x = side * (STREET_HALF - 0.8)
                if keep.clear(x, z, 1.4):
                    r = own(f"Lane Palm {k} {side} {edge}")
                    out.add(palm(f"Lane Palm {k} {side} {edge}", (x, 0, z), r.range(5.0, 6.5),
                                 (r.range(2, 7), r.range(0, 360))))
    z, i = 0.0, 0
    while z < STREET_END - 2:
        x = (1 if i % 2 else -1) * (STREET_HALF - 0.1)
        out.add(box(f"Lantern Bracket {i}", (x - math.copysign(0.3, x), 3.9, z), (0.6, 0.06, 0.06),
                    shade(DARK_WOOD, 0.8), False))
        out.add(box(f"Lantern {i}", (x - math.copysign(0.6, x), 3.6, z), (0.3, 0.45, 0.3), BRASS, False))
        z += 11
        i += 1
    for k in range(28):
        r = own(f"Doorstep {k}")
        side = 1 if r.next() < 0.5 else -1
        z = r.range(STREET_START + 3, STREET_END - 3)
        if any(a - 1.2 <= z <= b + 1.2 for a, b in LANES):
            continue
        x = side * r.range(STREET_HALF - 1.0, STREET_HALF - 0.6)
        if not keep.clear(x, z, 1.5):
            continue
        if r.next() < 0.5:
            out.add(cylinder(f"Pot {k}", (x, 0, z), r.range(0.5, 0.8), r.range(0.6, 1.0),
                             shade((0.68, 0.38, 0.26, 1.0), r.range(0.9, 1.1)), True))
        else:
            out.add(box(f"Sacks {k}", (x, 0.3, z), (0.7, 0.6, 1.1), shade(SANDSTONE, r.range(0.8, 0.9)), True,
                        rot=(0, r.range(-10, 10), 0)))
    return out


def city(spots, sights=()):
    rng = Rng(SEED)
    keep = SightClear(spots, sights)
    c = Obj("Old City")
    # The surface takes every static collider: street, lanes, square, houses, stalls and the
    # enabled layout's covers, so soldiers and bosses path round all of them.
    c.comp("NavMeshSurface", agentRadius=0.45, agentHeight=1.9, agentMaxClimb=0.35)
    ground = c.add(empty("Ground", (0, -0.25, 60)))
    ground.comp("BoxCollider", size=[2 * EDGE + 40, 0.5, 220])
    ground.add(box("Earth", (0, 0, 0), (2 * EDGE + 40, 0.5, 220), shade(PAVING, 0.92), False))
    c.add(street(keep))
    index = 1
    for side in (-1, 1):
        row, index = house_row(rng, side, index)
        c.add(row)
    c.add(lanes(rng))
    c.add(square(rng, keep))
    c.add(gate_house())
    c.add(backdrop(rng))
    return c


def world(spots, sights=()):
    """The scene's own objects, before any layout or the managers; props keep clear of `spots`
    and of the stealth runs' `sights` (ground segments from a hiding spot to the next)."""
    camera = empty("Main Camera", (0, 2.2, -10), (8, 0, 0))
    camera.tag = "MainCamera"
    camera.comp("Camera", fieldOfView=55, farClipPlane=260)
    sun = empty("Sun", (0, 30, 0), (50, -35, 0))
    sun.comp("Light", type="Directional", color=[1, 0.92, 0.78, 1], intensity=1.05, shadows=True, shadowDistance=70)
    env = Obj("Environment")
    env.comp("SceneEnvironment", ambientColor=[0.44, 0.43, 0.5, 1], fog=True, fogColor=[0.92, 0.88, 0.8, 1],
             fogStartDistance=35, fogEndDistance=190, sky=True, skyTopColor=[0.30, 0.55, 0.85, 1],
             skyHorizonColor=[0.92, 0.88, 0.8, 1])
    return [camera, sun, env, city(spots, sights)]
