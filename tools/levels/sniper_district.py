# "Slum city Sniper_Baking": the slum seen from above. The player's missions here are played
# from the roof of the Lookout, a five-storey concrete block at the south end of Long Street;
# from there the street runs straight north for 180 m, crossed by three lanes, with a market
# square half way, an open yard, a tenement and a warehouse whose flat roofs hold enemies, and
# the low roofs of the shacks in between. Long lines of sight for a rifle, room in the air for
# helicopters and drones, and streets wide enough for trucks.
#
# World geometry only, on the scene kit: the layouts and managers are placed by make_levels.py.
# A seeded xorshift draws the houses, so the district looks hand-made but never changes.
import math

from pieces import (CONCRETE, DARK_WOOD, EARTH, OCHRE, PLASTER, RUST, SAND, SANDBAG, TEAL, TERRACOTTA, TIN, WINDOW,
                    WOOD, box, cylinder, empty, r3, shade, shape)
from scenekit import Instance, Obj
from slum_city import KeepClear, Rng

SCENE = "Slum city Sniper_Baking"
SEED = 0x5A1BE12

# The player's spot on the Lookout's roof, facing north up Long Street.
ROOF = 15.0
VANTAGE = (0.0, ROOF, 2.4)

STREET_HALF = 6.0                 # Long Street: x from -6 to 6
NORTH_END = 186.0
LANES = ((36.0, 44.0), (128.0, 136.0))  # the two lanes crossing Long Street (z from, to)
SQUARE = (-14.0, 14.0, 80.0, 96.0)      # the market square round the middle crossing
EDGE = 62.0                       # the district's east and west ends
TENEMENT = (-20.0, -6.0, 50.0, 66.0, 9.5)   # x0, x1, z0, z1, height: flat roof, parapet
WAREHOUSE = (6.0, 24.0, 100.0, 118.0, 8.0)
YARD = (6.0, 30.0, 50.0, 74.0)           # the open lot east of the street

WALLS = [OCHRE, TERRACOTTA, PLASTER, shade(OCHRE, 0.92), shade(PLASTER, 0.94), shade(TERRACOTTA, 1.08)]


def _yaw(facing):
    """Yaw that turns a house's local +Z (its front) to `facing`, a unit step on x or z."""
    return math.degrees(math.atan2(facing[0], facing[1]))


