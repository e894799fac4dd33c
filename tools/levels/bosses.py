# The ground bosses and the escorted target as templates, low-poly like the rest of the slum:
#
#   content/templates/AI_RobotBoss.json      AI_RobotScript: a two-legged walker, a "RobotGun"
#                                             gun on each arm, its root (the hull) "RobotBody"
#   content/templates/AI_HumanBoss.json      AI_BossScript with IK_BossHandler: a heavy gunner in
#                                             a red beret, his hands on a hip-slung minigun
#   content/templates/AI_EscortedTarget.json BossGuardScript: the officer the escorts guard
#   content/templates/AI_Escort.json         AI_BodyguardScript: one of his four escorts
#
# Written by make_levels.py beside the aircraft, because the managers name them. Local axes as
# everywhere: +Z is the front, +Y up, +X the right-hand side, so the robot's left gun (GunNo 1)
# is on -X.
import math

from aircraft import BOSS_RED, ENEMY_LAYER, GUNSHIP, GUNSHIP_DARK, METAL, fire, group, life_bar, part
from pieces import GENERATOR
from scenekit import Obj, write_template

HAZARD = (0.95, 0.75, 0.15, 1.0)
EYE = (1.0, 0.18, 0.08, 1.0)
KHAKI_SHIRT, KHAKI_TROUSERS, GEAR = (0.58, 0.52, 0.37, 1.0), (0.45, 0.40, 0.29, 1.0), (0.34, 0.37, 0.24, 1.0)
SKIN = (0.72, 0.55, 0.42, 1.0)


def robot_gun(name, side, gun_no):
    """An arm ending in a twin-barrelled gun: its collider carries "RobotGun" and its share of the
    robot's life; shot off, the whole arm goes and the muzzle with it."""
    g = group(name, at=(side * 1.55, 2.9, 0.35), tag="RobotGun")
    g.comp("BoxCollider", center=[0, 0, 0.5], size=[0.7, 0.7, 2.0])
    g.comp("AI_GunScripts", mbRobot=True, GunNo=gun_no, _goGun=".", _goParticle="@AI_GunSparks",
           _goExlp="@AI_Explosion")
    g.add(part("Shoulder", "Sphere", (0, 0.1, -0.2), (0.8, 0.8, 0.8), GUNSHIP_DARK))
    g.add(part("Housing", "Box", (0, 0, 0.4), (0.62, 0.62, 1.3), GUNSHIP))
    g.add(part("Band", "Box", (0, 0, 0.1), (0.66, 0.66, 0.16), BOSS_RED))
    for k, dx in enumerate((-0.14, 0.14)):
        g.add(part(f"Barrel {k}", "Cylinder", (dx, 0, 1.35), (0.14, 0.4, 0.14), METAL, rot=(90, 0, 0)))
    g.add(Obj("Muzzle", pos=(0, 0, 1.8), layer=ENEMY_LAYER))
    return g


def robot_leg(name, side):
    """A leg hung from its hip joint (the object's origin), so the walk swings it from there."""
    leg = group(name, at=(side * 0.8, 2.2, 0))
    leg.comp("BoxCollider", center=[0, -1.1, 0], size=[0.6, 2.2, 0.8])
    leg.add(part("Thigh", "Box", (0, -0.6, 0), (0.55, 1.1, 0.7), GUNSHIP))
    leg.add(part("Knee", "Sphere", (0, -1.15, 0.1), (0.6, 0.6, 0.6), GUNSHIP_DARK))
    leg.add(part("Shin", "Box", (0, -1.65, 0.05), (0.5, 0.9, 0.6), GUNSHIP, rot=(6, 0, 0)))
    leg.add(part("Foot", "Box", (0, -2.1, 0.2), (0.8, 0.2, 1.3), GUNSHIP_DARK))
    leg.add(part("Stripe", "Box", (side * 0.29, -0.6, 0), (0.02, 0.8, 0.2), HAZARD))
    return leg


