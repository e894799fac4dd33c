# "DockTheme_Baking": the harbour at night. Quay Road runs straight north along the quay: the
# quay edge, its bollards and three ship-to-shore cranes on their rails to the west, with a
# feeder ship moored alongside on dark water; to the east the Box Yard, container stacks one to
# three high in red, teal, blue-grey, rust and yellow, cut by aisles and cross lanes into a maze;
# beyond it the transit sheds. The road ends on the Apron, a wide floodlit lot under a gantry
# crane at the pier head, where a tug lies; the Harbour Office with its control room on the roof
# closes the road's south end. Sodium floodlights on masts light the road and the apron.
#
# What the missions rely on (layouts and the bot read these names; the spots are the same as
# the old city's and the slum's where they can be, so the themes' layouts read alike):
#   LANE_HALF          Quay Road spans x from -LANE_HALF to LANE_HALF, z LANE_START..LANE_END;
#                      the assault player's spots and the soldiers' covers stand on it, the player
#                      facing north (+Z). Nothing stands on it but what a layout brings.
#   LANES              the two cross lanes through the Box Yard (z from, to), open from the road
#                      to the transit sheds; soldiers may come out of them.
#   QUAY_EDGE          the quay wall's x: water beyond (west), nothing to stand on. The strip
#                      between it and the road carries the cranes' legs (CRANE_RAILS), bollards
#                      and light masts; open air over the water for helicopters and drones
#                      (AIR: a box they may hover in, out of every boom's way).
#   APRON              the boss's lot (x0, x1, z0, z1): open concrete, nothing at all within
#                      APRON_CLEAR of APRON_MIDDLE, so a boss can walk any route there; the road
#                      enters it across its whole width.
#   OFFICE_TOP         the Harbour Office's flat roof (5 m) across the road's south end, its front
#                      edge at z = OFFICE_FRONT with no parapet: the launcher's stand, open sky
#                      above and the road below (LAUNCHER_STAND is where mission 20's stood).
#   PERCH_X, PERCH_FRONT, PERCH_TOP
#                      the control room on that roof: the rifleman lies at its front edge, 8.12 m
#                      up, over the quay.
#   VEHICLE_ROUTE      the way trucks and jeeps come: off the apron and down Quay Road (x = +-2.2).
#   BOX_YARD           the container maze (x0, x1, z0, z1) east of the road: AISLES (x from, to)
#                      run north through it, crossed by LANES; each block of stacks holds a
#                      cut-through (a passage from aisle to aisle) and a notch.
#   HIDING_SPOTS       where a crouching player is out of every guard route's sight: in a block's
#                      notch, a container on three sides, open only to its aisle; sorted from
#                      south to north. Some legs between them are longer than a marker's reach
#                      (11 m): a stealth run's own crates (a move's "hide") fill the gaps.
#   GUARD_ROUTES       patrol legs (start, end) on the aisles, lanes and road, kept clear of every
#                      prop and on the navigation mesh.
#   STEALTH_GOAL       the tally office's door at the maze's north end, where a stealth run's
#                      destination (its terminal) goes, facing STEALTH_GOAL_YAW.
#
# World geometry only, on the scene kit: the layouts and managers are placed by make_levels.py.
# Every prop takes its draws from a stream of its own, seeded from its name, so a spot a new
# layout keeps clear drops that prop alone and moves no other; props keep clear of the spots,
# the guard routes, the stealth runs' sight lines and the hiding spots.
import math
import zlib

from pieces import box, cylinder, empty, r3, rgba, shade, shape, v3
from scenekit import Obj
from slum_city import KeepClear, Rng, segment_distance

SCENE = "DockTheme_Baking"
SEED = 0x0D0C4B1E

# ---- palette (content/README.md, "Dock"), at night ----
CONCRETE = (0.48, 0.50, 0.52, 1.0)
STEEL = (0.38, 0.46, 0.54, 1.0)
RED, TEAL = (0.62, 0.22, 0.16, 1.0), (0.20, 0.45, 0.48, 1.0)
RUST, HAZARD, SEA = (0.55, 0.30, 0.18, 1.0), (0.95, 0.75, 0.15, 1.0), (0.18, 0.32, 0.40, 1.0)
WHITE, BLACK = (0.86, 0.87, 0.86, 1.0), (0.09, 0.10, 0.11, 1.0)
SODIUM, COOL_LAMP = (1.0, 0.80, 0.50, 1.0), (0.85, 0.92, 1.0, 1.0)
CONTAINERS = [RED, TEAL, STEEL, RUST, shade(HAZARD, 0.85), (0.30, 0.42, 0.26, 1.0), shade(WHITE, 0.9),
              (0.20, 0.28, 0.52, 1.0)]

