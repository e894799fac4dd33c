# The slum's building blocks: palette, primitive shapes, and the pieces placed many times
# (the four covers a player fights from, barrels, crates, power poles), written once as
# templates under content/templates/ and placed by instance.
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from scenekit import Obj, write_template  # noqa: E402

GENERATOR = "tools/levels/make_levels.py"

# ---- palette (content/README.md, "Slum") ----
SAND, EARTH = (0.80, 0.69, 0.52, 1.0), (0.70, 0.58, 0.44, 1.0)
OCHRE, TERRACOTTA, PLASTER = (0.80, 0.60, 0.40, 1.0), (0.68, 0.38, 0.26, 1.0), (0.88, 0.80, 0.66, 1.0)
TEAL, RUST, TIN = (0.27, 0.50, 0.50, 1.0), (0.55, 0.30, 0.18, 1.0), (0.56, 0.55, 0.50, 1.0)
WOOD, DARK_WOOD, WINDOW = (0.52, 0.40, 0.27, 1.0), (0.36, 0.26, 0.18, 1.0), (0.16, 0.15, 0.15, 1.0)
SANDBAG, CHARRED, CONCRETE = (0.66, 0.58, 0.42, 1.0), (0.22, 0.20, 0.19, 1.0), (0.62, 0.60, 0.56, 1.0)


def shade(c, f):
    return (c[0] * f, c[1] * f, c[2] * f, c[3])


def r3(v):
    """Millimetres are plenty for a street; three places keep the file short and stable."""
    r = round(float(v), 3)
    return 0 if r == 0 else r


def v3(v):
    return tuple(r3(x) for x in v)


def rgba(c):
    return [r3(x) for x in c]


def material(c):
    return {"color": rgba(c)}


def shape(name, mesh, at, size, colour, solid, rot=None):
    """A drawn primitive; `solid` adds a static collider of the same extent."""
    o = Obj(name, pos=v3(at), rot=v3(rot) if rot is not None else None, scale=v3(size))
    o.comp("MeshRenderer", mesh=mesh, material=material(colour))
    if solid:
        o.comp("BoxCollider")
    return o


def box(name, at, size, colour, solid, rot=None):
    return shape(name, "Box", at, size, colour, solid, rot)


def cylinder(name, base, diameter, height, colour, solid):
    """Cylinders are 2 m tall and 1 m across before scaling."""
    return shape(name, "Cylinder", (base[0], base[1] + height / 2, base[2]), (diameter, height / 2, diameter),
                 colour, solid)


def empty(name, at=None, rot=None):
    return Obj(name, pos=v3(at) if at is not None else None, rot=v3(rot) if rot is not None else None)


# ---- covers ----

# The kinds a layout may put at a point, by the template each is written to.
COVER_TEMPLATES = {"Sandbags": "CoverSandbags", "Crates": "CoverCrates", "Car": "CoverCar", "Wall": "CoverWall"}
# How far in front of the player's spot each kind stands: the car is deeper.
COVER_OFFSET = {"Sandbags": 1.3, "Crates": 1.3, "Car": 1.7, "Wall": 1.3}
# Enemy rounds aimed at a crouched player strike the cover: enough health that it wears down
# visibly over a fire fight (a level-1 soldier's round takes 3) without shattering in the first.
COVER_HEALTH = {"Sandbags": 300, "Crates": 240, "Car": 400, "Wall": 360}


