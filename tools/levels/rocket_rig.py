# The rocket-launcher player as a template (content/templates/RPGPlayer.json): the crouching
# character, his shoulder camera and HUD, and on his shoulder the launcher the gun page shows
# (the same parts as the menu's showcase, tools/content/make_menu_scene.py), each with the
# rocket in its tube, the rocket that flies (model, motor flame, smoke trail, contact and blast
# colliders) and the hand anchors. One explosion effect is shared by both launchers' rockets.
import json
import os

import make_menu_scene as menu
from pieces import GENERATOR, rgba, shade, v3
from scenekit import CONTENT, Obj, Ref, write_template

PLAYER_LAYER = 8
PROJECTILE_LAYER = 12
UI_LAYER = 5

# The rig's crouch pose of the launcher (RpgIKHandler's defaults): the launcher model sits under
# three turns that undo it, so in that pose the tube lies along the body's forward.
CROUCH_ROT = (-31.989, 24.028, 19.958)
# Where the rig's pose positions are measured from: the crouching right shoulder's height.
MOUNT = (-0.03, 0.58, -0.12)
BLAST_RADIUS = 5.0  # [Units: m]
RESERVE_ROCKETS = 99

# Per launcher (gun page order): where the hands hold it and where its rocket sits, in the
# model's own frame (muzzle along +x, as the gun page lays it).
LAUNCHERS = [
    {"right": (0.06, -0.11, 0.0), "left": (0.34, -0.05, 0.0), "rocket": (0.56, 0.0, 0.0), "muzzle": 0.50,
     "dummy": "warhead"},
    {"right": (-0.06, -0.13, 0.0), "left": (0.16, -0.13, 0.0), "rocket": (0.40, 0.0, 0.0), "muzzle": 0.47,
     "dummy": "cap"},
]
ROCKET_BODY = (0.34, 0.38, 0.26, 1.0)
ROCKET_NOSE = (0.30, 0.30, 0.28, 1.0)
FIN = (0.20, 0.21, 0.20, 1.0)


def _part(name, mesh, at, scale, colour, rot=(0, 0, 0), shadows=False):
    o = Obj(name, pos=v3(at), rot=v3(rot), scale=v3(scale), layer=PLAYER_LAYER)
    o.comp("MeshRenderer", mesh=mesh, material={"color": rgba(colour)}, castShadows=shadows)
    return o


def _layered(o, layer):
    """The menu's parts, put on the player's layer (shots and camera probes skip it)."""
    o.layer = layer
    for c in o.children:
        _layered(c, layer)
    return o


def _dummy(kind):
    """The rocket shown in the tube: its warhead out of the front (the classic launcher) or the
    cap of the round in the tube's mouth (the modern one). Turned so its forward is the tube's."""
    d = Obj("Dummy Rocket", rot=(0, 90, 0), layer=PLAYER_LAYER)
    if kind == "warhead":
        d.add(_part("Warhead", "Cylinder", (0, 0, 0), (0.09, 0.08, 0.09), (0.34, 0.38, 0.26, 1), rot=(90, 0, 0)))
        d.add(_part("Nose", "Cone", (0, 0, 0.08), (0.09, 0.14, 0.09), (0.34, 0.38, 0.26, 1), rot=(90, 0, 0)))
    else:
        d.add(_part("Round Cap", "Cylinder", (0, 0, 0.05), (0.1, 0.01, 0.1), ROCKET_NOSE, rot=(90, 0, 0)))
    return d


