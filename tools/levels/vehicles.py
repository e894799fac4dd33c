# The road vehicles as templates (content/templates/): the truck, the jeep and the jeep with a
# gunner standing in its back, and the explosion they leave. Each vehicle drives on the
# navigation mesh (its agent), takes the rocket's blast through its own collider tagged
# "vehicle", throws its wheels off when it blows up and carries its engine's loop.
#
# A vehicle's frame: origin on the road under its middle, +Z forward, +Y up.
import math

from pieces import DARK_WOOD, GENERATOR, WINDOW, box, r3, rgba, shade, shape, v3
from scenekit import Obj, Ref, write_template

# Military paint: olive trucks, khaki jeeps, black tyres.
OLIVE = (0.34, 0.38, 0.26, 1.0)
KHAKI = (0.55, 0.50, 0.36, 1.0)
CANVAS = (0.50, 0.46, 0.33, 1.0)
TYRE = (0.09, 0.09, 0.09, 1.0)
HUB = (0.30, 0.31, 0.30, 1.0)
STEEL = (0.26, 0.27, 0.28, 1.0)
LAMP = (1.0, 0.93, 0.70, 1.0)
SOLDIER_SKIN = (0.72, 0.55, 0.42, 1.0)

ENEMY_LAYER = 9
VEHICLE_LAYER = 14

# The engine's loop: the sound files come with their generator (tools/sounds); until the loop is
# there the source stays silent (a source without a clip plays nothing).
ENGINE_CLIP = "sounds/engine.ogg"
EXPLOSION_CLIP = "sounds/explosion.ogg"


def _wheel(name, at, radius, width):
    """A wheel: the turning object sits on the axle, so turning it about its x axis rolls it;
    its body is kinematic until the explosion throws it off."""
    w = Obj(name, pos=v3(at), layer=VEHICLE_LAYER)
    w.comp("Rigidbody", isKinematic=True, useGravity=True, mass=0.5)
    w.comp("SphereCollider", radius=r3(radius))
    w.add(shape("Tyre", "Cylinder", (0, 0, 0), (radius * 2, width / 2, radius * 2), TYRE, False, rot=(0, 0, 90)))
    w.add(shape("Hub", "Cylinder", (0, 0, 0), (radius * 1.0, width / 2 + 0.02, radius * 1.0), HUB, False, rot=(0, 0, 90)))
    # A spoke across the hub shows the wheel turning.
    w.add(box("Spoke", (0, 0, 0), (width + 0.05, radius * 0.9, 0.08), STEEL, False))
    return w


def _lamp(name, at):
    o = Obj(name, pos=v3(at), scale=(0.22, 0.16, 0.05))
    o.comp("MeshRenderer", mesh="Box", castShadows=False, material={"color": rgba(LAMP), "unlit": True})
    return o


def _vehicle_root(name, size, center, speed, radius, wheels, comment):
    """The parts every vehicle shares: its collider tagged "vehicle" on its own object (the
    rocket's blast finds it there), a kinematic body that follows the agent, the agent, the
    engine's loop and the driver component with its wheels and explosion."""
    root = Obj(name, tag="vehicle", layer=VEHICLE_LAYER, comment=comment)
    root.comp("Rigidbody", isKinematic=True, useGravity=False, mass=1500.0)
    root.comp("BoxCollider", center=v3(center), size=v3(size))
    root.comp("NavMeshAgent", speed=speed, acceleration=6.0, angularSpeed=90.0, stoppingDistance=0.5,
              radius=radius, height=r3(size[1]), autoBraking=True)
    fields = {"volume": 0.35, "loop": True, "playOnAwake": True}
    if ENGINE_CLIP:
        fields["clip"] = ENGINE_CLIP
    root.comp("AudioSource", **fields)
    root.comp("JeepMovement_Script", MfSpeed=speed, Tyre=[Ref(w) for w in wheels], wheelRadius=0.45,
              Explosionprfb=Ref(template="VehicleExplosion"))
    return root


