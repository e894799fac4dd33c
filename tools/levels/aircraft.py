# The enemy aircraft as templates, low-poly like the rest of the slum: the helicopter with its
# door gunner (spawn type 7), the boss helicopter with its four destructible guns (type 6), the
# drone (type 3), and the effects of their falls. Written by make_levels.py next to the pieces,
# because the managers name them:
#
#   content/templates/AI_Helicopter.json       ChopperScript, the gunner its first child
#   content/templates/AI_HelicopterBoss.json   testFlight with four "ChopperGun" guns
#   content/templates/AI_Drone.json            DroneScript, pieces with bodies of their own
#   content/templates/AI_Explosion.json        a blast: fireball, smoke, explosion.ogg
#   content/templates/AI_ExplosionHeavy.json   a helicopter's: bigger, burning, explosion_heavy.ogg
#   content/templates/AI_GunSparks.json        a boss helicopter's gun breaking
#
# Local axes as everywhere in the game: +Z is the nose, +Y up, +X the right-hand side. The
# helicopter's door and its gunner are on the right: a layout flies it in so that the player is
# on its right when it arrives (from the player's left to his right, seen from the player).
from pieces import GENERATOR, r3, rgba, v3
from scenekit import Obj, write_template

# ---- palette: the enemy's olive and khaki (content/README.md), gunmetal, glass ----
OLIVE = (0.33, 0.37, 0.24, 1.0)
OLIVE_DARK = (0.25, 0.28, 0.19, 1.0)
KHAKI = (0.58, 0.52, 0.37, 1.0)
GUNSHIP = (0.30, 0.32, 0.30, 1.0)
GUNSHIP_DARK = (0.20, 0.22, 0.21, 1.0)
BOSS_RED = (0.62, 0.20, 0.14, 1.0)
METAL = (0.16, 0.16, 0.17, 1.0)
GLASS = (0.16, 0.26, 0.30, 1.0)
DRONE_BODY = (0.22, 0.23, 0.25, 1.0)
DRONE_ARM = (0.12, 0.12, 0.13, 1.0)
WARNING = (1.0, 0.45, 0.08, 1.0)
BLUR = (0.18, 0.18, 0.19, 0.22)

ENEMY_LAYER = 9
UI_LAYER = 5
FX_LAYER = 1


def part(name, mesh, at, size, colour, rot=None, solid=False, material=None):
    """A drawn primitive of an aircraft; `solid` gives it a collider of its own extent."""
    o = Obj(name, pos=v3(at), rot=v3(rot) if rot is not None else None, scale=v3(size), layer=ENEMY_LAYER)
    mat = {"color": rgba(colour)}
    if material:
        mat.update(material)
    o.comp("MeshRenderer", mesh=mesh, material=mat)
    if solid:
        o.comp("BoxCollider")
    return o


def group(name, at=(0, 0, 0), rot=None, tag=None):
    return Obj(name, pos=v3(at), rot=v3(rot) if rot is not None else None, layer=ENEMY_LAYER, tag=tag)


def blur_disc(name, at, diameter, rot=None):
    """A spinning rotor read as one soft disc: blades alone flicker at any frame rate."""
    return part(name, "Cylinder", at, (diameter, 0.005, diameter), BLUR, rot=rot,
                material={"transparent": True, "doubleSided": True, "unlit": True})


def life_bar(at, width=90, level=False):
    """The world-space life bar the soldiers have, with the level label when asked."""
    bar = Obj("LifeBar", pos=v3(at), layer=UI_LAYER)
    bar.comp("Canvas", renderMode=1, worldScale=0.01)
    bar.comp("RectTransform", sizeDelta=[width, 10])
    bar.comp("Ai_HealthBarScaling")
    bar.add(Obj("Back", layer=UI_LAYER).comp("RectTransform", sizeDelta=[width, 10])
            .comp("Image", color=[0.08, 0.08, 0.08, 0.75]))
    bar.add(Obj("Fill", layer=UI_LAYER).comp("RectTransform", sizeDelta=[width - 4, 6])
            .comp("Image", color=[0.86, 0.16, 0.12, 1.0], imageType=2, fillMethod=0, fillOrigin=0, fillAmount=1.0))
    if level:
        bar.add(Obj("Level", pos=(-(width / 2 + 11), 0, 0), layer=UI_LAYER)
                .comp("RectTransform", sizeDelta=[20, 16])
                .comp("Text", text="1", fontSize=14, color=[1.0, 0.92, 0.55, 1.0]))
    return bar