def robot_boss():
    r = Obj("AI_RobotBoss", tag="RobotBody", layer=ENEMY_LAYER,
            comment="Robot boss (spawn type 4). Walks between random points of its route and fires from both guns "
                    "while it stands at one. Rounds on its hull count only once both guns, which hold a third of "
                    "its life each, are shot off; then it blows apart.")
    r.comp("Rigidbody", isKinematic=True, useGravity=False, mass=8000)
    r.comp("NavMeshAgent", speed=1.6, acceleration=4.0, angularSpeed=90.0, stoppingDistance=0.6, radius=1.3,
           height=4.4)
    r.comp("Animator", controller="animators/robot_boss.json")
    # The hull's collider is the root's, where the robot's script hears "RobortLifeReduce".
    r.comp("BoxCollider", center=[0, 3.1, 0], size=[2.3, 1.9, 1.8])
    hull = r.add(group("Hull"))
    hull.add(part("Pelvis", "Box", (0, 2.25, 0), (1.9, 0.5, 1.2), GUNSHIP_DARK))
    hull.add(part("Chest", "Box", (0, 3.15, 0), (2.3, 1.5, 1.7), GUNSHIP))
    hull.add(part("Chest Plate", "Box", (0, 3.25, 0.87), (1.6, 1.0, 0.08), GUNSHIP_DARK))
    hull.add(part("Chest Band", "Box", (0, 2.55, 0.86), (2.32, 0.2, 0.06), BOSS_RED))
    hull.add(part("Backpack", "Box", (0, 3.3, -1.05), (1.5, 1.2, 0.5), GUNSHIP_DARK))
    for k, dx in enumerate((-0.4, 0.4)):
        hull.add(part(f"Exhaust {k}", "Cylinder", (dx, 4.0, -1.1), (0.22, 0.3, 0.22), METAL))
        hull.add(part(f"Vent {k}", "Box", (dx * 1.6, 3.6, 0.88), (0.42, 0.06, 0.04), HAZARD))
    head = r.add(group("Head"))
    head.add(part("Dome", "Sphere", (0, 4.15, 0.25), (1.1, 0.7, 1.0), GUNSHIP_DARK))
    head.add(part("Visor", "Box", (0, 4.15, 0.7), (0.8, 0.18, 0.12), EYE, material={"unlit": True}))
    head.add(part("Antenna", "Cylinder", (0.4, 4.3, -0.1), (0.04, 0.4, 0.04), METAL))
    r.add(robot_leg("Left Leg", -1))
    r.add(robot_leg("Right Leg", 1))
    r.add(robot_gun("Gun Left", -1, 1))
    r.add(robot_gun("Gun Right", 1, 2))
    # Where a gun was: sparks and flames, shown when it is shot off.
    for name, side in (("Left Damage", -1), ("Right Damage", 1)):
        dmg = r.add(fire(name, (side * 1.4, 3.0, 0.2)))
        dmg.active = False
        dmg.comp("AudioSource", clip="sounds/explosion.ogg", volume=0.5,
                 playOnAwake=True)
    r.add(Obj("Steps", pos=(0, 0.2, 0), layer=ENEMY_LAYER)
          .comp("AudioSource", clip="sounds/robot_step.ogg", volume=0.8, playOnAwake=False))
    r.add(life_bar((0, 5.3, 0), width=180))
    # Level x 10 from the factory; two bullets on every second tick while it stands, and a
    # force of 10 (about 80 m/s for the light enemy round).
    r.comp("AI_RobotScript", pmfBulletSpeed=10, miShootingFreaquency=2, obj_Bullet="@AI_Bullet",
           obj_MuzzleFlash="@AI_MuzzleFlash", _bulletSpark="@AI_MuzzleFlash", obj_Explosion="@AI_ExplosionHeavy",
           GunPoint=["./Gun Left/Muzzle", "./Gun Right/Muzzle"], leftSideEffect="./Left Damage",
           RightSideEffect="./Right Damage", RobotParts=["./Hull", "./Head", "./Left Leg", "./Right Leg"],
           LeftLeg="./Left Leg", RightLeg="./Right Leg",
           stepSound="./Steps", ImLifeBar="./LifeBar/Fill", LifeBar_Canvas="./LifeBar")
    return r