def truck():
    wheels = [_wheel(f"Wheel {i + 1}", (x, 0.5, z), 0.5, 0.34)
              for i, (x, z) in enumerate([(-1.05, 2.1), (1.05, 2.1), (-1.05, -1.2), (1.05, -1.2),
                                          (-1.05, -2.35), (1.05, -2.35)])]
    root = _vehicle_root("Truck", (2.5, 2.9, 6.8), (0, 1.5, 0), 5.5, 1.4, wheels,
                         "An army truck (spawn type 8): no gunner, bullets do nothing to it; only a rocket's "
                         "blast destroys it.")
    body = root.add(Obj("Body"))
    body.add(box("Chassis", (0, 0.85, 0), (2.1, 0.35, 6.6), STEEL, False))
    body.add(box("Cab", (0, 1.75, 2.25), (2.3, 1.5, 1.9), OLIVE, False))
    body.add(box("Bonnet", (0, 1.35, 3.05), (2.2, 0.7, 0.5), shade(OLIVE, 0.95), False))
    body.add(box("Windscreen", (0, 2.1, 3.21), (2.0, 0.6, 0.04), WINDOW, False))
    body.add(box("Side Window L", (-1.16, 2.1, 2.35), (0.04, 0.55, 0.9), WINDOW, False))
    body.add(box("Side Window R", (1.16, 2.1, 2.35), (0.04, 0.55, 0.9), WINDOW, False))
    body.add(box("Grille", (0, 1.2, 3.31), (1.6, 0.45, 0.04), shade(STEEL, 0.6), False))
    body.add(box("Bumper", (0, 0.8, 3.4), (2.4, 0.22, 0.2), STEEL, False))
    body.add(_lamp("Lamp L", (-0.85, 1.3, 3.33)))
    body.add(_lamp("Lamp R", (0.85, 1.3, 3.33)))
    body.add(box("Bed", (0, 1.15, -1.1), (2.4, 0.25, 4.2), shade(OLIVE, 0.9), False))
    body.add(box("Bed Side L", (-1.15, 1.55, -1.1), (0.1, 0.6, 4.2), shade(OLIVE, 0.85), False))
    body.add(box("Bed Side R", (1.15, 1.55, -1.1), (0.1, 0.6, 4.2), shade(OLIVE, 0.85), False))
    body.add(box("Tailgate", (0, 1.55, -3.15), (2.4, 0.6, 0.1), shade(OLIVE, 0.85), False))
    # The canvas cover over the bed, on three hoops.
    body.add(box("Canvas", (0, 2.45, -1.1), (2.36, 1.2, 4.1), CANVAS, False))
    body.add(box("Canvas Top", (0, 3.08, -1.1), (2.0, 0.12, 4.1), shade(CANVAS, 1.05), False))
    for i, z in enumerate((-3.0, -1.1, 0.8)):
        body.add(box(f"Hoop {i + 1}", (0, 2.45, z), (2.42, 1.25, 0.08), shade(CANVAS, 0.8), False))
    body.add(box("Exhaust", (1.2, 2.3, 1.4), (0.1, 1.4, 0.1), STEEL, False))
    body.add(box("Fuel Tank", (-1.1, 0.75, 0.4), (0.35, 0.4, 1.0), shade(OLIVE, 0.7), False))
    for w in wheels:
        root.add(w)
    return root


def _jeep_body(root):
    body = root.add(Obj("Body"))
    body.add(box("Chassis", (0, 0.55, 0), (1.7, 0.3, 4.0), STEEL, False))
    body.add(box("Tub", (0, 0.95, -0.35), (1.85, 0.6, 2.9), KHAKI, False))
    body.add(box("Bonnet", (0, 0.95, 1.45), (1.8, 0.5, 1.3), shade(KHAKI, 0.96), False))
    body.add(box("Grille", (0, 0.85, 2.12), (1.3, 0.45, 0.04), shade(STEEL, 0.6), False))
    body.add(box("Bumper", (0, 0.55, 2.2), (1.95, 0.16, 0.16), STEEL, False))
    body.add(_lamp("Lamp L", (-0.55, 0.95, 2.13)))
    body.add(_lamp("Lamp R", (0.55, 0.95, 2.13)))
    body.add(box("Windscreen Frame", (0, 1.5, 0.78), (1.8, 0.6, 0.06), shade(STEEL, 0.8), False, rot=(-12, 0, 0)))
    body.add(box("Windscreen", (0, 1.5, 0.76), (1.62, 0.46, 0.03), WINDOW, False, rot=(-12, 0, 0)))
    body.add(box("Seat L", (-0.45, 1.35, 0.05), (0.55, 0.2, 0.55), DARK_WOOD, False))
    body.add(box("Seat R", (0.45, 1.35, 0.05), (0.55, 0.2, 0.55), DARK_WOOD, False))
    # The roll bar the gunner steadies himself against.
    body.add(box("Roll Bar L", (-0.85, 1.75, -0.55), (0.07, 1.0, 0.07), STEEL, False))
    body.add(box("Roll Bar R", (0.85, 1.75, -0.55), (0.07, 1.0, 0.07), STEEL, False))
    body.add(box("Roll Bar Top", (0, 2.25, -0.55), (1.77, 0.07, 0.07), STEEL, False))
    body.add(box("Spare Wheel", (0, 1.05, -1.86), (0.75, 0.75, 0.22), TYRE, False))
    body.add(box("Jerrycan", (0.7, 1.0, -1.86), (0.2, 0.45, 0.3), shade(OLIVE, 0.9), False))
    body.add(box("Aerial", (-0.85, 2.1, -1.6), (0.03, 1.8, 0.03), STEEL, False))
    return body