def fire(name, at, smoke=True):
    """Flames (and smoke above them) that wait for the fall: played by the aircraft's death."""
    f = Obj(name, pos=v3(at), rot=(-90, 0, 0), layer=FX_LAYER)
    f.comp("ParticleSystem", preset="Fire", playOnAwake=False)
    if smoke:
        f.add(Obj("Smoke", pos=(0, 0, 0.6), layer=FX_LAYER).comp("ParticleSystem", preset="Smoke", playOnAwake=False))
    return f


def curve(*keys):
    """Keys as (time, value) with flat tangents: a smooth rise and fall."""
    return {"keys": [{"time": t, "value": v} for t, v in keys]}


# ---- the helicopter (type 7) ----

def gunner():
    """The door gunner: a khaki soldier kneeling in the right door, standing to fire. His
    colliders carry "ChoperSoldier": the player's rounds reach him through the root's first child."""
    g = group("Gunner", at=(0.45, -0.78, 0.25), rot=(0, 90, 0), tag="ChoperSoldier")
    g.comp("CapsuleCollider", center=[0, 0.85, 0], radius=0.32, height=1.7, direction=1)
    g.comp("Animator", controller="animators/chopper_gunner.json")
    g.comp("Figure", gun="AssaultRifle", headGear="Helmet", vest=True, skinColor=[0.72, 0.55, 0.42, 1],
           shirtColor=[0.46, 0.42, 0.3, 1], trousersColor=[0.27, 0.26, 0.22, 1], bootsColor=[0.12, 0.1, 0.09, 1],
           gearColor=[0.22, 0.24, 0.18, 1])
    g.comp("IKHandler", lookIKweight=0.8, bodyIKweight=0.2, headIKWeight=0.6, clampIkweight=0.5)
    g.comp("AudioSource", clip="sounds/enemy_shot.ogg", volume=0.6, playOnAwake=False)
    # Medium: 60 life, every fifth firing event, a spread of 0.2 m; his own life starts full.
    g.comp("AI_ChopperScripts", _mAiLevelState="Medium", mfCurrrentLife=60, pmfBulletSpeed=10,
           mfGunAccuracy=0.2, obj_Bullet="@AI_Bullet", obj_MuzzleFlash="@AI_MuzzleFlash",
           BulletPosition="./Muzzle", ImLifeBar="./LifeBar/Fill", LifeBar_Canvas="./LifeBar")
    g.add(Obj("Muzzle", pos=(0.16, 1.36, 0.85), layer=ENEMY_LAYER))
    g.add(life_bar((0, 2.35, 0)))
    return g