def minigun():
    """The human boss's gun, slung at his hip: six barrels, a drum, a carry handle, the two places
    his hands hold."""
    g = group("Minigun", at=(0.12, 1.0, 0.35))
    g.add(part("Body", "Box", (0, 0, 0.1), (0.26, 0.28, 0.6), METAL))
    g.add(part("Drum", "Cylinder", (0.22, -0.12, -0.05), (0.3, 0.16, 0.3), GUNSHIP_DARK, rot=(0, 0, 90)))
    for k in range(6):
        a = math.radians(k * 60)
        g.add(part(f"Barrel {k}", "Cylinder", (0.07 * math.cos(a), 0.07 * math.sin(a), 0.75), (0.05, 0.32, 0.05),
                   METAL, rot=(90, 0, 0)))
    g.add(part("Handle", "Box", (0, 0.2, 0.15), (0.05, 0.05, 0.35), GUNSHIP_DARK))
    g.add(Obj("Right Hand", pos=(0.05, -0.02, -0.18), layer=ENEMY_LAYER))
    g.add(Obj("Left Hand", pos=(0, 0.22, 0.2), layer=ENEMY_LAYER))
    g.add(Obj("Muzzle", pos=(0, 0, 1.15), layer=ENEMY_LAYER))
    return g


def human_boss():
    b = Obj("AI_HumanBoss", tag="MinigunBoss", layer=ENEMY_LAYER,
            comment="Human boss (spawn type 5). Wanders between random points of its route, walking five to seven "
                    "seconds and then standing for a four-second burst from its minigun; every round on it counts "
                    "(its collider carries \"MinigunBoss\"). Life level x 500 from the factory.")
    b.scale = (1.25, 1.25, 1.25)
    b.comp("Rigidbody", isKinematic=True, useGravity=False)
    b.comp("CapsuleCollider", center=[0, 0.9, 0], radius=0.42, height=1.8, direction=1)
    b.comp("NavMeshAgent", speed=0.65, acceleration=6.0, angularSpeed=240.0, stoppingDistance=0.3, radius=0.5,
           height=2.2)
    b.comp("Animator", controller="animators/human_boss.json")
    b.comp("Figure", gun="None", headGear="Beret", vest=True, skinColor=list(SKIN), shirtColor=[0.30, 0.32, 0.24, 1],
           trousersColor=[0.22, 0.22, 0.19, 1], bootsColor=[0.1, 0.08, 0.07, 1], gearColor=list(BOSS_RED))
    b.comp("IK_BossHandler", LeftHandIK="./Minigun/Left Hand", RightHandIK="./Minigun/Right Hand", mf_weight=1.0,
           lookIKweight=0.7, bodyIKweight=0.2, headIKWeight=0.6)
    b.add(minigun())
    b.add(Obj("Steps", pos=(0, 0.1, 0), layer=ENEMY_LAYER)
          .comp("AudioSource", clip="sounds/boss_step.ogg", volume=0.7, playOnAwake=False))
    b.add(Obj("Gun Sound", pos=(0, 1.0, 0.6), layer=ENEMY_LAYER)
          .comp("AudioSource", clip="sounds/enemy_shot.ogg", volume=0.5, playOnAwake=False))
    b.add(life_bar((0, 2.3, 0), width=140))
    b.comp("AI_BossScript", pmfBulletSpeed=10, mfGunAccuracy=0.6, obj_Bullet="@AI_Bullet",
           obj_MuzzleFlash="@AI_MuzzleFlash", GunPoint=["./Minigun/Muzzle"], stepSound="./Steps",
           ImLifeBar="./LifeBar/Fill", LifeBar_Canvas="./LifeBar")
    return b