def _jeep_wheels():
    return [_wheel(f"Wheel {i + 1}", (x, 0.45, z), 0.45, 0.3)
            for i, (x, z) in enumerate([(-0.92, 1.35), (0.92, 1.35), (-0.92, -1.25), (0.92, -1.25)])]


def jeep():
    wheels = _jeep_wheels()
    root = _vehicle_root("Jeep", (2.0, 1.6, 4.4), (0, 0.85, 0), 7.0, 1.1, wheels,
                         "An army jeep (spawn type 11): no gunner, bullets do nothing to it; only a rocket's "
                         "blast destroys it.")
    _jeep_body(root)
    for w in wheels:
        root.add(w)
    return root


def _life_bar(height):
    """The gunner's life bar with its level number, as the soldier has it."""
    bar = Obj("LifeBar", pos=(0, height, 0), layer=5)
    bar.comp("Canvas", renderMode=1, worldScale=0.01)
    bar.comp("RectTransform", sizeDelta=[90.0, 10.0])
    bar.comp("Ai_HealthBarScaling")
    back = bar.add(Obj("Back", layer=5))
    back.comp("RectTransform", sizeDelta=[90.0, 10.0])
    back.comp("Image", color=[0.08, 0.08, 0.08, 0.75])
    fill = bar.add(Obj("Fill", layer=5))
    fill.comp("RectTransform", sizeDelta=[86.0, 6.0])
    fill.comp("Image", color=[0.86, 0.16, 0.12, 1.0], imageType=2, fillMethod=0, fillOrigin=0, fillAmount=1.0)
    level = bar.add(Obj("Level", pos=(-56.0, 0.0, 0.0), layer=5))
    level.comp("RectTransform", sizeDelta=[20.0, 16.0])
    level.comp("Text", text="1", fontSize=14, color=[1.0, 0.92, 0.55, 1.0])
    return bar


def gunner():
    """The gunner standing in the jeep's back: his body collider carries "JeepSoldier" and his
    head's "JeepAIHead", so the player's rounds reach him as the jeep's first child. His name
    holds "AI_JeepArmy": that is how the jeep knows him."""
    g = Obj("AI_JeepArmy", pos=(0, 0.8, -0.95), tag="JeepSoldier", layer=ENEMY_LAYER)
    g.comp("Animator", controller="animators/jeep_gunner.json")
    g.comp("Figure", gun="AssaultRifle", headGear="Helmet", vest=True, skinColor=rgba(SOLDIER_SKIN),
           shirtColor=[0.46, 0.42, 0.3, 1.0], trousersColor=[0.27, 0.26, 0.22, 1.0],
           bootsColor=[0.12, 0.1, 0.09, 1.0], gearColor=[0.22, 0.24, 0.18, 1.0])
    g.comp("IKHandler", lookIKweight=0.8, bodyIKweight=0.2, headIKWeight=0.6, clampIkweight=0.5)
    g.comp("AudioSource", clip="sounds/enemy_shot.ogg", volume=0.7, playOnAwake=False)
    # The body ends below the head: a capsule up to the crown would take every round meant for
    # the head, as a soldier's does not.
    g.comp("CapsuleCollider", center=[0.0, 0.74, 0.0], radius=0.3, height=1.48, direction=1)
    g.comp("AI_JeepArmy", obj_Bullet=Ref(template="AI_Bullet"), obj_MuzzleFlash=Ref(template="AI_MuzzleFlash"),
           BulletPosition="./Muzzle", ImLifeBar="./LifeBar/Fill", txt_AILevel="./LifeBar/Level",
           LifeBar_Canvas="./LifeBar", _mAiState="Cover", PlayerShootingDistance=70.0)
    head = g.add(Obj("Head", pos=(0, 1.64, 0), tag="JeepAIHead", layer=ENEMY_LAYER))
    head.comp("SphereCollider", radius=0.15)
    g.add(Obj("Muzzle", pos=(0.16, 1.36, 0.78)))
    g.add(_life_bar(2.1))
    return g