def helicopter():
    h = Obj("AI_Helicopter", layer=ENEMY_LAYER,
            comment="Helicopter (spawn type 7). Flies from its create point to its hover point along the straight "
                    "line bent by MyPathCurve, opens its right door and hovers while the gunner (its first child) "
                    "fires; it falls when the gunner dies or a rocket reaches the crew. Fly it in with the player "
                    "on its right.")
    h.comp("Rigidbody", isKinematic=True, useGravity=False, mass=2000)
    h.add(gunner())

    # Pieces the fall throws apart: the tail, the cabin (which carries the explosion), the
    # rotor and the skids. Their colliders are untagged: rounds on the hull do nothing.
    tail = h.add(group("Tail"))
    tail.add(part("Boom", "Box", (0, 0.55, -3.9), (0.55, 0.6, 4.6), OLIVE, solid=True))
    tail.add(part("Fin", "Box", (0, 1.25, -6.1), (0.12, 1.5, 1.0), OLIVE_DARK, rot=(-14, 0, 0), solid=True))
    tail.add(part("Stabiliser", "Box", (0, 0.6, -5.6), (2.0, 0.08, 0.55), OLIVE_DARK))
    tail.add(part("Star", "Box", (0.29, 0.6, -3.0), (0.01, 0.35, 0.35), KHAKI, rot=(0, 0, 0)))
    tail_rotor = tail.add(group("Tail Rotor", at=(0.25, 1.4, -6.25)))
    tail_rotor.add(blur_disc("Blur", (0, 0, 0), 1.6, rot=(0, 0, 90)))
    tail_rotor.add(part("Blade A", "Box", (0, 0, 0), (0.04, 1.6, 0.14), METAL))
    tail_rotor.add(part("Blade B", "Box", (0, 0, 0), (0.04, 0.14, 1.6), METAL))

    cabin = h.add(group("Cabin"))
    cabin.add(part("Floor", "Box", (0, -0.95, 0.3), (2.2, 0.16, 4.4), OLIVE_DARK, solid=True))
    cabin.add(part("Roof", "Box", (0, 1.05, 0.1), (2.1, 0.16, 4.0), OLIVE, solid=True))
    cabin.add(part("Left Wall", "Box", (-1.05, 0.05, 0.3), (0.1, 1.9, 4.4), OLIVE, solid=True))
    # The right wall stands before and behind the door's opening (z -0.6 to 1.2).
    cabin.add(part("Right Wall Front", "Box", (1.05, 0.05, 1.85), (0.1, 1.9, 1.3), OLIVE, solid=True))
    cabin.add(part("Right Wall Rear", "Box", (1.05, 0.05, -1.3), (0.1, 1.9, 1.4), OLIVE, solid=True))
    cabin.add(part("Rear Wall", "Box", (0, 0.05, -1.95), (2.1, 1.9, 0.1), OLIVE, solid=True))
    # A bubble canopy over a blunt nose: the silhouette a helicopter is known by.
    cabin.add(part("Canopy", "Sphere", (0, 0.15, 2.35), (2.0, 1.9, 2.3), GLASS, solid=True))
    cabin.add(part("Nose", "Box", (0, -0.6, 2.9), (1.7, 0.6, 1.3), OLIVE, rot=(-10, 0, 0), solid=True))
    cabin.add(part("Canopy Frame", "Box", (0, 0.15, 3.1), (0.08, 1.5, 0.9), OLIVE_DARK, rot=(-30, 0, 0)))
    cabin.add(part("Engine", "Box", (0, 1.4, -0.5), (1.2, 0.6, 2.2), OLIVE_DARK))
    cabin.add(part("Exhaust", "Cylinder", (0.45, 1.45, -1.7), (0.3, 0.2, 0.3), METAL, rot=(90, 0, 0)))
    cabin.add(part("Door Frame", "Box", (1.08, 0.05, 0.3), (0.04, 0.08, 1.8), METAL))
    cabin.add(part("Bench", "Box", (-0.55, -0.6, 0.1), (0.6, 0.5, 2.0), KHAKI))

    rotor = h.add(group("Main Rotor", at=(0, 1.8, 0.1)))
    rotor.comp("AudioSource", clip="sounds/rotor.ogg", volume=0.35, loop=True, playOnAwake=True)
    rotor.add(part("Mast", "Cylinder", (0, -0.1, 0), (0.18, 0.15, 0.18), METAL))
    rotor.add(part("Hub", "Cylinder", (0, 0.05, 0), (0.4, 0.06, 0.4), METAL))
    rotor.add(blur_disc("Blur", (0, 0.06, 0), 9.5))
    rotor.add(part("Blade A", "Box", (0, 0.08, 0), (9.2, 0.04, 0.32), METAL))
    rotor.add(part("Blade B", "Box", (0, 0.08, 0), (0.32, 0.04, 9.2), METAL))

    skids = h.add(group("Skids"))
    for side, x in (("Left", -0.95), ("Right", 0.95)):
        skids.add(part(f"{side} Skid", "Box", (x, -1.6, 0.3), (0.12, 0.1, 4.2), METAL, solid=True))
        for z in (-0.8, 1.4):
            skids.add(part(f"{side} Strut {z}", "Box", (x * 0.9, -1.3, z), (0.08, 0.6, 0.08), METAL))

    # The door: a collider of its own in front of the gunner until it slides 2 m towards the nose.
    h.add(part("Door", "Box", (1.13, 0.05, 0.3), (0.06, 1.8, 1.8), OLIVE_DARK, solid=True))
    h.add(fire("Fire", (0, 1.2, -0.9)))
    h.comp("ChopperScript", mfSpeedVal=0.12, Delay=1.0, mfDelayForShoot=1.0,
           MyPathCurve=[curve((0, 0), (0.45, 9), (1, 0))],
           _goDoor="./Door", mpart_onFire="./Fire", _goBlade="./Main Rotor", _goBladeRev="./Tail/Tail Rotor",
           ChopperParts=["./Tail", "./Cabin", "./Main Rotor", "./Skids"], obj_Explosion="@AI_ExplosionHeavy")
    return h


