# The desert line "TrainDesert" as world geometry: the train with its cars and the covers on
# them, the sand the track runs through (tiles that the train's run moves from behind it to
# ahead of it, so the line never ends), dunes, rocks, telegraph poles and distant mesas, a hot
# sky and the sand haze that swallows the far tiles, and the flat floor the chasing jeeps drive.
#
# The train starts at the origin heading +Z; every layout of this scene is carried by the train
# from its first frame, so a layout's points are written in the train's own frame: the player
# rides the open wagon at (0, 1.3, 8), facing +X, where the jeeps come up.
from pieces import RUST, SANDBAG, TIN, WINDOW, box, cylinder, empty, r3, shade, shape
from scenekit import Instance, Obj

SCENE = "TrainDesert"
SEED = 0xDE5E127

TRAIN_SPEED = 8.0  # [m/s]
DECK = 1.3  # the wagons' floor above the rails' foot
# Where the rider stands and the jeeps' spawn and target, in the train's frame.
RIDER = (0.0, DECK, 8.0)
JEEP_SPAWN = (11.0, 0.0, -60.0)
JEEP_TARGET = (9.0, 0.0, 8.0)

# Longer than any mission's run: 300 s at the train's speed, and the spawn point behind it.
FLOOR_FROM, FLOOR_TO = -200.0, 2800.0
TILE = 120.0
TILES = 5

# The desert line's palette (content/README.md, "Art direction"): pale sand and rock, sun-bleached
# wood, an army train in olive on steel rails, a pale blue sky that fades into the sand haze.
SAND, ROCK = (0.86, 0.76, 0.58, 1.0), (0.62, 0.50, 0.38, 1.0)
WAGON = (0.62, 0.52, 0.40, 1.0)
WAGON_DARK = shade(WAGON, 0.7)
LOCO, LOCO_DARK = (0.34, 0.38, 0.26, 1.0), (0.18, 0.18, 0.17, 1.0)
TANK = shade((0.34, 0.38, 0.26, 1.0), 1.25)
RAIL = (0.35, 0.34, 0.33, 1.0)
BALLAST, SLEEPER = shade(ROCK, 0.9), shade(WAGON, 0.55)
DUNE, MESA = shade(SAND, 1.04), shade(ROCK, 1.12)
SKY_TOP, HAZE = [0.4, 0.6, 0.84, 1], [0.95, 0.86, 0.7, 1]


class Rng:
    """xorshift32: the same seed lays the same desert."""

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


# ---- the train ----

def bogies(car, length):
    for i, z in enumerate((-length / 2 + 2.2, length / 2 - 2.2)):
        b = car.add(empty(f"Bogie {i + 1}", (0, 0.45, z)))
        b.add(box("Frame", (0, 0, 0), (2.2, 0.35, 2.6), LOCO_DARK, False))
        for w, wz in enumerate((-0.8, 0.8)):
            b.add(shape(f"Wheels {w + 1}", "Cylinder", (0, -0.05, wz), (0.8, 1.3, 0.8), RAIL, False, rot=(0, 0, 90)))


def locomotive(z):
    car = empty("Locomotive", (0, 0, z))
    car.comp("BoxCollider", center=[0, 2.3, 0], size=[3.0, 3.4, 14.0])
    bogies(car, 14.0)
    car.add(box("Frame", (0, 1.0, 0), (3.0, 0.3, 14.0), LOCO_DARK, False))
    car.add(box("Hood", (0, 2.3, 1.5), (2.6, 2.4, 10.0), LOCO, False))
    car.add(box("Cab", (0, 2.7, -4.8), (3.0, 3.2, 3.4), LOCO, False))
    car.add(box("Cab Roof", (0, 4.35, -4.8), (3.2, 0.12, 3.6), LOCO_DARK, False))
    for side in (-1, 1):
        car.add(box(f"Cab Window {side:+d}", (side * 1.51, 3.3, -4.8), (0.04, 0.9, 1.6), WINDOW, False))
        car.add(box(f"Stripe {side:+d}", (side * 1.31, 1.7, 1.5), (0.02, 0.18, 10.0), (0.9, 0.8, 0.3, 1), False))
    car.add(box("Nose", (0, 1.9, 6.7), (2.4, 1.6, 0.6), shade(LOCO, 0.9), False))
    car.add(box("Headlamp", (0, 2.9, 6.55), (0.4, 0.3, 0.1), (1.0, 0.93, 0.7, 1), False))
    car.add(cylinder("Stack", (0, 3.5, 3.5), 0.45, 0.7, LOCO_DARK, False))
    car.add(cylinder("Horn", (0.5, 4.41, -4.2), 0.16, 0.4, TIN, False))
    return car