def _rocket(explosion):
    """The rocket that flies: out of the tube it trails smoke behind a motor flame; its box is
    the contact collider, its sphere the blast."""
    r = Obj("Rocket", rot=(0, 90, 0), layer=PROJECTILE_LAYER, active=False)
    r.comp("Rigidbody", isKinematic=True, useGravity=False)
    r.comp("BoxCollider", center=[0, 0, 0], size=[0.16, 0.16, 0.8])
    r.comp("SphereCollider", radius=BLAST_RADIUS, isTrigger=True, enabled=False)
    r.comp("RpgMissileHandler", mpart_explosionEffect=Ref(explosion), mt_dummyRocket="../Dummy Rocket",
           mpart_smokeTrail="./Smoke Trail")
    model = r.add(Obj("Model", scale=(1.5, 1.5, 1.5), layer=PROJECTILE_LAYER))
    model.add(_part("Body", "Cylinder", (0, 0, 0), (0.1, 0.28, 0.1), ROCKET_BODY, rot=(90, 0, 0), shadows=True))
    model.add(_part("Warhead", "Cylinder", (0, 0, 0.32), (0.14, 0.08, 0.14), ROCKET_BODY, rot=(90, 0, 0), shadows=True))
    model.add(_part("Nose", "Cone", (0, 0, 0.46), (0.14, 0.12, 0.14), ROCKET_NOSE, rot=(90, 0, 0), shadows=True))
    for i, (x, y) in enumerate(((0.09, 0), (-0.09, 0), (0, 0.09), (0, -0.09))):
        model.add(_part(f"Fin {i + 1}", "Box", (x, y, -0.24), (0.02 if x else 0.12, 0.12 if x else 0.02, 0.14), FIN))
    for o in model.children:
        o.layer = PROJECTILE_LAYER
    flame = r.add(Obj("Motor Flame", pos=(0, 0, -0.32), rot=(0, 180, 0), layer=PROJECTILE_LAYER))
    # Bigger and brighter than a real motor's: it has to read on a phone at 60 m.
    flame.comp("ParticleSystem", preset="Fire", simulationSpace="Local", startLifetime=[0.06, 0.14],
               startSpeed=[3.0, 5.0], startSize=[0.35, 0.6], shapeRadius=0.05, shapeAngle=6.0, rateOverTime=120.0,
               sizeOverLifetime=0.4, gravityModifier=0.0, maxParticles=48)
    flame.comp("Light", type="Point", color=[1.0, 0.7, 0.35, 1.0], intensity=2.2, range=7.0)
    trail = r.add(Obj("Smoke Trail", pos=(0, 0, -0.42), rot=(0, 180, 0), layer=PROJECTILE_LAYER))
    trail.comp("ParticleSystem", preset="Smoke", startLifetime=[1.0, 1.6], startSpeed=[0.2, 0.7],
               startSize=[0.3, 0.45], sizeOverLifetime=4.5, rateOverTime=140.0, shapeRadius=0.04, shapeAngle=8.0,
               startColorMin=[0.78, 0.76, 0.72, 0.55], startColorMax=[0.9, 0.88, 0.85, 0.7], gravityModifier=-0.02,
               drag=1.2, maxParticles=420)
    return r


def _launcher(index, explosion):
    hold = LAUNCHERS[index]
    # The gun page lays the model along +x; turned a quarter left it points along the rig's +z.
    gun = Obj(f"Gun {index + 1}", rot=(0, -90, 0), layer=PLAYER_LAYER, active=False)
    parts = [p for p in menu.launcher(index + 1) if hold["dummy"] != "warhead" or p.name not in ("Warhead", "Nose")]
    for p in parts:
        gun.add(_layered(p, PLAYER_LAYER))
    dummy = gun.add(_dummy(hold["dummy"]))
    dummy.pos = v3(hold["rocket"])
    rocket = gun.add(_rocket(explosion))
    rocket.pos = v3(hold["rocket"])
    gun.add(Obj("Right Hand", pos=v3(hold["right"]), rot=(0, 90, 0), layer=PLAYER_LAYER))
    gun.add(Obj("Left Hand", pos=v3(hold["left"]), rot=(0, 90, 0), layer=PLAYER_LAYER))
    return gun, dummy, rocket


def _explosion():
    """The rocket's fireball, moved to wherever a rocket goes off and played there: flare, smoke,
    sparks, the flash and the bang."""
    fx = Obj("Rocket Explosion", tag="Explosion")
    fx.comp("ParticleSystem", preset="Explosion", playOnAwake=False, startSize=[1.2, 2.6], startSpeed=[4.0, 9.0])
    fx.comp("AudioSource", clip="sounds/explosion.ogg", volume=1.0, playOnAwake=False)
    smoke = fx.add(Obj("Smoke", rot=(-90, 0, 0)))
    smoke.comp("ParticleSystem", preset="Smoke", playOnAwake=False, looping=False, duration=0.5, rateOverTime=60.0,
               startSize=[1.2, 2.2], startSpeed=[1.0, 2.5], shapeRadius=1.0, shapeAngle=40.0,
               startColorMin=[0.3, 0.28, 0.26, 0.7], startColorMax=[0.45, 0.42, 0.38, 0.8])
    sparks = fx.add(Obj("Sparks"))
    sparks.comp("ParticleSystem", preset="Sparks", playOnAwake=False, shape="Sphere", startSpeed=[6.0, 14.0])
    flash = fx.add(Obj("Flash", pos=(0, 0.5, 0)))
    flash.comp("Light", type="Point", enabled=False, color=[1.0, 0.64, 0.3, 1.0], intensity=0.0, range=16.0)
    flash.comp("ExplosionLight", peakIntensity=6.0, seconds=0.6, flashOnEnable=False)
    return fx