def house(rng, name, front, facing, width, depth, height, flat=False):
    """One house standing behind `front` (the middle of its street face), its door and windows
    towards `facing`. The object sits on the ground at the middle of its footprint, turned so its
    local +Z is the front; its collider is the whole block, the roof's top is walkable."""
    fx, fz = facing
    cx, cz = front[0] - fx * depth / 2, front[1] - fz * depth / 2
    h = Obj(name, pos=(r3(cx), 0, r3(cz)), rot=(0, r3(_yaw(facing)), 0))
    h.comp("BoxCollider", center=[0, r3(height / 2), 0], size=[r3(width), r3(height), r3(depth)])
    wall = shade(WALLS[rng.pick(len(WALLS))], rng.range(0.93, 1.04))
    h.add(box("Walls", (0, height / 2, 0), (width, height, depth), wall, False))
    h.add(box("Plinth", (0, 0.3, depth / 2 + 0.02), (width, 0.6, 0.1), shade(wall, 0.78), False))
    if flat:
        # A concrete slab with a low rim: the flat roofs people stand on.
        h.add(box("Slab", (0, height + 0.06, 0), (width + 0.2, 0.12, depth + 0.2), shade(CONCRETE, 0.95), False))
        for k, (px, pz, sx, sz) in enumerate(((0, depth / 2, width + 0.2, 0.2), (0, -depth / 2, width + 0.2, 0.2),
                                              (width / 2, 0, 0.2, depth), (-width / 2, 0, 0.2, depth))):
            h.add(box(f"Rim {k}", (px, height + 0.3, pz), (sx, 0.4, sz), shade(wall, 0.9), False))
    else:
        roof = shade(RUST, rng.range(0.9, 1.1)) if rng.next() < 0.55 else shade(TIN, rng.range(0.9, 1.05))
        tilt = rng.range(4.0, 8.0)
        rise = (depth / 2 + 0.5) * math.tan(math.radians(tilt))
        h.add(box("Roof", (0, height + 0.1 + rise, -0.3), (width + 0.3, 0.12, depth + 1.0), roof, False,
                  rot=(-tilt, 0, 0)))
        h.add(box("Parapet", (0, height + rise / 2, 0), (width - 0.02, rise, depth - 0.02), shade(wall, 0.97), False))
    face = depth / 2 + 0.04
    door_x = rng.range(-width / 2 + 1.1, width / 2 - 1.1) if width > 2.6 else 0
    door = shade(TEAL, rng.range(0.85, 1.1)) if rng.next() < 0.6 else DARK_WOOD
    h.add(box("Door", (door_x, 1.05, face), (1.1, 2.1, 0.08), door, False))
    for w, side in enumerate((-1.0, 1.0)):
        wx = door_x + side * rng.range(1.6, 2.3)
        if abs(wx) < width / 2 - 0.7:
            h.add(box(f"Window {w}", (wx, 1.6, face), (0.9, 0.9, 0.06), WINDOW, False))
    for floor in range(1, int(height // 3.2)):
        for w in range(max(1, int(width // 3.5))):
            wx = -width / 2 + (w + 0.5) * width / max(1, int(width // 3.5))
            h.add(box(f"Upper Window {floor} {w}", (wx, 1.6 + floor * 3.1, face), (0.8, 0.9, 0.06), WINDOW, False))
    if not flat and rng.next() < 0.4:
        h.add(box("Awning", (door_x, 2.45, face + 0.7), (2.2, 0.06, 1.4), TIN, False, rot=(10, 0, 0)))
    if not flat and rng.next() < 0.3:
        h.add(cylinder("Water Tank", (rng.range(-width / 4, width / 4), height + 0.15, -depth / 5), 1.1, 1.2,
                       WINDOW if rng.next() < 0.5 else shade(TEAL, 0.7), False))
    return h


def row(rng, name, along, start, end, front, facing, depth, height, keep, skip=()):
    """Houses side by side along an axis ("z" or "x") from `start` to `end`, their fronts on the
    line `front`, facing `facing`; `skip` lists (from, to) stretches left open."""
    r = Obj(name)
    p = start
    i = 0
    while p < end - 2.5:
        if any(a <= p < b for a, b in skip):
            p = next(b for a, b in skip if a <= p < b)
            continue
        width = min(rng.range(5.5, 9.0), end - p)
        for a, b in skip:
            if p < a < p + width:
                width = a - p
        if width < 2.5:
            p += width
            continue
        mid = p + width / 2
        at = (front, mid) if along == "z" else (mid, front)
        d = rng.range(*depth)
        ht = rng.range(*height)
        r.add(house(rng, f"{name} {i}", at, facing, width - 0.15, d, ht))
        i += 1
        p += width
        # Now and then an alley, closed by a tin fence.
        if rng.next() < 0.22 and p < end - 6:
            gap = rng.range(1.6, 2.6)
            fence_at = (front - facing[0] * 3.0, p + gap / 2) if along == "z" else (p + gap / 2, front - facing[1] * 3.0)
            size = (0.08, 2.0, gap) if along == "z" else (gap, 2.0, 0.08)
            r.add(box(f"{name} Fence {i}", (fence_at[0], 1.0, fence_at[1]), size, RUST if rng.next() < 0.5 else TIN,
                      True))
            p += gap
    return r


def lookout():
    """The player's building: five storeys of stained concrete, windows in rows, a flat roof with
    a low parapet on its north edge, a stairwell, a water tank and sandbags by the spot."""
    x0, x1, z0, z1 = -6.0, 6.0, -8.0, 4.0
    b = empty("Lookout", (0, 0, (z0 + z1) / 2))
    depth = z1 - z0
    b.comp("BoxCollider", center=[0, ROOF / 2, 0], size=[x1 - x0, ROOF, depth])
    b.add(box("Walls", (0, ROOF / 2, 0), (x1 - x0, ROOF, depth), shade(CONCRETE, 0.98), False))
    for storey in range(1, 5):
        b.add(box(f"Floor Band {storey}", (0, storey * 3.0, 0), (x1 - x0 + 0.12, 0.18, depth + 0.12),
                  shade(CONCRETE, 0.82), False))
        for w in range(4):
            wx = x0 + 1.5 + w * 3.0
            b.add(box(f"Window {storey} {w}", (wx, storey * 3.0 - 1.4, depth / 2 + 0.04), (1.1, 1.2, 0.06),
                      WINDOW, False))
            b.add(box(f"Side Window {storey} {w}", (x1 + 0.04, storey * 3.0 - 1.4, -depth / 2 + 1.5 + w * 3.0),
                      (0.06, 1.2, 1.1), WINDOW, False))
    b.add(box("Door", (0, 1.1, depth / 2 + 0.05), (1.4, 2.2, 0.08), DARK_WOOD, False))
    b.add(box("Roof Slab", (0, ROOF + 0.05, 0), (x1 - x0 + 0.3, 0.1, depth + 0.3), shade(CONCRETE, 0.9), False))
    # Parapets: low on the north edge, so a kneeling rifle clears it; higher round the back.
    b.add(box("North Parapet", (0, ROOF + 0.25, depth / 2 - 0.1), (x1 - x0, 0.5, 0.2), shade(CONCRETE, 0.86), True))
    for name, at, size in (("South Parapet", (0, ROOF + 0.5, -depth / 2 + 0.1), (x1 - x0, 1.0, 0.2)),
                           ("West Parapet", (x0 + 0.1, ROOF + 0.5, 0), (0.2, 1.0, depth)),
                           ("East Parapet", (x1 - 0.1, ROOF + 0.5, 0), (0.2, 1.0, depth))):
        b.add(box(name, at, size, shade(CONCRETE, 0.86), True))
    b.add(box("Stairwell", (3.6, ROOF + 1.3, -3.8), (2.8, 2.6, 2.8), shade(CONCRETE, 0.93), True))
    b.add(box("Stairwell Door", (3.6, ROOF + 1.05, -2.38), (1.0, 2.0, 0.06), shade(RUST, 0.9), False))
    b.add(cylinder("Roof Tank", (-3.6, ROOF, -3.6), 1.8, 1.9, shade(TEAL, 0.7), True))
    b.add(cylinder("Antenna", (-4.6, ROOF, 1.8), 0.08, 4.5, WINDOW, False))
    for k, x in enumerate((2.0, 2.65, 3.3)):
        b.add(shape(f"Sandbag {k}", "Capsule", (x, ROOF + 0.2, depth / 2 - 0.5), (0.34, 0.3, 0.55), shade(SANDBAG, 0.95),
                    False, rot=(0, 0, 90)))
    b.add(box("Rifle Crate", (-1.8, ROOF + 0.3, depth / 2 - 1.2), (1.0, 0.6, 0.6), shade(WOOD, 0.8), True))
    return b


def special_blocks(rng):
    out = Obj("Landmarks")
    x0, x1, z0, z1, h = TENEMENT
    t = house(rng, "Tenement", (x1, (z0 + z1) / 2), (1, 0), z1 - z0, x1 - x0, h, flat=True)
    out.add(t)
    x0, x1, z0, z1, h = WAREHOUSE
    w = house(rng, "Warehouse", (x0, (z0 + z1) / 2), (-1, 0), z1 - z0, x1 - x0, h, flat=True)
    w.add(box("Shutter", (0, 2.0, (x1 - x0) / 2 + 0.05), (4.5, 4.0, 0.08), shade(TIN, 0.8), False))
    out.add(w)
    # A water tower far up the west side and a radio mast on the east: marks to range by.
    tower = out.add(empty("Water Tower", (-30, 0, 150)))
    for k, (dx, dz) in enumerate(((-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6))):
        tower.add(box(f"Leg {k}", (dx, 6, dz), (0.3, 12, 0.3), DARK_WOOD, True))
    tower.add(cylinder("Tank", (0, 12, 0), 4.6, 3.6, shade(RUST, 0.8), True))
    tower.add(shape("Cap", "Cone", (0, 16.3, 0), (4.8, 1.2, 4.8), shade(RUST, 0.6), False))
    mast = out.add(empty("Radio Mast", (44, 0, 164)))
    mast.add(cylinder("Mast", (0, 0, 0), 0.5, 26, shade(CONCRETE, 0.7), True))
    for k in range(4):
        mast.add(box(f"Dish {k}", (0.5, 14 + k * 3, 0), (0.2, 1.0, 1.0), PLASTER, False))
    return out


def yard(rng, keep):
    """The open lot east of the street: rubble, a burnt car, crates and drums."""
    x0, x1, z0, z1 = YARD
    y = Obj("Yard")
    y.add(box("Yard Ground", ((x0 + x1) / 2, 0.01, (z0 + z1) / 2), (x1 - x0, 0.02, z1 - z0), shade(EARTH, 0.92), False))
    y.add(box("Back Wall", ((x0 + x1) / 2, 1.2, z1 - 0.2), (x1 - x0, 2.4, 0.4), shade(CONCRETE, 0.85), True))
    y.add(box("Side Wall", (x1 - 0.2, 1.2, (z0 + z1) / 2), (0.4, 2.4, z1 - z0), shade(CONCRETE, 0.85), True))
    for k in range(9):
        x, z = rng.range(x0 + 2, x1 - 2), rng.range(z0 + 2, z1 - 3)
        if not keep.clear(x, z, 2.4):
            continue
        s = rng.range(1.0, 2.4)
        y.add(box(f"Rubble {k}", (x, s * 0.2, z), (s * 1.6, s * 0.4, s), shade(CONCRETE, rng.range(0.7, 0.9)), True,
                  rot=(rng.range(-6, 6), rng.range(0, 90), rng.range(-6, 6))))
    car = y.add(empty("Burnt Car", (x0 + 14, 0, z0 + 8), (0, 28, 0)))
    car.add(box("Body", (0, 0.5, 0), (4.0, 0.7, 1.8), shade(WINDOW, 1.3), True))
    car.add(box("Cabin", (-0.3, 1.05, 0), (2.0, 0.4, 1.6), shade(RUST, 0.55), False))
    return y


def square(rng, keep):
    """The market square: stalls under faded awnings round a well."""
    x0, x1, z0, z1 = SQUARE
    sq = Obj("Market Square")
    sq.add(box("Paving", (0, 0.012, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), shade(SAND, 0.92), False))
    sq.add(cylinder("Well", (0, 0, (z0 + z1) / 2), 2.2, 0.9, shade(CONCRETE, 0.85), True))
    cloth = [(0.75, 0.25, 0.20, 1.0), (0.25, 0.40, 0.65, 1.0), (0.90, 0.70, 0.20, 1.0), shade(TEAL, 1.1)]
    k = 0
    for x in (-10.5, 10.5):
        for z in (z0 + 3, z0 + 8, z1 - 3):
            if not keep.clear(x, z, 2.0):
                continue
            stall = sq.add(empty(f"Stall {k}", (x, 0, z)))
            stall.add(box("Counter", (0, 0.5, 0), (2.4, 1.0, 1.2), shade(WOOD, rng.range(0.85, 1.05)), True))
            stall.add(box("Awning", (0, 2.3, 0), (2.8, 0.05, 2.0), cloth[k % 4], False, rot=(8 if x > 0 else -8, 0, 0)))
            for n, (px, pz) in enumerate(((-1.3, -0.9), (1.3, -0.9), (-1.3, 0.9), (1.3, 0.9))):
                stall.add(cylinder(f"Pole {n}", (px, 0, pz), 0.07, 2.3, DARK_WOOD, False))
            k += 1
    return sq


def backyards(rng, keep):
    """Sheds, fences and washing in the yards behind the rows: what the roofs look down on."""
    out = Obj("Backyards")
    blocks = [(-EDGE + 2, -16, 8, 34), (16, EDGE - 2, 8, 34), (-EDGE + 2, -22, 46, 78), (32, EDGE - 2, 46, 78),
              (-EDGE + 2, -16, 98, 126), (26, EDGE - 2, 98, 126), (-EDGE + 2, -16, 138, 180), (16, EDGE - 2, 138, 180)]
    k = 0
    for x0, x1, z0, z1 in blocks:
        for _ in range(4):
            x, z = rng.range(x0 + 9, x1 - 9), rng.range(z0 + 9, z1 - 9)
            if x0 + 9 >= x1 - 9 or z0 + 9 >= z1 - 9 or not keep.clear(x, z, 3.0):
                continue
            if rng.next() < 0.5:
                s = (rng.range(2.5, 4.0), rng.range(2.0, 2.8), rng.range(2.5, 4.0))
                out.add(box(f"Shed {k}", (x, s[1] / 2, z), s, shade(TIN, rng.range(0.8, 1.05)), True,
                            rot=(0, rng.range(0, 90), 0)))
            else:
                out.add(box(f"Washing Line {k}", (x, 2.2, z), (6.0, 0.03, 0.03), WINDOW, False))
                for c in range(3):
                    out.add(box(f"Washing {k} {c}", (x - 2 + c * 2, 1.85, z), (0.7, 0.7, 0.02),
                                [(0.85, 0.85, 0.8, 1.0), (0.75, 0.25, 0.2, 1.0), (0.25, 0.4, 0.65, 1.0)][c], False))
            k += 1
    return out


def houses(rng, keep):
    """Every row of the district, Long Street first, then the lanes."""
    out = Obj("Houses")
    low, mid, tall = (2.8, 3.6), (3.4, 5.6), (5.0, 9.0)
    lane1, lane2 = LANES
    sx0, sx1, sz0, sz1 = SQUARE
    # Long Street, west and east: low shacks near the Lookout, taller further up.
    for side, facing in ((-1, (1, 0)), (1, (-1, 0))):
        name = "West" if side < 0 else "East"
        front = side * STREET_HALF
        out.add(row(rng, f"{name} Near", "z", 7.0, lane1[0], front, facing, (6.0, 7.5), low, keep))
        skip = [(TENEMENT[2], TENEMENT[3])] if side < 0 else [(YARD[2], YARD[3])]
        out.add(row(rng, f"{name} Middle", "z", lane1[1], sz0, front, facing, (6.5, 8.0), mid, keep, skip=skip))
        skip = [(WAREHOUSE[2], WAREHOUSE[3])] if side > 0 else []
        out.add(row(rng, f"{name} Upper", "z", sz1, lane2[0], front, facing, (7.0, 8.0), mid, keep, skip=skip))
        out.add(row(rng, f"{name} Far", "z", lane2[1], NORTH_END, front, facing, (7.0, 8.0), tall, keep))
    # The lanes and the square's sides, both ways from the street.
    for z_south, z_north, hts in ((lane1[0], lane1[1], low), (sz0, sz1, mid), (lane2[0], lane2[1], mid)):
        for sign in (-1, 1):
            name = f"Lane {int(z_south)} {'West' if sign < 0 else 'East'}"
            start = 15.0 if (z_south, z_north) != (sz0, sz1) else abs(sx0) + 1.0
            a, b = (start, EDGE) if sign > 0 else (-EDGE, -start)
            out.add(row(rng, name + " South", "x", a, b, z_south, (0, 1), (6.0, 7.5), hts, keep))
            out.add(row(rng, name + " North", "x", a, b, z_north, (0, -1), (6.0, 7.5), hts, keep))
    return out


def backdrop(rng):
    """Taller blocks beyond the district's edges and its north end: drawn only."""
    back = Obj("Backdrop")
    i = 0
    for side in (-1.0, 1.0):
        z = -10.0
        while z < NORTH_END + 20:
            h = rng.range(7, 15)
            wx, wz = rng.range(7, 10), rng.range(6, 10)
            back.add(box(f"Block {i}", (side * rng.range(EDGE + 8, EDGE + 16), h / 2, z), (wx, h, wz),
                         shade(WALLS[rng.pick(3)], 0.9), False))
            i += 1
            z += rng.range(7, 12)
    x = -EDGE
    while x < EDGE:
        h = rng.range(9, 18)
        back.add(box(f"North Block {i}", (x, h / 2, NORTH_END + rng.range(10, 16)), (rng.range(8, 12), h, 8),
                     shade(WALLS[rng.pick(3)], 0.88), False))
        i += 1
        x += rng.range(8, 12)
    back.add(box("North Wall", (0, 2.5, NORTH_END + 3), (2 * EDGE, 5, 2), shade(TERRACOTTA, 0.95), True))
    back.add(box("South Wall", (0, 2.0, -14), (2 * EDGE, 4, 2), shade(OCHRE, 0.9), True))
    for side in (-1, 1):
        back.add(box(f"Side Wall {side}", (side * (EDGE + 1), 2.0, 86), (2, 4, 200), shade(OCHRE, 0.88), True))
    return back


def props(rng, keep):
    out = Obj("Props")
    # Power poles along Long Street, alternating sides, wires from pole to pole.
    z, i = 10.0, 0
    while z < NORTH_END - 8:
        x = (1 if i % 2 else -1) * (STREET_HALF - 0.6)
        if keep.clear(x, z, 1.5):
            out.add(Instance("PowerPole", name=f"Power Pole {i}", pos=(r3(x), 0, r3(z))))
        z += 18
        i += 1
    # Drums and crates along the fronts, out of the street's middle.
    for k in range(34):
        side = 1.0 if k % 2 else -1.0
        z = rng.range(9, NORTH_END - 6)
        x = side * rng.range(STREET_HALF - 1.4, STREET_HALF - 0.7)
        barrel = rng.next() < 0.55
        s, yaw, tone = rng.range(0.6, 0.9), rng.range(-20, 20), rng.range(0.9, 1.1)
        if not keep.clear(x, z, 2.0) or SQUARE[2] - 1 < z < SQUARE[3] + 1:
            continue
        if barrel:
            out.add(Instance("Barrel", name=f"Barrel {k}", pos=(r3(x), 0.45, r3(z))))
        else:
            out.add(Instance("Crate", name=f"Crate {k}", pos=(r3(x), r3(s / 2), r3(z)), rot=(0, r3(yaw), 0),
                             scale=(r3(s),) * 3,
                             fields={"MeshRenderer": {"material": {"color": [r3(c) for c in shade(WOOD, tone)]}}}))
    # Ruts and drifts of sand on the roads.
    for k in range(40):
        z = rng.range(8, NORTH_END - 4)
        x = rng.range(-STREET_HALF + 1.5, STREET_HALF - 1.5)
        (sx, sz), yaw, rut = (rng.range(1.2, 3.0), rng.range(2.0, 6.0)), rng.range(-25, 25), rng.next() < 0.5
        out.add(box(f"Patch {k}", (x, 0.012 + k * 0.0002, z), (sx, 0.004, sz),
                    shade(EARTH, 0.9) if rut else shade(SAND, 0.95), False, rot=(0, yaw, 0)))
    # Washing strung across the street between the near shacks.
    cloths = [(0.85, 0.85, 0.80, 1.0), (0.75, 0.25, 0.20, 1.0), (0.25, 0.40, 0.65, 1.0), (0.90, 0.70, 0.20, 1.0)]
    for z in (24.0, 70.0, 112.0):
        out.add(box(f"Line {int(z)}", (0, 4.4, z), (STREET_HALF * 2, 0.025, 0.025), WINDOW, False))
        for c in range(5):
            out.add(box(f"Cloth {int(z)} {c}", (-4.5 + c * 2.1 + rng.range(-0.3, 0.3), 4.0, z), (0.6, 0.7, 0.02),
                        cloths[rng.pick(4)], False))
    return out


def district(keep):
    rng = Rng(SEED)
    d = Obj("Sniper District")
    # The surface takes every static collider of the scene: streets, the roofs people stand on,
    # and the enabled layout's crates (the street's cells, so a soldier's spot a step behind his
    # crate stays on the mesh).
    d.comp("NavMeshSurface", agentRadius=0.45, agentHeight=1.9, agentMaxClimb=0.35)
    ground = d.add(empty("Ground", (0, -0.25, 86)))
    ground.comp("BoxCollider", size=[2 * EDGE + 40, 0.5, 240])
    ground.add(box("Sand", (0, 0, 0), (2 * EDGE + 40, 0.5, 240), SAND, False))
    d.add(box("Long Street", (0, 0.005, (6 + NORTH_END) / 2), (STREET_HALF * 2 - 0.6, 0.01, NORTH_END - 6), EARTH, False))
    for a, b in LANES + ((84.0, 92.0),):
        d.add(box(f"Lane {int(a)}", (0, 0.006, (a + b) / 2), (2 * EDGE, 0.01, b - a - 0.6), EARTH, False))
    d.add(lookout())
    d.add(houses(rng, keep))
    d.add(special_blocks(rng))
    d.add(yard(rng, keep))
    d.add(square(rng, keep))
    d.add(backyards(rng, keep))
    d.add(props(rng, keep))
    d.add(backdrop(rng))
    return d


def world(spots):
    """The scene's own objects, before any layout or the managers; props keep clear of `spots`."""
    # The scene's camera stands where the player's rifle does, for a look over the district.
    camera = empty("Main Camera", (VANTAGE[0], VANTAGE[1] + 2.0, VANTAGE[2] + 0.4), (13, 0, 0))
    camera.tag = "MainCamera"
    camera.comp("Camera", fieldOfView=55, farClipPlane=300)
    sun = empty("Sun", (0, 40, 0), (50, -35, 0))
    sun.comp("Light", type="Directional", color=[1, 0.92, 0.78, 1], intensity=1.05, shadows=True, shadowDistance=90)
    env = Obj("Environment")
    env.comp("SceneEnvironment", ambientColor=[0.44, 0.43, 0.5, 1], fog=True, fogColor=[0.92, 0.84, 0.7, 1],
             fogStartDistance=45, fogEndDistance=210, sky=True, skyTopColor=[0.36, 0.56, 0.8, 1],
             skyHorizonColor=[0.92, 0.84, 0.7, 1])
    return [camera, sun, env, district(KeepClear(spots))]