def jeep_with_gunner():
    wheels = _jeep_wheels()
    root = _vehicle_root("JeepWithGunner", (2.0, 1.6, 4.4), (0, 0.85, 0), 6.5, 1.1, wheels,
                         "An army jeep with a gunner in its back (spawn types 12 and 13): the gunner, its first "
                         "child, fires once the player is in range; his death or a rocket's blast destroys "
                         "the jeep.")
    root.add(gunner())  # the first child: the factory and the jeep look for him there
    _jeep_body(root)
    for w in wheels:
        root.add(w)
    return root


def train_jeep():
    """The jeep that chases the train (spawn type 13): the jeep with its gunner, faster than the
    train so it can come up alongside, and its gunner firing from further out, over the sand."""
    wheels = _jeep_wheels()
    root = _vehicle_root("TrainJeep", (2.0, 1.6, 4.4), (0, 0.85, 0), TRAIN_JEEP_SPEED, 1.1, wheels,
                         "An army jeep with a gunner in its back that comes off the train's spawn point and "
                         "keeps pace with the train at its target point; the gunner's death or a rocket's "
                         "blast destroys it.")
    root.add(gunner())
    _jeep_body(root)
    for w in wheels:
        root.add(w)
    return root


# Well above the train's 8 m/s: a jeep made far behind closes in within a few seconds.
TRAIN_JEEP_SPEED = 14.0


def explosion():
    """What a vehicle leaves when it blows up: the fireball, the burning wreck's fire and smoke,
    the flash and the bang. The vehicle removes it with the wreck."""
    root = Obj("VehicleExplosion", comment="Made at a destroyed vehicle and removed with its wreck two seconds later.")
    # Larger than the preset's: a wreck is read from 60 m away, where the launcher meets it.
    root.comp("ParticleSystem", preset="Explosion", playOnAwake=True, startSize=[2.0, 4.2], startSpeed=[5.0, 12.0],
              maxParticles=160)
    root.comp("AudioSource", clip=EXPLOSION_CLIP, volume=1.0, playOnAwake=True)
    fire = root.add(Obj("Fire", pos=(0, -0.3, 0), rot=(-90, 0, 0)))
    fire.comp("ParticleSystem", preset="Fire", playOnAwake=True, shapeRadius=1.2, shapeAngle=14.0,
              startSize=[1.6, 2.8], startSpeed=[1.8, 3.6], startLifetime=[0.7, 1.3], rateOverTime=110.0,
              sizeOverLifetime=0.35, maxParticles=240)
    smoke = root.add(Obj("Smoke", pos=(0, 0.8, 0), rot=(-90, 0, 0)))
    smoke.comp("ParticleSystem", preset="Smoke", playOnAwake=True, shapeRadius=1.0, shapeAngle=14.0,
               startSize=[2.4, 3.8], startSpeed=[2.4, 4.0], startLifetime=[2.0, 3.0], rateOverTime=40.0,
               sizeOverLifetime=2.2, maxParticles=160, startColorMin=[0.08, 0.07, 0.06, 0.85],
               startColorMax=[0.16, 0.14, 0.12, 0.92])
    flash = root.add(Obj("Flash", pos=(0, 1.0, 0)))
    flash.comp("Light", type="Point", color=[1.0, 0.62, 0.28, 1.0], intensity=5.0, range=14.0)
    flash.comp("ExplosionLight", peakIntensity=5.0, seconds=0.7)
    return root


TEMPLATES = {
    "Truck": (truck, "An army truck for the rocket missions, made by tools/levels/vehicles.py."),
    "Jeep": (jeep, "An army jeep, made by tools/levels/vehicles.py."),
    "JeepWithGunner": (jeep_with_gunner, "An army jeep with its gunner, made by tools/levels/vehicles.py."),
    "TrainJeep": (train_jeep, "The train-chasing jeep with its gunner, made by tools/levels/vehicles.py."),
    "VehicleExplosion": (explosion, "A destroyed vehicle's explosion, made by tools/levels/vehicles.py."),
}


def write_vehicle_templates():
    written = []
    for name, (make, note) in TEMPLATES.items():
        written.append(write_template(f"templates/{name}.json", make(), generator=GENERATOR, comment=note))
    return written