LANE_HALF = 7.0
LANE_START, LANE_END = -14.0, 100.0
LANES = ((30.0, 34.0), (62.0, 66.0))
QUAY_EDGE = -14.0
CRANE_RAILS = (-8.6, -12.8)
CRANES_Z = (14.0, 48.0, 82.0)
APRON = (-26.0, 26.0, 100.0, 146.0)
APRON_MIDDLE = (0.0, 123.0)
APRON_CLEAR = 14.0
OFFICE_FRONT, OFFICE_TOP = -14.0, 5.0
PERCH_X, PERCH_FRONT, PERCH_TOP = -1.5, -14.3, 8.12
LAUNCHER_STAND = (4.0, 5.0, -15.4)
VEHICLE_ROUTE = [(2.2, 118.0), (2.2, 90.0), (2.2, 60.0), (2.2, 30.0)]
AIR = (-60.0, 30.0, 12.0, 26.0, -10.0, 140.0)   # x0, x1, y0, y1, z0, z1: under the booms (28 m)
BOX_YARD = (9.5, 33.0, 0.0, 96.0)
EAST_EDGE = 36.0                              # the transit sheds' fronts
AISLES = ((14.5, 18.5), (23.5, 27.5))
COLUMNS = ((9.5, 14.5), (18.5, 23.5), (27.5, 32.5))  # blocks of stacks, two containers wide
SEGMENTS = ((0.0, 30.0), (34.0, 62.0), (66.0, 96.0))  # between the cross lanes (z from, to)
SLOT = 6.2                                    # a container's length and the gap to the next
STEALTH_GOAL = (16.5, 0.0, 98.2)
STEALTH_GOAL_YAW = 90.0

# Each block (column, segment): the slot cut through it (a passage between its two sides), and
# its notch: (slot, side) with side -1 the west container taken out, +1 the east one.
BLOCKS = {
    (0, 0): (1, (3, 1)), (1, 0): (3, (1, -1)), (2, 0): (0, (2, -1)),
    (0, 1): (2, (0, 1)), (1, 1): (0, (2, 1)), (2, 1): (3, (1, -1)),
    (0, 2): (1, (3, 1)), (1, 2): (3, (1, -1)), (2, 2): (2, (0, -1)),
}


def _slot_z(segment, slot):
    a, b = SEGMENTS[segment]
    return a + (b - a - 4 * SLOT) / 2 + (slot + 0.5) * SLOT


def _column_x(column, side):
    x0, x1 = COLUMNS[column]
    return x0 + 1.25 if side < 0 else x1 - 1.25


def _hiding_spots():
    spots = []
    for (c, s), (_, (slot, side)) in BLOCKS.items():
        spots.append((round(_column_x(c, side), 2), round(_slot_z(s, slot), 2)))
    return sorted(spots, key=lambda p: (p[1], p[0]))


HIDING_SPOTS = _hiding_spots()
GUARD_ROUTES = [((16.5, 2.0), (16.5, 28.0)), ((25.5, 36.0), (25.5, 60.0)), ((16.5, 68.0), (16.5, 94.0)),
                ((10.0, 32.0), (31.0, 32.0)), ((31.0, 64.0), (10.0, 64.0)), ((-2.0, 26.0), (-2.0, 48.0)),
                ((2.0, 58.0), (2.0, 84.0)), ((0.0, 92.0), (0.0, 108.0)), ((-14.0, 118.0), (14.0, 118.0))]


def own(name):
    """A prop's own random stream, seeded from its name: the same prop draws the same whatever
    else the scene holds."""
    return Rng((zlib.crc32(name.encode()) ^ SEED) | 1)


def _crosses(a, b, x, z, hx, hz):
    """Whether the segment a-b passes through the rectangle of half sizes hx, hz round (x, z)."""
    t0, t1 = 0.0, 1.0
    for p, d, lo, hi in ((a[0], b[0] - a[0], x - hx, x + hx), (a[1], b[1] - a[1], z - hz, z + hz)):
        if abs(d) < 1e-9:
            if p < lo or p > hi:
                return False
            continue
        u, v = (lo - p) / d, (hi - p) / d
        t0, t1 = max(t0, min(u, v)), min(t1, max(u, v))
        if t0 > t1:
            return False
    return True


class Clear:
    """Where props may stand: away from the layouts' spots, the guard routes, the stealth runs'
    sight lines, the hiding spots and the apron's open middle."""

    def __init__(self, spots, sights=()):
        self.keep = KeepClear(spots)
        self.sights = list(sights)

    def ok(self, x, z, r):
        if not self.keep.clear(x, z, r):
            return False
        if any(segment_distance(x, z, a, b) < r + 0.6 for a, b in GUARD_ROUTES):
            return False
        if any(segment_distance(x, z, a, b) < r + 0.3 for a, b in self.sights):
            return False
        if math.hypot(x - APRON_MIDDLE[0], z - APRON_MIDDLE[1]) < APRON_CLEAR + r:
            return False
        return all(math.hypot(x - hx, z - hz) >= r + 0.4 for hx, hz in HIDING_SPOTS)

    def box_free(self, x, z, half_x, half_z, margin=0.5):
        """No spot, route or sight line crosses this footprint: a container may stand here."""
        hx, hz = half_x + margin, half_z + margin
        if any(abs(sx - x) < hx and abs(sz - z) < hz for sx, _, sz in self.keep.spots):
            return False
        return not any(_crosses(a, b, x, z, hx, hz) for a, b in GUARD_ROUTES + self.sights)


def glow(name, at, size, colour, rot=None):
    """A lamp's lit face: drawn unlit, so it shines at night whatever light falls on it."""
    o = Obj(name, pos=v3(at), rot=v3(rot) if rot is not None else None, scale=v3(size))
    o.comp("MeshRenderer", mesh="Box", castShadows=False, material={"color": rgba(colour), "unlit": True})
    return o


def point_light(name, at, colour, intensity, reach):
    o = empty(name, at)
    o.comp("Light", type="Point", color=rgba(colour), intensity=intensity, range=reach)
    return o