# ---- the boss helicopter (type 6) ----

def boss_gun(name, at):
    """A gun pod under a stub wing: shot off on its own, each takes a share of the life."""
    g = group(name, at=at, tag="ChopperGun")
    g.comp("BoxCollider", size=[0.45, 0.45, 1.3])
    g.comp("AI_GunScripts", mbRobot=False, _goParticle="@AI_GunSparks", _goExlp="@AI_Explosion")
    g.add(part("Pod", "Cylinder", (0, 0, 0), (0.38, 0.55, 0.38), GUNSHIP_DARK, rot=(90, 0, 0)))
    g.add(part("Barrel", "Cylinder", (0, 0, 0.85), (0.1, 0.35, 0.1), METAL, rot=(90, 0, 0)))
    g.add(part("Band", "Cylinder", (0, 0, -0.3), (0.42, 0.06, 0.42), BOSS_RED, rot=(90, 0, 0)))
    return g


def boss_helicopter():
    h = Obj("AI_HelicopterBoss", layer=ENEMY_LAYER,
            comment="Boss helicopter (spawn type 6). Flies the route of its move-to object's children, turns to face "
                    "the player and hovers, firing from its guns all the while; only its four guns can be shot, and "
                    "it falls when the last one breaks.")
    h.comp("Rigidbody", isKinematic=True, useGravity=False, mass=6000)
    h.comp("AudioSource", clip="sounds/rotor.ogg", volume=0.45, loop=True, playOnAwake=True)
    hull = h.add(group("Hull"))
    hull.add(part("Body", "Box", (0, 0, 0.2), (1.9, 1.7, 5.2), GUNSHIP, solid=True))
    hull.add(part("Belly", "Box", (0, -0.8, 0.4), (1.5, 0.4, 4.2), GUNSHIP_DARK, solid=True))
    hull.add(part("Nose", "Box", (0, -0.3, 3.2), (1.3, 1.0, 1.4), GUNSHIP, rot=(14, 0, 0), solid=True))
    hull.add(part("Front Canopy", "Box", (0, 0.55, 2.6), (1.2, 0.7, 1.2), GLASS, rot=(-24, 0, 0)))
    hull.add(part("Rear Canopy", "Box", (0, 0.95, 1.5), (1.2, 0.55, 1.1), GLASS, rot=(-10, 0, 0)))
    hull.add(part("Stripe", "Box", (0, 0.1, -1.2), (1.94, 0.3, 0.5), BOSS_RED))
    hull.add(part("Engines", "Box", (0, 1.15, -0.4), (1.6, 0.7, 2.4), GUNSHIP_DARK))
    hull.add(part("Chin Gun", "Cylinder", (0, -1.1, 3.3), (0.12, 0.45, 0.12), METAL, rot=(90, 0, 0)))
    wings = h.add(group("Wings"))
    wings.add(part("Stub Wing", "Box", (0, -0.3, 0.5), (5.6, 0.14, 1.1), GUNSHIP_DARK, solid=True))
    tail = h.add(group("Tail"))
    tail.add(part("Boom", "Box", (0, 0.5, -4.4), (0.6, 0.6, 5.0), GUNSHIP, solid=True))
    tail.add(part("Fin", "Box", (0, 1.3, -6.7), (0.14, 1.7, 1.1), GUNSHIP_DARK, rot=(-14, 0, 0), solid=True))
    tail.add(part("Fin Stripe", "Box", (0, 1.5, -6.75), (0.16, 0.3, 0.9), BOSS_RED, rot=(-14, 0, 0)))
    tail.add(part("Stabiliser", "Box", (0, 0.55, -6.2), (2.2, 0.1, 0.6), GUNSHIP_DARK))
    tail_rotor = tail.add(group("Tail Rotor", at=(0.3, 1.55, -6.8)))
    tail_rotor.add(blur_disc("Blur", (0, 0, 0), 1.8, rot=(0, 0, 90)))
    tail_rotor.add(part("Blade A", "Box", (0, 0, 0), (0.04, 1.8, 0.15), METAL))
    tail_rotor.add(part("Blade B", "Box", (0, 0, 0), (0.04, 0.15, 1.8), METAL))
    rotor = h.add(group("Main Rotor", at=(0, 2.0, -0.1)))
    rotor.add(part("Mast", "Cylinder", (0, -0.15, 0), (0.2, 0.2, 0.2), METAL))
    rotor.add(part("Hub", "Cylinder", (0, 0.05, 0), (0.5, 0.07, 0.5), METAL))
    rotor.add(blur_disc("Blur", (0, 0.07, 0), 11.0))
    for k, yaw in enumerate((0, 60, 120)):
        rotor.add(part(f"Blade {k + 1}", "Box", (0, 0.09, 0), (10.6, 0.04, 0.36), METAL, rot=(0, yaw, 0)))
    guns = []
    for name, x in (("Gun Left Outer", -2.4), ("Gun Left Inner", -1.5), ("Gun Right Inner", 1.5), ("Gun Right Outer", 2.4)):
        h.add(boss_gun(name, (x, -0.62, 0.7)))
        guns.append("./" + name)
    h.add(fire("Fire", (0, 1.3, -0.6)))
    h.add(life_bar((0, 3.4, 0), width=160))
    h.comp("testFlight", mfmoveSpeed=4, mfDelay=3, mfDelayForShoot=0.08, pmfBulletSpeed=10, mfGunAccuracy=0.3,
           obj_Bullet="@AI_Bullet", obj_MuzzleFlash="@AI_MuzzleFlash", obj_Explosion="@AI_ExplosionHeavy",
           GunPoint=guns, Rotor1="./Main Rotor", Rotor2="./Tail/Tail Rotor",
           ChopperParts=["./Tail", "./Hull", "./Main Rotor", "./Wings"],
           ImLifeBar="./LifeBar/Fill", LifeBar_Canvas="./LifeBar")
    return h