def wagon_frame(name, z, length):
    car = empty(name, (0, 0, z))
    car.add(box("Deck", (0, DECK - 0.15, 0), (2.9, 0.3, length), WAGON_DARK, False))
    bogies(car, length)
    car.add(box("Coupler", (0, 0.9, length / 2 + 0.5), (0.3, 0.25, 1.0), LOCO_DARK, False))
    return car


def open_wagon(name, z, rider=False):
    """A flat wagon with low sides and covers on it: the rider's, or the crates and sandbags
    a wagon of an army supply train carries."""
    car = wagon_frame(name, z, 14.0)
    car.comp("BoxCollider", center=[0, DECK - 0.15, 0], size=[2.9, 0.3, 14.0])
    for side in (-1, 1):
        car.add(box(f"Side {side:+d}", (side * 1.42, DECK + 0.25, 0), (0.08, 0.5, 14.0), WAGON, True))
    if rider:
        # The rider's cover faces the side the jeeps come up on; crates guard his back.
        car.add(Instance("CoverSandbags", name="Rider Cover", pos=(1.05, DECK, 0.0), rot=(0, 90, 0)))
        car.add(Instance("CoverCrates", name="Crates Aft", pos=(0.2, DECK, -4.6), rot=(0, 90, 0)))
        car.add(Instance("CoverCrates", name="Crates Fore", pos=(0.2, DECK, 4.6), rot=(0, 90, 0)))
    else:
        car.add(Instance("CoverSandbags", name="Sandbags", pos=(1.05, DECK, -2.5), rot=(0, 90, 0)))
        car.add(Instance("CoverCrates", name="Crates", pos=(-0.4, DECK, 3.0), rot=(0, 90, 0)))
        car.add(box("Tarp", (-0.3, DECK + 0.6, -3.2), (1.8, 1.2, 3.6), shade(SANDBAG, 0.7), True))
    return car


def box_wagon(name, z):
    car = wagon_frame(name, z, 14.0)
    car.comp("BoxCollider", center=[0, DECK + 1.5, 0], size=[3.0, 3.3, 14.0])
    car.add(box("Walls", (0, DECK + 1.5, 0), (3.0, 3.0, 14.0), WAGON, False))
    car.add(box("Roof", (0, DECK + 3.08, 0), (3.2, 0.16, 14.2), shade(RUST, 0.7), False))
    for side in (-1, 1):
        car.add(box(f"Door {side:+d}", (side * 1.52, DECK + 1.4, 0), (0.04, 2.4, 3.0), WAGON_DARK, False))
        for r, rz in enumerate((-5.0, -2.5, 2.5, 5.0)):
            car.add(box(f"Rib {side:+d} {r + 1}", (side * 1.52, DECK + 1.5, rz), (0.05, 3.0, 0.12), WAGON_DARK, False))
    return car


def tank_wagon(name, z):
    car = wagon_frame(name, z, 14.0)
    car.comp("BoxCollider", center=[0, DECK + 1.3, 0], size=[2.8, 2.6, 13.0])
    car.add(shape("Tank", "Capsule", (0, DECK + 1.3, 0), (2.6, 6.8, 2.6), TANK, False, rot=(90, 0, 0)))
    car.add(box("Walkway", (0, DECK + 2.65, 0), (0.8, 0.06, 10.0), RAIL, False))
    car.add(cylinder("Dome", (0, DECK + 2.5, 0), 0.9, 0.4, shade(TANK, 0.9), False))
    return car


def train():
    """The train: its run, rocking, horn and rumble, the rider's seat and the jeeps' spawn and
    target. The body (its cars) rocks; the seat and the points ride steady on the train."""
    t = Obj("Train", comment="Runs along +Z from the origin while the mission is played.")
    # Kinematic: it moves, so its cars are no part of the jeeps' floor.
    t.comp("Rigidbody", isKinematic=True, useGravity=False, mass=80000.0)
    t.comp("AudioSource", clip="sounds/train_rumble.ogg", volume=0.55, loop=True, playOnAwake=True)
    body = t.add(Obj("Body"))
    body.add(locomotive(22.5))
    body.add(open_wagon("Rider Wagon", 7.5, rider=True))
    body.add(box_wagon("Box Wagon", -7.5))
    body.add(open_wagon("Supply Wagon", -22.5))
    body.add(tank_wagon("Tank Wagon", -37.5))
    seat = t.add(empty("Rider Seat", RIDER, (0, 90, 0)))
    spawn = t.add(empty("Jeep Spawn", JEEP_SPAWN))
    target = t.add(empty("Jeep Target", JEEP_TARGET))
    t.comp("TrainMovement_Script", mfTrainSpeed=TRAIN_SPEED, TrainPart=body, ShakeAmount=0.04, SpawnPos=spawn,
           targetPoint=target, _Player="@AssaultPlayer", _CreatePoint=seat, _ParentPlayer=t)
    return t


# ---- the desert ----