def container(name, at, yaw, colour, rng, solid=True):
    """A forty-foot box: corrugated sides, door end with its locking bars, a rusty streak."""
    c = Obj(name, pos=v3(at), rot=(0, r3(yaw), 0))
    c.add(box("Box", (0, 1.3, 0), (2.44, 2.6, 6.06), colour, solid))
    for r in range(5):
        z = -2.4 + r * 1.2
        for side in (-1, 1):
            c.add(box(f"Rib {r} {side}", (side * 1.23, 1.3, z), (0.04, 2.5, 0.1), shade(colour, 0.8), False))
    c.add(box("Doors", (0, 1.3, 3.04), (2.3, 2.5, 0.04), shade(colour, 0.88), False))
    for k, dx in enumerate((-0.55, 0.55)):
        c.add(box(f"Bar {k}", (dx, 1.3, 3.07), (0.05, 2.4, 0.05), shade(STEEL, 0.6), False))
    if rng.next() < 0.4:
        c.add(box("Streak", (1.235, 1.8, rng.range(-2, 2)), (0.02, 1.2, 0.35), shade(RUST, 0.8), False))
    return c


def stack(name, at, height):
    """Containers one above the other; each level its own colour, a little off true."""
    rng = own(name)
    s = Obj(name, pos=v3((at[0], 0, at[1])))
    for level in range(height):
        colour = shade(CONTAINERS[rng.pick(len(CONTAINERS))], rng.range(0.88, 1.05))
        s.add(container(f"Level {level}", (rng.range(-0.04, 0.04), level * 2.6, rng.range(-0.08, 0.08)),
                        rng.range(-0.6, 0.6), colour, rng))
    return s


def box_yard(clear):
    """The Box Yard: blocks of stacks two containers wide between the aisles and the cross lanes,
    each with its cut-through and its notch (a hiding spot). A stack whose footprint a spot,
    route or sight line crosses is left out."""
    out = Obj("Box Yard")
    for (c, s), (cut, (notch, notch_side)) in sorted(BLOCKS.items()):
        for slot in range(4):
            if slot == cut:
                continue
            for side in (-1, 1):
                if slot == notch and side == notch_side:
                    continue
                name = f"Stack {c} {s} {slot} {side:+d}"
                x, z = _column_x(c, side), _slot_z(s, slot)
                if not clear.box_free(x, z, 1.22, 3.03, margin=0.3):
                    continue
                # Stacks by the road and the lanes stay low enough to read over; inside, up to three.
                tall = own(name + " height").next()
                height = 1 + (1 if tall > 0.3 else 0) + (1 if tall > 0.7 and c > 0 else 0)
                out.add(stack(name, (x, z), height))
    return out