def _undo_crouch_turn(leaf):
    """Three turns that undo the crouch pose's Euler angles (roll, then pitch, then yaw), one axis
    each, so no convention of composed angles has to be trusted."""
    pitch, yaw, roll = CROUCH_ROT
    a = Obj("Unroll", rot=v3((0, 0, -roll)), layer=PLAYER_LAYER)
    b = a.add(Obj("Unpitch", rot=v3((-pitch, 0, 0)), layer=PLAYER_LAYER))
    c = b.add(Obj("Unyaw", rot=v3((0, -yaw, 0)), layer=PLAYER_LAYER))
    c.add(leaf)
    return a


def _hud(root_name):
    canvas = Obj("HUD Canvas")
    canvas.comp("Canvas", referenceResolution=[1280, 720], sortingOrder=5, expand=True)
    # The red edge a hit flashes (PlayerBehaviour.img_BloodOverlay), under everything else.
    edge = canvas.add(Obj("HurtEdge"))
    edge.comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    edge.comp("Image", sprite="ui/hurt_edge.png", color=[1, 1, 1, 0], raycastTarget=False)
    aim = canvas.add(Obj("AimArea"))
    aim.comp("RectTransform", anchorMin=[0, 0], anchorMax=[0.75, 1], sizeDelta=[0, 0])
    aim.comp("Image", color=[1, 1, 1, 0], raycastTarget=True)
    aim.comp("TouchAreaHandler")
    aim.comp("EventTrigger", onPointerDown=[{"target": ".", "method": "AimAreaInput", "argument": "true"}],
             onPointerUp=[{"target": ".", "method": "AimAreaInput", "argument": "false"}])
    cross = canvas.add(Obj("Crosshair"))
    cross.comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[72, 72])
    cross.comp("Image", sprite="ui/icon_crosshair.png", raycastTarget=False, color=[1, 1, 1, 0.9])
    # The arrow that points at the shooter of the last round that hurt (HitDirectionMarker).
    marker = canvas.add(Obj("HitMarker", pos=(0, 150, 0)))
    marker.comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[84, 84])
    marker.comp("Image", sprite="ui/hit_arrow.png", color=[1, 0.25, 0.15, 0], raycastTarget=False)
    ammo = canvas.add(Obj("Ammo", pos=(-130, 60, 0)))
    ammo.comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 0], sizeDelta=[200, 48])
    ammo.comp("Text", text="1/1", fontSize=30, fontStyle=1, color=[1, 1, 1, 0.95], alignment=5, raycastTarget=False,
              shadowColor=[0, 0, 0, 0.6], shadowOffset=[2, -2])
    fire = canvas.add(Obj("FireButton", pos=(-150, 170, 0)))
    fire.comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 0], sizeDelta=[150, 150])
    fire.comp("Image", sprite="ui/circle.png", color=[0.85, 0.16, 0.12, 0.55], raycastTarget=True)
    fire.comp("EventTrigger", onPointerDown=[{"target": "/" + root_name, "method": "shoot", "argument": "true"}],
              onPointerUp=[{"target": "/" + root_name, "method": "shoot", "argument": "false"}])
    icon = fire.add(Obj("FireIcon"))
    icon.comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[72, 72])
    icon.comp("Image", sprite="ui/icon_crosshair.png", color=[1, 1, 1, 0.95], raycastTarget=False)
    return canvas