# ---- the drone (type 3) ----

def drone():
    d = Obj("AI_Drone", tag="Drone", layer=ENEMY_LAYER,
            comment="Drone (spawn type 3). Waits its entry's delay, flies a curved path to its move-to point, hovers "
                    "there drifting and banking, and fires paired bullets from its two muzzles while its firing "
                    "window is open. Every collider carries \"Drone\"; a rocket's blast brings it down at once.")
    d.comp("Rigidbody", isKinematic=True, useGravity=True, mass=3)
    d.comp("BoxCollider", size=[0.62, 0.32, 0.74])
    d.comp("AudioSource", clip="sounds/enemy_shot.ogg", volume=0.4, playOnAwake=False)
    body = d.add(group("Body"))
    body.add(part("Shell", "Box", (0, 0, 0), (0.55, 0.22, 0.7), DRONE_BODY))
    body.add(part("Canopy", "Sphere", (0, 0.1, 0.1), (0.42, 0.18, 0.5), shade(DRONE_BODY, 1.25)))
    body.add(part("Battery", "Box", (0, 0.14, -0.22), (0.3, 0.08, 0.2), WARNING))
    body.add(part("Gun Pod", "Box", (0, -0.17, 0.15), (0.42, 0.12, 0.32), METAL))
    body.add(part("Eye", "Sphere", (0, -0.05, 0.36), (0.12, 0.12, 0.08), (1.0, 0.2, 0.1, 1.0), material={"unlit": True}))
    muzzles = []
    for side, x in (("Left", -0.16), ("Right", 0.16)):
        body.add(part(f"{side} Barrel", "Cylinder", (x, -0.17, 0.4), (0.05, 0.12, 0.05), METAL, rot=(90, 0, 0)))
        d.add(Obj(f"Muzzle {side}", pos=(x, -0.17, 0.56), layer=ENEMY_LAYER))
        muzzles.append(f"./Muzzle {side}")
    # Four arms, each a piece with its own body that flies off at the fall; the colliders sit
    # round the motors, clear of the body's, so the pieces do not start inside each other.
    parts = []
    for k, (x, z) in enumerate(((-0.5, 0.5), (0.5, 0.5), (-0.5, -0.5), (0.5, -0.5))):
        arm = d.add(Obj(f"Arm {k + 1}", pos=(x, 0, z), tag="Drone", layer=ENEMY_LAYER))
        arm.comp("Rigidbody", isKinematic=True, useGravity=True, mass=0.3)
        arm.comp("BoxCollider", center=[0, 0.02, 0], size=[0.3, 0.14, 0.3])
        yaw = {(-0.5, 0.5): 45, (0.5, 0.5): -45, (-0.5, -0.5): -45, (0.5, -0.5): 45}[(x, z)]
        arm.add(part("Strut", "Box", (-x * 0.45, 0, -z * 0.45), (0.07, 0.05, 0.6), DRONE_ARM, rot=(0, yaw, 0)))
        arm.add(part("Motor", "Cylinder", (0, 0.02, 0), (0.12, 0.06, 0.12), METAL))
        arm.add(blur_disc("Rotor", (0, 0.1, 0), 0.46))
        arm.add(part("Light", "Sphere", (0, -0.05, 0), (0.05, 0.05, 0.05),
                     (0.2, 1.0, 0.3, 1.0) if z > 0 else (1.0, 0.15, 0.1, 1.0), material={"unlit": True}))
        parts.append(f"./Arm {k + 1}")
    d.add(Obj("Hum", layer=ENEMY_LAYER).comp("AudioSource", clip="sounds/drone_hover.ogg", volume=0.22, loop=True,
                                            playOnAwake=True))
    d.add(fire("Fire", (0, 0.1, 0), smoke=True))
    d.add(life_bar((0, 0.75, 0), width=70, level=True))
    # Curve 0 lifts the path and pushes it away, curve 1 swings it out to the right (it is
    # taken from x): drones come in on a wide arc rather than a straight line.
    # A pair on every eighth tick of an open window and a wide spread: a drone worries the player
    # rather than pins him, since he stands in the open on a roof with several of them about.
    d.comp("DroneScript", DroneRB=".", mfSpeedVal=0.18, Delay=1.5, mfDelayForShoot=0.12, miShootingFreaquency=8,
           pmfBulletSpeed=10, mfGunAccuracy=0.7,
           MyPathCurve=[curve((0, 0), (0.5, 4), (1, 0)), curve((0, 0), (0.5, -6), (1, 0))],
           obj_Bullet="@AI_Bullet", obj_MuzzleFlash="@AI_MuzzleFlash", obj_Explosion="@AI_Explosion",
           GunPoint=muzzles, DroneParts=parts, mpart_droneOnFire="./Fire",
           ImLifeBar="./LifeBar/Fill", txt_AILevel="./LifeBar/Level", LifeBar_Canvas="./LifeBar")
    return d