def tile(rng, index, z):
    """One stretch of the line: sand, ballast, rails and sleepers, poles on the left, dunes,
    rocks and far mesas. Drawn only: the jeeps' floor is the flat strip below."""
    t = empty(f"Tile {index}", (0, 0, z))
    t.add(box("Sand", (0, -0.1, 0), (520, 0.2, TILE), SAND, False))
    t.add(box("Ballast", (0, 0.08, 0), (3.6, 0.16, TILE), BALLAST, False))
    for side in (-1, 1):
        t.add(box(f"Rail {side:+d}", (side * 0.72, 0.3, 0), (0.08, 0.14, TILE), RAIL, False))
        # Wheel ruts in the sand beside the line, where the jeeps run.
        t.add(box(f"Ruts {side:+d}", (side * 9.0 + 0.9, 0.005, 0), (2.6, 0.01, TILE), shade(SAND, 0.9), False))
    for s in range(int(TILE / 3.0)):
        t.add(box(f"Sleeper {s + 1}", (0, 0.2, -TILE / 2 + 1.5 + s * 3.0), (2.6, 0.1, 0.25), SLEEPER, False))
    for p in range(3):
        pz = -TILE / 2 + 20 + p * 40
        t.add(Instance("PowerPole", name=f"Pole {p + 1}", pos=(-6.0, 0, r3(pz))))
    t.add(box("Wire", (-6.0, 6.95, 0), (0.03, 0.03, TILE), LOCO_DARK, False))
    for d in range(9):
        side = -1 if d % 2 else 1
        x = side * rng.range(30, 110)
        dz = rng.range(-TILE / 2, TILE / 2)
        w, h, length = rng.range(14, 34), rng.range(2.5, 7.0), rng.range(20, 50)
        t.add(shape(f"Dune {d + 1}", "Sphere", (r3(x), 0, r3(dz)), (w, h, length), shade(DUNE, rng.range(0.92, 1.04)),
                    False, rot=(0, rng.range(-30, 30), 0)))
    for k in range(10):
        side = -1 if k % 2 else 1
        x = side * rng.range(5.0, 60.0)
        if abs(x) < 16.0 and side > 0:
            x += 10.0  # the jeeps' lane beside the line stays open
        size = rng.range(0.4, 1.6)
        t.add(box(f"Rock {k + 1}", (r3(x), size * 0.3, r3(rng.range(-TILE / 2, TILE / 2))),
                  (size * 1.4, size, size * 1.1), shade(ROCK, rng.range(0.85, 1.1)), False,
                  rot=(rng.range(-15, 15), rng.range(0, 90), rng.range(-10, 10))))
    for m in range(2):
        side = 1 if m == 0 else -1
        x = side * rng.range(170, 220)
        t.add(box(f"Mesa {m + 1}", (r3(x), 9, r3(rng.range(-40, 40))), (rng.range(40, 80), 18, rng.range(30, 70)),
                  shade(MESA, rng.range(0.9, 1.05)), False, rot=(0, rng.range(0, 40), 0)))
    return t


def desert(train_obj):
    rng = Rng(SEED)
    tiles = Obj("Desert Tiles")
    tiles.comp("TileLoop", follow=train_obj, tileLength=TILE, behind=TILE * 1.5)
    for i in range(TILES):
        tiles.add(tile(rng, i + 1, -TILE * 1.5 + i * TILE))
    return tiles


def floor():
    """The jeeps' floor: one flat strip along the whole run, beside and under the line."""
    f = Obj("Desert Floor")
    f.comp("NavMeshSurface", agentRadius=1.0, agentHeight=2.0, agentMaxClimb=0.4, cellSize=0.5, tileSize=64,
           onlyChildren=True)
    length = FLOOR_TO - FLOOR_FROM
    strip = f.add(empty("Strip", (12.0, -0.25, (FLOOR_FROM + FLOOR_TO) / 2)))
    strip.comp("BoxCollider", size=[44.0, 0.5, length])
    return f


def world(spots):
    """The scene's own objects before the layouts and managers. The layouts ride on the train,
    so `spots` (in the train's frame) shape nothing here."""
    del spots
    camera = empty("Main Camera", (14, 3.2, -14), (6, -40, 0))
    camera.tag = "MainCamera"
    camera.comp("Camera", fieldOfView=55, farClipPlane=420)
    sun = empty("Sun", (0, 40, 0), (50, -60, 0))
    sun.comp("Light", type="Directional", color=[1, 0.92, 0.78, 1], intensity=1.05, shadows=True, shadowDistance=80)
    env = Obj("Environment")
    # The sand haze: fog in the horizon's colour from 40 m, the far tiles and mesas melting into it.
    env.comp("SceneEnvironment", ambientColor=[0.44, 0.43, 0.5, 1], fog=True, fogColor=HAZE,
             fogStartDistance=40, fogEndDistance=280, sky=True, skyTopColor=SKY_TOP, skyHorizonColor=HAZE)
    t = train()
    return [camera, sun, env, floor(), desert(t), t]