def quay_road(clear):
    """Quay Road: asphalt with a yellow centre line and kerbs, the cross lanes' concrete, and the
    quay strip with the crane rails, bollards and the quay wall dropping to the water."""
    out = Obj("Quay Road")
    length = LANE_END - LANE_START
    mid = (LANE_START + LANE_END) / 2
    asphalt = (0.20, 0.21, 0.23, 1.0)
    out.add(box("Asphalt", (0, 0.006, mid), (2 * LANE_HALF, 0.01, length), asphalt, False))
    for k in range(int(length // 6)):
        z = LANE_START + 3 + k * 6
        out.add(box(f"Centre Dash {k}", (0, 0.013, z), (0.16, 0.004, 3.0), HAZARD, False))
    for side in (-1, 1):
        out.add(box(f"Edge Line {side}", (side * (LANE_HALF - 0.3), 0.013, mid), (0.14, 0.004, length), WHITE,
                    False))
    for k, (a, b) in enumerate(LANES):
        out.add(box(f"Lane {k}", ((LANE_HALF + EAST_EDGE) / 2, 0.008, (a + b) / 2), (EAST_EDGE - LANE_HALF, 0.01,
                    b - a), shade(CONCRETE, 0.8), False))
    # The quay strip: wet concrete, the crane rails, a yellow line along the edge.
    out.add(box("Quay Strip", ((QUAY_EDGE - LANE_HALF) / 2, 0.008, mid), (-LANE_HALF - QUAY_EDGE, 0.01, length),
                shade(CONCRETE, 0.9), False))
    for k, x in enumerate(CRANE_RAILS):
        out.add(box(f"Crane Rail {k}", (x, 0.02, (LANE_START + APRON[3]) / 2), (0.18, 0.03, APRON[3] - LANE_START),
                    shade(STEEL, 0.6), False))
    out.add(box("Edge Line", (QUAY_EDGE + 0.5, 0.014, mid), (0.25, 0.004, length), HAZARD, False))
    out.add(quay_wall("Quay Wall", QUAY_EDGE, LANE_START - 12, APRON[3] + 28, across=False))
    k = 0
    z = LANE_START + 4
    while z < APRON[2]:
        if clear.ok(QUAY_EDGE + 0.6, z, 0.6):
            b = out.add(empty(f"Bollard {k}", (QUAY_EDGE + 0.6, 0, z)))
            b.add(cylinder("Post", (0, 0, 0), 0.45, 0.7, shade(BLACK, 1.6), True))
            b.add(cylinder("Cap", (0, 0.7, 0), 0.62, 0.12, shade(BLACK, 1.6), False))
            if own(f"Bollard {k}").next() < 0.5:
                # A mooring line to the ship, sagging a little.
                b.add(box("Line", (-4.0, 0.2, 0.4), (8.2, 0.06, 0.06), shade(WHITE, 0.7), False, rot=(0, -6, -9)))
            k += 1
        z += 9.5
    return out


def quay_wall(name, x, z0, z1, across, facing=-1):
    """The quay's face down to the water with its black fenders, at `x` from `z0` to `z1`;
    `across` runs it along X instead (at z = `x`); `facing` is the side the water lies on."""
    w = Obj(name)
    length = z1 - z0
    mid = (z0 + z1) / 2
    face, fender = x + facing * 0.2, x + facing * 0.45
    if across:
        w.add(box("Face", (mid, -1.25, face), (length, 2.5, 0.4), shade(CONCRETE, 0.6), True))
    else:
        w.add(box("Face", (face, -1.25, mid), (0.4, 2.5, length), shade(CONCRETE, 0.6), True))
    for k in range(int(length // 8)):
        p = z0 + 4 + k * 8
        at = (p, -0.9, fender) if across else (fender, -0.9, p)
        w.add(box(f"Fender {k}", at, (1.2, 1.2, 0.3) if across else (0.3, 1.2, 1.2), BLACK, False))
    return w


def crane(name, z):
    """A ship-to-shore crane on the quay rails: four legs under a portal, the boom reaching out
    over the water (and back over the road, well above it), the cab under the boom, the A-frame
    and its stays, red and white with lamps under the portal."""
    c = Obj(name, pos=(0, 0, r3(z)))
    x_land, x_sea = CRANE_RAILS
    leg_colour, boom_colour = shade(STEEL, 1.1), RED
    for k, (x, dz) in enumerate(((x_land, -5), (x_land, 5), (x_sea, -5), (x_sea, 5))):
        c.add(box(f"Leg {k}", (x, 9.0, dz), (0.7, 18.0, 0.7), leg_colour, True))
        c.add(box(f"Bogie {k}", (x, 0.5, dz), (0.9, 1.0, 2.4), shade(HAZARD, 0.9), True))
    for k, dz in enumerate((-5, 5)):
        c.add(box(f"Portal {k}", ((x_land + x_sea) / 2, 18.3, dz), (x_land - x_sea + 1.4, 1.0, 0.9), leg_colour,
                  False))
    for k, x in enumerate((x_land, x_sea)):
        c.add(box(f"Sill {k}", (x, 11.0, 0), (0.6, 0.6, 10.6), leg_colour, False))
    c.add(box("Machinery House", ((x_land + x_sea) / 2, 20.2, 0), (6.0, 2.8, 8.0), WHITE, False))
    c.add(box("Boom", (-22.0, 28.4, 0), (50.0, 1.4, 2.2), boom_colour, False))
    c.add(box("Backreach Stripe", (-2.0, 28.4, 1.12), (8.0, 1.3, 0.04), WHITE, False))
    for k in range(6):
        c.add(box(f"Boom Band {k}", (-40.0 + k * 7.0, 28.4, 1.12), (1.5, 1.3, 0.04), WHITE, False))
    c.add(box("A-Frame Front", (x_sea - 1.0, 35.0, 0), (0.6, 13.0, 0.6), leg_colour, False, rot=(0, 0, -12)))
    c.add(box("A-Frame Back", (x_land + 1.5, 35.0, 0), (0.6, 13.0, 0.6), leg_colour, False, rot=(0, 0, 14)))
    c.add(box("Forestay", (-30.0, 35.0, 0), (36.0, 0.18, 0.18), shade(STEEL, 0.7), False, rot=(0, 0, 11)))
    c.add(box("Trolley", (-26.0, 27.3, 0), (3.0, 0.9, 2.8), shade(STEEL, 0.8), False))
    c.add(box("Cab", (-26.0, 25.9, 1.7), (2.4, 2.0, 2.0), WHITE, False))
    c.add(glow("Cab Window", (-26.0, 26.0, 2.72), (2.0, 1.0, 0.04), SODIUM))
    c.add(box("Spreader", (-26.0, 15.0, 0), (2.4, 0.4, 6.2), HAZARD, False))
    c.add(box("Cables", (-26.0, 21.1, 0), (0.08, 11.8, 0.08), BLACK, False))
    c.add(glow("Warning Light", ((x_land + x_sea) / 2, 38.0, 0), (0.5, 0.5, 0.5), (1.0, 0.2, 0.15, 1.0)))
    c.add(glow("Portal Lamp", ((x_land + x_sea) / 2, 17.6, 5.5), (1.2, 0.3, 0.5), SODIUM))
    c.add(point_light("Portal Light", ((x_land + x_sea) / 2 + 2.0, 15.0, 0), SODIUM, 0.9, 24.0))
    return c


def light_mast(name, at, towards, reach=22.0, intensity=1.3, height=9.0, colour=SODIUM):
    """A floodlight mast: a steel pole, a lamp head tilted at what it lights, the lamp's glow and
    its light."""
    m = empty(name, (at[0], 0, at[1]))
    m.add(cylinder("Pole", (0, 0, 0), 0.3, height, shade(STEEL, 0.7), True))
    yaw = math.degrees(math.atan2(towards[0] - at[0], towards[1] - at[1]))
    m.add(box("Head", (0, height + 0.15, 0), (1.3, 0.45, 0.45), shade(STEEL, 0.5), False, rot=(0, yaw, 0)))
    dx, dz = math.sin(math.radians(yaw)) * 0.24, math.cos(math.radians(yaw)) * 0.24
    m.add(glow("Lamp", (dx, height, dz), (1.15, 0.3, 0.05), colour, rot=(-25, yaw, 0)))
    m.add(point_light("Light", (dx * 8, height - 1.5, dz * 8), colour, intensity, reach))
    return m


def lights(clear):
    """The masts along the road's two sides and round the apron; their lights are what a player
    sees by (the renderer keeps the sixteen nearest)."""
    out = Obj("Floodlights")
    masts = [((8.4, z), (0, z + 4)) for z in (4.0, 26.0, 52.0, 76.0)]
    masts += [((-7.7, z), (0, z + 4)) for z in (-4.0, 30.0, 64.0, 96.0)]
    x0, x1, z0, z1 = APRON
    masts += [((x0 + 1.5, z0 + 2.0), APRON_MIDDLE), ((x1 - 1.5, z0 + 2.0), APRON_MIDDLE),
              ((x0 + 1.5, z1 - 2.0), APRON_MIDDLE), ((x1 - 1.5, z1 - 2.0), APRON_MIDDLE)]
    k = 0
    for at, towards in masts:
        if not clear.keep.clear(at[0], at[1], 0.8):
            continue
        apron = at[1] > z0
        out.add(light_mast(f"Mast {k}", at, towards, reach=30.0 if apron else 24.0, intensity=1.7 if apron else 1.5,
                           height=14.0 if apron else 9.0))
        k += 1
    return out


def apron(clear):
    """The Apron at the pier head: painted bays, a gantry crane straddling it outside its open
    middle, stacks and barriers round the edge (cover for whoever holds the road's mouth),
    the pier head's quay wall, and the tally office at the Box Yard's north end."""
    x0, x1, z0, z1 = APRON
    cx, cz = APRON_MIDDLE
    a = Obj("Apron")
    a.add(box("Concrete", ((x0 + x1) / 2, 0.01, (z0 + z1) / 2), (x1 - x0, 0.02, z1 - z0), shade(CONCRETE, 1.02),
              False))
    for k in range(8):
        bx = x0 + 5 + k * (x1 - x0 - 10) / 7
        a.add(box(f"Bay Line {k}", (bx, 0.024, z1 - 5), (0.15, 0.01, 8.0), HAZARD, False))
    a.add(box("Hatched Edge", ((x0 + x1) / 2, 0.024, z0 + 0.4), (x1 - x0, 0.01, 0.3), HAZARD, False))
    crane = a.add(empty("Gantry Crane", (cx, 0, cz + 2)))
    for k, (dx, dz) in enumerate(((-17.5, -5), (17.5, -5), (-17.5, 5), (17.5, 5))):
        crane.add(box(f"Leg {k}", (dx, 7.5, dz), (0.8, 15, 0.8), HAZARD, True))
        crane.add(box(f"Wheels {k}", (dx, 0.45, dz), (1.2, 0.9, 2.2), BLACK, True))
    for k, dz in enumerate((-5, 5)):
        crane.add(box(f"Girder {k}", (0, 15.4, dz), (36.0, 1.0, 0.8), HAZARD, False))
    crane.add(box("Trolley", (-4, 15.2, 0), (2.6, 1.2, 11.0), shade(STEEL, 0.8), False))
    crane.add(box("Cab", (-4, 14.0, 4.0), (2.0, 1.6, 1.8), WHITE, False))
    crane.add(glow("Cab Window", (-4, 14.0, 2.98), (1.6, 0.8, 0.04), SODIUM))
    crane.add(box("Cables", (-4, 12.9, 0), (0.08, 4.2, 0.08), BLACK, False))
    crane.add(box("Spreader", (-4, 10.8, 0), (2.4, 0.4, 6.2), HAZARD, False))
    # The box it lifts, hanging high: over the robot's head too, so it never hides the boss.
    crane.add(container("Hanging Box", (-4, 8.0, 0), 0, TEAL, own("Hanging Box"), solid=False))
    # Round the edge: stacks, barriers and drums, each where nothing needs the room.
    k = 0
    for n in range(20):
        name = f"Edge {n}"
        rng = own(name)
        side = n % 4
        t = rng.range(0.1, 0.9)
        if side == 0:
            x, z = x0 + rng.range(3, 6), z0 + 6 + t * (z1 - z0 - 10)
        elif side == 1:
            x, z = x1 - rng.range(3, 6), z0 + 6 + t * (z1 - z0 - 10)
        else:
            x, z = x0 + 6 + t * (x1 - x0 - 12), z1 - rng.range(3, 7)
        kind = rng.pick(3)
        r = 3.3 if kind == 0 else 1.6
        if not clear.ok(x, z, r):
            continue
        if kind == 0:
            a.add(stack(f"Apron Stack {k}", (x, z), 1 + rng.pick(2)))
        elif kind == 1:
            a.add(box(f"Barrier {k}", (x, 0.45, z), (2.6, 0.9, 0.6), shade(CONCRETE, rng.range(0.8, 0.95)), True,
                      rot=(0, rng.range(0, 180), 0)))
        else:
            d = a.add(empty(f"Drums {k}", (x, 0, z)))
            for j, (dx, dz) in enumerate(((-0.35, -0.3), (0.35, -0.3), (0.0, 0.3))):
                d.add(cylinder(f"Drum {j}", (dx, 0, dz), 0.62, 0.9, shade(RED if j % 2 else STEEL, rng.range(0.8, 1)),
                               True))
        k += 1
    a.add(quay_wall("Pier Wall West", x0, z0, z1 + 6, across=False))
    a.add(quay_wall("Pier Wall South", z0, x0, QUAY_EDGE, across=True))
    a.add(quay_wall("Pier Wall North", z1 + 6, x0, QUAY_EDGE, across=True, facing=1))
    for k in range(5):
        z = z0 + 5 + k * 9
        if clear.ok(x0 + 0.6, z, 0.6):
            a.add(cylinder(f"Pier Bollard {k}", (x0 + 0.6, 0, z), 0.45, 0.7, shade(BLACK, 1.6), True))
    # The tally office: a hut at the maze's north end, its door on the west, a lamp over it.
    gx, _, gz = STEALTH_GOAL
    hut = a.add(empty("Tally Office", (gx + 3.6, 0, gz)))
    hut.add(box("Walls", (0, 1.4, 0), (4.0, 2.8, 3.0), shade(WHITE, 0.8), True))
    hut.add(box("Roof", (0, 2.9, 0), (4.4, 0.2, 3.4), shade(STEEL, 0.7), False))
    hut.add(box("Door", (-2.02, 1.05, 0.6), (0.05, 2.1, 0.9), shade(STEEL, 0.6), False))
    hut.add(glow("Window", (-2.02, 1.7, -0.7), (0.04, 0.8, 1.0), SODIUM))
    hut.add(glow("Door Lamp", (-2.1, 2.5, 0.6), (0.2, 0.2, 0.3), COOL_LAMP))
    return a


def transit_sheds():
    """The sheds east of the Box Yard, facing it across the service strip: steel cladding, big
    numbers, roller doors lit from inside; one long shed beyond the apron to the north."""
    out = Obj("Transit Sheds")
    for k, (z0, z1) in enumerate(((-10.0, 30.0), (34.0, 62.0), (66.0, 100.0))):
        length = z1 - z0
        s = out.add(empty(f"Shed {k + 1}", (EAST_EDGE + 10.0, 0, (z0 + z1) / 2)))
        height = 11.0 + k * 1.5
        s.comp("BoxCollider", center=[0, r3(height / 2), 0], size=[20, r3(height), r3(length - 0.4)])
        s.add(box("Walls", (0, height / 2, 0), (20, height, length - 0.4), shade(STEEL, 0.85 + 0.06 * k), False))
        s.add(box("Roof", (0, height + 0.6, 0), (21, 1.2, length), shade(STEEL, 0.55), False, rot=(0, 0, 3)))
        for d in range(int(length // 12)):
            dz = -length / 2 + 6 + d * 12
            s.add(box(f"Door {d}", (-10.03, 2.8, dz), (0.05, 5.6, 5.0), shade(STEEL, 0.5), False))
            s.add(glow(f"Door Gap {d}", (-10.05, 0.25, dz), (0.04, 0.5, 5.0), SODIUM))
        s.add(box("Number Board", (-10.04, height - 2.4, 0), (0.05, 3.0, 3.0), WHITE, False))
        s.add(box("Number", (-10.07, height - 2.4, 0), (0.04, 2.2, 0.5 + 0.6 * k), shade(BLACK, 1.4), False))
        for w in range(int(length // 6)):
            dz = -length / 2 + 3 + w * 6
            s.add(glow(f"Clerestory {w}", (-10.04, height - 0.9, dz), (0.04, 0.5, 3.0), shade(SODIUM, 0.7)))
    north = out.add(empty("North Shed", (0, 0, APRON[3] + 16)))
    north.add(box("Walls", (0, 6, 0), (70, 12, 16), shade(STEEL, 0.78), True))
    north.add(box("Roof", (0, 12.5, 0), (71, 1.0, 17), shade(STEEL, 0.5), False))
    for d in range(5):
        north.add(box(f"Door {d}", (-28 + d * 14, 2.8, -8.03), (6.0, 5.6, 0.05), shade(STEEL, 0.55), False))
        north.add(glow(f"Door Gap {d}", (-28 + d * 14, 0.25, -8.05), (6.0, 0.5, 0.04), SODIUM))
    # A service strip between the yard and the sheds: the lanes' far ends close on the sheds.
    out.add(box("Service Strip", ((BOX_YARD[1] + EAST_EDGE) / 2, 0.009, 45), (EAST_EDGE - BOX_YARD[1], 0.01, 110),
                shade(CONCRETE, 0.85), False))
    return out


def office():
    """The Harbour Office across the road's south end: its flat roof the launcher's stand, its
    control room the rifleman's perch, the windows lit; a wall closes the road behind it."""
    o = Obj("Harbour Office")
    depth = 10.0
    width = 2 * LANE_HALF + 12
    cz = OFFICE_FRONT - depth / 2
    o.add(box("Block", (0, OFFICE_TOP / 2, cz), (width, OFFICE_TOP, depth), shade(WHITE, 0.72), True))
    o.add(box("Band", (0, OFFICE_TOP - 0.2, OFFICE_FRONT + 0.03), (width, 0.4, 0.06), TEAL, False))
    for k in range(6):
        x = -width / 2 + 2.2 + k * (width - 4.4) / 5
        o.add(glow(f"Window {k}", (x, 2.6, OFFICE_FRONT + 0.04), (2.4, 1.2, 0.04), shade(SODIUM, 0.8)))
    o.add(box("Door", (0, 1.1, OFFICE_FRONT + 0.05), (1.6, 2.2, 0.05), shade(STEEL, 0.6), False))
    o.add(glow("Door Lamp", (0, 2.6, OFFICE_FRONT + 0.2), (0.4, 0.15, 0.3), COOL_LAMP))
    for s in (-1, 1):
        o.add(box(f"Side Parapet {s}", (s * (width / 2 - 0.3), OFFICE_TOP + 0.45, cz), (0.6, 0.9, depth),
                  shade(WHITE, 0.66), False))
    room_h = PERCH_TOP - 0.12 - OFFICE_TOP
    rz = PERCH_FRONT - 2.7
    o.add(box("Control Room", (PERCH_X, OFFICE_TOP + room_h / 2, rz), (5.0, room_h, 5.0), shade(WHITE, 0.8), True))
    o.add(box("Control Roof", (PERCH_X, PERCH_TOP - 0.06, rz), (5.4, 0.12, 5.4), shade(STEEL, 0.7), True))
    o.add(glow("Control Glass", (PERCH_X, OFFICE_TOP + 1.6, rz + 2.52), (4.4, 1.2, 0.04), (0.55, 0.75, 0.85, 1.0)))
    o.add(box("Mast", (PERCH_X - 2.0, PERCH_TOP + 1.5, rz - 2.0), (0.12, 3.0, 0.12), shade(STEEL, 0.6), False))
    o.add(glow("Mast Light", (PERCH_X - 2.0, PERCH_TOP + 3.1, rz - 2.0), (0.2, 0.2, 0.2), (1.0, 0.2, 0.15, 1.0)))
    o.add(box("Back Fence", (0, 1.2, OFFICE_FRONT - depth - 0.3), (2 * EAST_EDGE + 30, 2.4, 0.2),
              shade(STEEL, 0.5), True))
    return o


def ship():
    """The feeder moored along the quay: a dark hull with its boot-topping red, deck bays of
    containers, the white bridge house at the stern (south) with its funnel, lit windows and
    the riding lights; and a tug at the pier head."""
    s = Obj("Feeder", pos=(r3(QUAY_EDGE - 8.8), 0, 40))
    length, beam = 92.0, 14.0
    s.comp("BoxCollider", center=[0, 0.4, 0], size=[beam, 5.0, length])
    s.add(box("Hull", (0, 0.4, 0), (beam, 5.0, length), shade(BLACK, 1.5), False))
    s.add(box("Boot Top", (0, -1.8, 0), (beam + 0.04, 0.5, length + 0.04), RED, False))
    s.add(shape("Bow", "Cylinder", (0, 0.4, length / 2), (beam, 2.5, beam * 0.7), shade(BLACK, 1.5), False))
    s.add(box("Deck Edge", (0, 2.95, 0), (beam + 0.1, 0.1, length), shade(WHITE, 0.6), False))
    s.add(box("Name", (beam / 2 + 0.03, 1.8, length / 2 - 8), (0.02, 0.6, 6.0), WHITE, False))
    rng = own("Feeder deck")
    for bay in range(8):
        z = -length / 2 + 24 + bay * 7.4
        for row in range(5):
            x = -beam / 2 + 1.6 + row * 2.7
            tiers = 1 + rng.pick(3)
            for t in range(tiers):
                colour = shade(CONTAINERS[rng.pick(len(CONTAINERS))], rng.range(0.85, 1.0))
                s.add(box(f"Box {bay} {row} {t}", (x, 4.3 + t * 2.6, z), (2.44, 2.6, 6.06), colour, False))
    house = s.add(empty("Bridge House", (0, 0, -length / 2 + 9)))
    house.add(box("House", (0, 8.5, 0), (beam - 1.0, 11.0, 8.0), WHITE, False))
    house.add(box("Bridge", (0, 15.0, 0.5), (beam + 3.0, 2.2, 5.0), WHITE, False))
    house.add(glow("Bridge Windows", (0, 15.3, 3.02), (beam + 2.6, 0.8, 0.04), shade(SODIUM, 0.8)))
    for f in range(3):
        for side, dz in (("Fore", 4.02), ("Aft", -4.02)):
            house.add(glow(f"{side} Windows {f}", (0, 5.0 + f * 2.8, dz), (beam - 2.0, 0.5, 0.04), shade(SODIUM, 0.55)))
    house.add(box("Funnel", (0, 18.0, -2.0), (3.0, 4.5, 3.0), RED, False))
    house.add(box("Funnel Band", (0, 19.6, -2.0), (3.04, 0.6, 3.04), WHITE, False))
    house.add(box("Mast", (0, 19.5, 1.5), (0.2, 6.0, 0.2), WHITE, False))
    house.add(glow("Masthead Light", (0, 22.6, 1.5), (0.3, 0.3, 0.3), WHITE))
    s.add(glow("Bow Light", (0, 5.5, length / 2 + 2), (0.3, 0.3, 0.3), WHITE))
    s.add(glow("Port Light", (-beam / 2 - 0.1, 16, -length / 2 + 10), (0.2, 0.3, 0.3), (1.0, 0.15, 0.1, 1.0)))
    s.add(glow("Starboard Light", (beam / 2 + 0.1, 16, -length / 2 + 10), (0.2, 0.3, 0.3), (0.2, 1.0, 0.4, 1.0)))
    s.add(point_light("Deck Light", (5.0, 14.0, -length / 2 + 14), SODIUM, 0.8, 20.0))
    tug = Obj("Tug", pos=(r3(APRON[0] - 6.0), 0, 122))
    tug.add(box("Hull", (0, -0.4, 0), (7.0, 3.0, 22.0), RED, False))
    tug.add(box("Fender Belt", (0, 0.9, 0), (7.2, 0.6, 22.2), BLACK, False))
    tug.add(box("Wheelhouse", (0, 2.8, 2.0), (4.5, 3.0, 6.0), WHITE, False))
    tug.add(glow("Wheelhouse Windows", (0, 3.4, 5.02), (4.0, 0.8, 0.04), shade(SODIUM, 0.8)))
    tug.add(box("Stack", (0, 5.0, -1.0), (1.4, 2.0, 1.4), shade(BLACK, 1.3), False))
    return [s, tug]


def water_and_beyond():
    """The harbour water, dark, with the far shore's lights along the horizon, a breakwater with
    its light, and the city's glow behind the sheds."""
    out = Obj("Harbour Water")
    out.add(box("Water", (QUAY_EDGE - 140, -2.05, 70), (280, 0.02, 420), shade(SEA, 0.45), False))
    rng = own("Far Shore")
    z = -80.0
    i = 0
    while z < 240:
        h = rng.range(6, 22)
        w = rng.range(8, 18)
        x = -150 - rng.range(0, 25)
        out.add(box(f"Far Block {i}", (x, h / 2 - 2, z), (12, h, w), shade(STEEL, 0.35), False))
        for j in range(int(h // 4)):
            if rng.next() < 0.6:
                out.add(glow(f"Far Window {i} {j}", (x + 6.05, j * 4 + 1.0, z + rng.range(-w / 3, w / 3)),
                             (0.05, 0.8, 1.2), shade(SODIUM, rng.range(0.5, 0.9))))
        i += 1
        z += w + rng.range(1, 6)
    out.add(box("Breakwater", (-90, -1.2, 185), (80, 1.6, 5), shade(CONCRETE, 0.5), False))
    out.add(cylinder("Light Tower", (-52, -1, 185), 2.0, 10.0, WHITE, False))
    out.add(glow("Harbour Light", (-52, 9.4, 185), (0.8, 0.8, 0.8), (0.3, 1.0, 0.4, 1.0)))
    # East of the sheds: more cranes standing against the sky, and the city's roofs.
    for k in range(4):
        x, z = 110 + k * 22, 40 + k * 35
        out.add(box(f"Far Crane Legs {k}", (x, 10, z), (1.0, 20, 1.0), shade(STEEL, 0.5), False))
        out.add(box(f"Far Crane Boom {k}", (x - 14, 30, z), (40, 1.4, 1.4), shade(RED, 0.5), False))
        out.add(glow(f"Far Crane Light {k}", (x, 38, z), (0.6, 0.6, 0.6), (1.0, 0.2, 0.15, 1.0)))
    for k in range(10):
        h = own(f"City {k}").range(14, 36)
        out.add(box(f"City Block {k}", (75 + (k % 2) * 14, h / 2, -40 + k * 26), (12, h, 16), shade(STEEL, 0.3), False))
    return out


def harbour(spots, sights):
    clear = Clear(spots, sights)
    d = Obj("Harbour")
    # The surface takes every static collider: the road, the maze, the apron, the cranes' legs,
    # the office and the enabled layout's covers, so soldiers, guards and bosses path round them.
    d.comp("NavMeshSurface", agentRadius=0.45, agentHeight=1.9, agentMaxClimb=0.35)
    land_x0, land_x1 = QUAY_EDGE, EAST_EDGE + 24
    land_z0, land_z1 = OFFICE_FRONT - 12, APRON[3] + 28
    ground = d.add(empty("Ground", ((land_x0 + land_x1) / 2, -0.25, (land_z0 + land_z1) / 2)))
    ground.comp("BoxCollider", size=[r3(land_x1 - land_x0), 0.5, r3(land_z1 - land_z0)])
    ground.add(box("Wet Concrete", (0, 0, 0), (land_x1 - land_x0, 0.5, land_z1 - land_z0), CONCRETE, False))
    pier = d.add(empty("Pier Head", ((APRON[0] + QUAY_EDGE) / 2, -0.25, (APRON[2] + APRON[3] + 6) / 2)))
    pier.comp("BoxCollider", size=[r3(QUAY_EDGE - APRON[0]), 0.5, r3(APRON[3] + 6 - APRON[2])])
    pier.add(box("Wet Concrete", (0, 0, 0), (QUAY_EDGE - APRON[0], 0.5, APRON[3] + 6 - APRON[2]), CONCRETE, False))
    d.add(quay_road(clear))
    for k, z in enumerate(CRANES_Z):
        d.add(crane(f"Quay Crane {k + 1}", z))
    d.add(box_yard(clear))
    d.add(apron(clear))
    d.add(lights(clear))
    d.add(transit_sheds())
    d.add(office())
    return d


def world(spots, sights=()):
    """The scene's own objects, before any layout or the managers; props keep clear of `spots`
    and of the stealth runs' `sights` (ground segments from a hiding spot to the next)."""
    camera = empty("Main Camera", (0, 2.2, -10), (8, 0, 0))
    camera.tag = "MainCamera"
    camera.comp("Camera", fieldOfView=55, farClipPlane=320)
    # The moon, high and to the west: a cool key light, soft enough for the floodlights to read.
    moon = empty("Moon", (0, 30, 0), (52, 60, 0))
    moon.comp("Light", type="Directional", color=[0.62, 0.70, 0.88, 1], intensity=0.5, shadows=True,
              shadowDistance=70)
    env = Obj("Environment")
    env.comp("SceneEnvironment", ambientColor=[0.29, 0.32, 0.42, 1], fog=True, fogColor=[0.13, 0.16, 0.23, 1],
             fogStartDistance=45, fogEndDistance=240, sky=True, skyTopColor=[0.03, 0.05, 0.11, 1],
             skyHorizonColor=[0.16, 0.19, 0.27, 1])
    return [camera, moon, env, harbour(spots, sights), water_and_beyond()] + ship()