def shade(c, f):
    return (min(1.0, c[0] * f), min(1.0, c[1] * f), min(1.0, c[2] * f), c[3])


# ---- effects ----

def explosion(name, size, sound, burning):
    e = Obj(name, layer=FX_LAYER)
    e.comp("ParticleSystem", preset="Explosion", startSize=[0.8 * size, 1.8 * size], startSpeed=[3 * size, 8 * size])
    e.comp("AudioSource", clip=sound, volume=0.8, playOnAwake=True)
    e.add(Obj("Smoke", rot=(-90, 0, 0), layer=FX_LAYER)
          .comp("ParticleSystem", preset="Smoke", shapeRadius=r3(0.5 * size), startSize=[r3(0.8 * size), r3(1.6 * size)]))
    if burning:
        e.add(Obj("Flames", rot=(-90, 0, 0), layer=FX_LAYER).comp("ParticleSystem", preset="Fire", startSize=[0.5, 1.0]))
    return e


def gun_sparks():
    s = Obj("AI_GunSparks", layer=FX_LAYER)
    s.comp("ParticleSystem", preset="Sparks")
    s.add(Obj("Smoke", rot=(-90, 0, 0), layer=FX_LAYER).comp("ParticleSystem", preset="Smoke", rateOverTime=6))
    return s


TEMPLATES = {
    "AI_Helicopter": (helicopter, "The helicopter of spawn type 7 with its door gunner."),
    "AI_HelicopterBoss": (boss_helicopter, "The boss helicopter of spawn type 6 and its four guns."),
    "AI_Drone": (drone, "The drone of spawn type 3."),
    "AI_Explosion": (lambda: explosion("AI_Explosion", 1.0, "sounds/explosion.ogg", False),
                     "A blast: a drone's fall, a boss helicopter's gun blown off."),
    "AI_ExplosionHeavy": (lambda: explosion("AI_ExplosionHeavy", 2.2, "sounds/explosion_heavy.ogg", True),
                          "A helicopter blown apart: a bigger fireball that keeps burning."),
    "AI_GunSparks": (gun_sparks, "Sparks and smoke where a boss helicopter's gun broke."),
}


def write_templates():
    written = []
    for name, (make, note) in TEMPLATES.items():
        written.append(write_template(f"templates/{name}.json", make(), generator=GENERATOR, comment=note))
    return written