def rpg_player():
    name = "RPGPlayer"
    root = Obj(name, tag="Player", layer=PLAYER_LAYER)
    root.comp("Rigidbody", isKinematic=True, useGravity=False)
    root.comp("CapsuleCollider", center=[0, 0.6, 0], radius=0.35, height=1.2, direction=1)
    launcher_path = "./Body/Launcher Mount/Launcher"
    root.comp("PlayerBehaviour", WeaponInInventory=[launcher_path], cam="./CamYaw/CamPitch/Camera",
              camPivot=["./CamYaw", "./CamYaw/CamPitch"], cameraBehaviour=".", controller=".", playerAnimator="./Body",
              transformToRotate="./Body", rb=".", capsuleC=".", cameraParent="./CamYaw", hipsParent="./Body",
              img_BloodOverlay="./HUD Canvas/HurtEdge")
    root.comp("HitDirectionMarker", pB=".", cam="./CamYaw/CamPitch/Camera", img_Arrow="./HUD Canvas/HitMarker")
    root.comp("Controller", script_playerbehaviour=".", script_hudBehaviour=".")
    root.comp("CameraBehaviour", pB=".", controller=".", maxDistance=3.6, aimDifference=0.6)
    root.comp("HUDBehaviour", pB=".", centerCross="./HUD Canvas/Crosshair", str_BulletHoleTemplate="BulletHole",
              maxBulletHolesInScene=24)

    yaw = root.add(Obj("CamYaw", pos=(0.3, 1.35, 0)))
    pitch = yaw.add(Obj("CamPitch"))
    camera = pitch.add(Obj("Camera", pos=(0.5, 0, -2), tag="MainCamera"))
    # Narrower than the rifle's: the launcher is fired at what is 40-60 m down the street.
    camera.comp("Camera", fieldOfView=42, farClipPlane=260, depth=1)
    camera.add(Obj("AimPoint", pos=(0, 0, 20)))

    explosion = _explosion()
    body = root.add(Obj("Body", layer=PLAYER_LAYER))
    body.comp("Animator", controller="animators/player_rpg.json")
    body.comp("Figure", gun="None", headGear="Cap", vest=True, skinColor=[0.66, 0.49, 0.37, 1],
              shirtColor=[0.22, 0.31, 0.38, 1], trousersColor=[0.19, 0.21, 0.24, 1], bootsColor=[0.1, 0.09, 0.08, 1],
              gearColor=[0.08, 0.09, 0.1, 1])
    body.comp("RpgIKHandler", anim_Character=".", mt_gun="./Launcher Mount/Launcher",
              lookPointIK="../CamYaw/CamPitch/Camera/AimPoint", _isHandIK=True, _isLookIK=True)
    mount = body.add(Obj("Launcher Mount", pos=MOUNT, layer=PLAYER_LAYER))
    launcher = mount.add(Obj("Launcher", pos=(0.328, 0.438, 0.235), rot=CROUCH_ROT, layer=PLAYER_LAYER))
    launcher.comp("AudioSource", volume=0.9, playOnAwake=False)
    guns = Obj("Guns", layer=PLAYER_LAYER)
    launcher.add(_undo_crouch_turn(guns))
    models, dummies, rockets, lefts, rights = [], [], [], [], []
    for i in range(len(LAUNCHERS)):
        gun, dummy, rocket = _launcher(i, explosion)
        guns.add(gun)
        models.append(Ref(gun))
        dummies.append(Ref(dummy))
        rockets.append(Ref(rocket))
        rights.append(Ref(gun, sub="Right Hand"))
        lefts.append(Ref(gun, sub="Left Hand"))
    # The shot's line starts at the tube's mouth, in front of the shooter.
    guns.add(Obj("BarrelRayCast", pos=(0, 0, 0.6), layer=PLAYER_LAYER))
    launcher.comp("WeaponBase", mesh=Ref(guns), barrel=Ref(guns, sub="BarrelRayCast"), maxInClipBullets=1,
                  currentAmmo=1, reloadBullets=RESERVE_ROCKETS, fireRate=0.3, reloadTime=1.0, recoil=0.0,
                  mText_Ammo="../../../HUD Canvas/Ammo", centerCross="ui/icon_crosshair.png",
                  script_RpgIK="../..", shotAudio="sounds/rpg_launch.ogg", noAmmoAudio="sounds/empty_click.ogg",
                  reloadAudio="sounds/reload.ogg", switchAudio="sounds/weapon_draw.ogg",
                  tagsToCheck=["AI", "HeadShot", "RobotGun", "ChopperGun", "JeepSoldier", "JeepAIHead",
                               "ChoperSoldier", "MinigunBoss", "Drone", "RobotBody", "vehicle"])
    body.comp("WeaponManager", enum_weaponType=2, mg_weaponArray=models, mg_Dummy=dummies, mg_Rocket=rockets,
              mt_leftHandIK=lefts, mt_rightHandIK=rights, mscript_weaponBase=launcher_path.replace("./Body/", "./"),
              mscript_rpgIKHandler=".")
    root.add(Obj("PlayerLookAt", pos=(0, 1.0, 0), layer=PLAYER_LAYER))
    root.add(explosion)
    root.add(_hud(name))
    return root


def write_rig_templates():
    return [write_template("templates/RPGPlayer.json", rpg_player(), generator=GENERATOR,
                           comment="The rocket-launcher player: crouched on his spot with the launcher chosen on the "
                                   "gun page on his shoulder; the level manager copies it to the first point of a "
                                   "rocket layout.")]