def head():
    """The head's own collider, as a soldier's: what a rifle's scope is laid on. A round on it
    counts only from a sniper's rifle, as on the body."""
    h = Obj("Head", pos=(0, 1.64, 0), tag="HeadShot", layer=ENEMY_LAYER)
    h.comp("SphereCollider", radius=0.15)
    return h


def escorted_target():
    t = Obj("AI_EscortedTarget", tag="Boss", layer=ENEMY_LAYER,
            comment="Escorted target (spawn type 9): an officer in a red beret who walks his route while four "
                    "escorts take positions along it. Only a sniper's round kills him (his body's collider carries "
                    "\"Boss\", his head's \"HeadShot\"); an escort's death sends him running for the route's end.")
    t.comp("Rigidbody", isKinematic=True, useGravity=False)
    t.comp("CapsuleCollider", center=[0, 0.76, 0], radius=0.3, height=1.52, direction=1)
    t.comp("NavMeshAgent", speed=1.2, acceleration=4.0, angularSpeed=240.0, stoppingDistance=0.2, radius=0.35,
           height=1.8)
    t.comp("Animator", controller="animators/escorted_target.json")
    t.comp("Figure", gun="None", headGear="Beret", vest=False, skinColor=list(SKIN), shirtColor=[0.62, 0.58, 0.44, 1],
           trousersColor=[0.3, 0.28, 0.22, 1], bootsColor=[0.1, 0.08, 0.07, 1], gearColor=list(BOSS_RED))
    t.comp("BossGuardScript", Myanimator=".", agent=".")
    t.add(head())
    return t


def escort():
    e = Obj("AI_Escort", tag="AI", layer=ENEMY_LAYER,
            comment="An escort of the escorted target: walks to its end position beside the route and stands guard; "
                    "alerted, it fires at the player. Its collider carries \"AI\": a sniper's round kills it, an "
                    "assault round only counts as a hit.")
    e.comp("Rigidbody", isKinematic=True, useGravity=False)
    e.comp("CapsuleCollider", center=[0, 0.76, 0], radius=0.3, height=1.52, direction=1)
    e.comp("NavMeshAgent", speed=2.2, acceleration=8.0, angularSpeed=360.0, stoppingDistance=0.1, radius=0.35,
           height=1.8)
    e.comp("Animator", controller="animators/escort.json")
    e.comp("Figure", gun="AssaultRifle", headGear="Helmet", vest=True, skinColor=list(SKIN),
           shirtColor=list(KHAKI_SHIRT), trousersColor=list(KHAKI_TROUSERS), bootsColor=[0.12, 0.1, 0.09, 1],
           gearColor=list(GEAR))
    e.comp("AudioSource", clip="sounds/enemy_shot.ogg", volume=0.6, playOnAwake=False)
    e.add(Obj("Muzzle", pos=(0.16, 1.36, 0.8), layer=ENEMY_LAYER))
    e.add(head())
    e.add(life_bar((0, 2.1, 0)))
    # Every third firing event, a spread of 0.3 m once alerted.
    e.comp("AI_BodyguardScript", miShootingFreaquency=3, mfGunAccuracy=0.3, obj_Bullet="@AI_Bullet",
           obj_MuzzleFlash="@AI_MuzzleFlash", BulletPosition="./Muzzle", agent=".", myAnimator=".",
           ImLifeBar="./LifeBar/Fill", LifeBar_Canvas="./LifeBar")
    return e


TEMPLATES = {
    "AI_RobotBoss": (robot_boss, "The robot boss of spawn type 4 and its two guns."),
    "AI_HumanBoss": (human_boss, "The human boss of spawn type 5 with his minigun."),
    "AI_EscortedTarget": (escorted_target, "The escorted target of spawn type 9."),
    "AI_Escort": (escort, "One of the escorted target's four escorts."),
}


def write_templates():
    written = []
    for name, (make, note) in TEMPLATES.items():
        written.append(write_template(f"templates/{name}.json", make(), generator=GENERATOR, comment=note))
    return written