def cover(kind):
    """A cover the player fights from: the intact model carries the "Cover" collider, the
    shattered one replaces it at zero health, and the floating read-out shows its health."""
    root = Obj(kind + " Cover")
    # Its health shows on the HUD beside the player's (CoverHealthReadout), not floating over it.
    root.comp("CoverScript", f_CoverMaxHealth=COVER_HEALTH[kind], obj_CoverNormal="./Cover Normal",
              obj_CoverHit="./Cover Hit")
    normal = Obj("Cover Normal", tag="Cover")
    hit = Obj("Cover Hit", tag="Cover")
    if kind == "Sandbags":
        normal.comp("BoxCollider", center=[0, 0.55, 0], size=[2.6, 1.1, 0.7])
        for row in range(3):
            for b in range(4 - (row == 2)):
                normal.add(shape(f"Bag {len(normal.children) + 1}", "Capsule", (-0.98 + b * 0.65 + row * 0.16, 0.2 + row * 0.36, 0),
                                 (0.34, 0.32, 0.55), shade(SANDBAG, 0.92 + 0.04 * ((b + row) % 3)), False,
                                 rot=(0, 0, 90)))
        hit.comp("BoxCollider", center=[0, 0.25, 0], size=[2.6, 0.5, 0.8])
        for b in range(5):
            hit.add(shape(f"Torn Bag {b + 1}", "Capsule", (-1.0 + b * 0.5, 0.16, (b % 2) * 0.2 - 0.1), (0.32, 0.28, 0.5),
                          shade(SANDBAG, 0.8), False, rot=(0, b * 23.0, 90)))
    elif kind == "Crates":
        normal.comp("BoxCollider", center=[0, 0.6, 0], size=[2.4, 1.2, 1.0])
        normal.add(box("Crate A", (-0.6, 0.6, 0), (1.1, 1.2, 1.0), WOOD, False))
        normal.add(box("Crate B", (0.6, 0.45, 0.05), (1.0, 0.9, 0.9), shade(WOOD, 0.88), False))
        normal.add(box("Slat A", (-0.6, 0.6, -0.51), (1.12, 0.1, 0.02), DARK_WOOD, False))
        normal.add(box("Slat B", (0.6, 0.45, -0.41), (1.02, 0.1, 0.02), DARK_WOOD, False))
        hit.comp("BoxCollider", center=[0, 0.25, 0], size=[2.4, 0.5, 1.0])
        for b in range(6):
            hit.add(box(f"Plank {b + 1}", (-1.0 + b * 0.4, 0.1 + (b % 3) * 0.08, (b % 2) * 0.3 - 0.15), (1.0, 0.06, 0.18),
                        shade(WOOD, 0.8), False, rot=(0, b * 31.0, (b % 2) * 12.0)))
    elif kind == "Car":
        # Below the rifle's muzzle (1.34 m): a taller cover stops every round at its face.
        normal.comp("BoxCollider", center=[0, 0.575, 0], size=[4.0, 1.15, 1.8])
        normal.add(box("Body", (0, 0.5, 0), (4.0, 0.7, 1.8), CHARRED, False))
        normal.add(box("Cabin", (-0.3, 1.0, 0), (2.0, 0.3, 1.6), shade(RUST, 0.6), False))
        for w in range(4):
            normal.add(shape(f"Wheel {w + 1}", "Cylinder", (-1.3 if w < 2 else 1.3, 0.3, 0.85 if w % 2 else -0.85),
                             (0.6, 0.1, 0.6), WINDOW, False, rot=(90, 0, 0)))
        hit.comp("BoxCollider", center=[0, 0.4, 0], size=[4.0, 0.8, 1.8])
        hit.add(box("Wreck", (0, 0.35, 0), (4.0, 0.6, 1.8), CHARRED, False, rot=(0, 0, 4)))
        hit.add(box("Roof Panel", (1.2, 0.75, 0.3), (1.6, 0.08, 1.2), shade(RUST, 0.5), False, rot=(12, 20, 8)))
    elif kind == "Wall":
        normal.comp("BoxCollider", center=[0, 0.6, 0], size=[3.0, 1.2, 0.5])
        normal.add(box("Blocks", (0, 0.6, 0), (3.0, 1.2, 0.5), CONCRETE, False))
        normal.add(box("Cap", (0, 1.23, 0), (3.1, 0.08, 0.58), shade(CONCRETE, 0.85), False))
        hit.comp("BoxCollider", center=[0, 0.3, 0], size=[3.0, 0.6, 0.5])
        hit.add(box("Stump", (-0.7, 0.3, 0), (1.5, 0.6, 0.5), CONCRETE, False, rot=(0, 0, 3)))
        hit.add(box("Rubble", (0.8, 0.15, 0.25), (1.0, 0.3, 0.6), shade(CONCRETE, 0.8), False, rot=(8, 25, 0)))
    else:
        raise ValueError(f"unknown cover kind '{kind}' (one of {', '.join(COVER_TEMPLATES)})")
    root.add(normal)
    root.add(hit)
    return root


# ---- props ----

def barrel():
    """An oil drum 0.62 m across and 0.9 m tall, standing on its origin's floor: placed with
    its centre at 0.45 m. Other sizes scale the instance."""
    return shape("Barrel", "Cylinder", (0, 0, 0), (0.62, 0.45, 0.62), RUST, True)


def crate():
    """A wooden box, one metre a side before the instance scales it."""
    return shape("Crate", "Box", (0, 0, 0), (1, 1, 1), WOOD, True)


POLE_HEIGHT = 7.5


def power_pole():
    pole = Obj("Power Pole")
    pole.add(cylinder("Pole", (0, 0, 0), 0.22, POLE_HEIGHT, DARK_WOOD, True))
    pole.add(box("Cross Arm", (0, 7.0, 0), (1.6, 0.12, 0.12), DARK_WOOD, False))
    return pole


def _untransformed(root):
    # A template's root is placed by its instance: its own position is the instance's.
    if root.pos is not None and all(v == 0 for v in root.pos):
        root.pos = None
    return root


def write_piece_templates():
    written = []
    for kind, name in COVER_TEMPLATES.items():
        written.append(write_template(f"templates/{name}.json", cover(kind), generator=GENERATOR,
                                      comment=f"A {kind.lower()} cover with its health read-out; layouts place "
                                              f"one in front of each of the player's spots."))
    for name, make, note in (("Barrel", barrel, "An oil drum, placed with its centre 0.45 m up."),
                             ("Crate", crate, "A wooden crate, scaled by its instance."),
                             ("PowerPole", power_pole, "A wooden power pole with its cross arm.")):
        written.append(write_template(f"templates/{name}.json", _untransformed(make()), generator=GENERATOR,
                                      comment=note))
    return written


def pole_wire_yaw(dx, dz):
    return math.atan2(dx, dz) * 180.0 / math.pi
