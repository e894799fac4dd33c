# The people of the streets who are not enemies, as templates (content/templates/): the civilian
# who wanders between the points of its area and dies of one shot, and the friend a protect
# mission's sniper covers while it runs from hiding spot to hiding spot.
from pieces import GENERATOR, r3
from scenekit import Obj, write_template

TEMPLATES = ["Civilian", "ProtectFriend"]

# The player's layer: the player's own rounds and sight lines pass through the friend, so
# covering fire never strikes it; enemy bullets still do.
PLAYER_LAYER = 8

# Everyday clothes, one set per civilian variant; the layout picks none, the template is one.
CIVILIAN_SHIRT = (0.74, 0.33, 0.22, 1.0)
CIVILIAN_TROUSERS = (0.30, 0.28, 0.36, 1.0)


def civilian():
    root = Obj("Civilian", tag="Civilians",
               comment="A civilian (spawn type 10): walks between the children of its entry's move-to object, picked "
                       "at random; one round kills it and marks the mission as one in which a civilian was harmed.")
    root.comp("NavMeshAgent", speed=1.3, acceleration=4.0, angularSpeed=360.0, stoppingDistance=0.1, radius=0.3,
              height=1.75)
    root.comp("Animator", controller="animators/civilian.json")
    root.comp("Figure", gun="None", headGear="None", vest=False, skinColor=[0.62, 0.45, 0.33, 1],
              shirtColor=list(CIVILIAN_SHIRT), trousersColor=list(CIVILIAN_TROUSERS),
              bootsColor=[0.2, 0.16, 0.12, 1], gearColor=[0.3, 0.25, 0.2, 1])
    root.comp("AI_CivilianScript", mYtype="Walk")
    # The whole body takes the round: the hit is sent to the root, which dies at once.
    root.comp("CapsuleCollider", center=[0, 0.88, 0], radius=0.3, height=1.75, direction=1)
    return root


def protect_friend():
    root = Obj("ProtectFriend", tag="PlayerProtect", layer=PLAYER_LAYER,
               comment="The friend of a protect mission: runs to each hiding spot in turn, crouches there for its wait, "
                       "hacks at the last one; enemy bullets take its life through DeductHealth.")
    root.comp("NavMeshAgent", speed=2.6, acceleration=10.0, angularSpeed=540.0, stoppingDistance=0.3, radius=0.3,
              height=1.8)
    # A kinematic body, so the guards' vision cones (trigger volumes) notice the friend.
    root.comp("Rigidbody", isKinematic=True, useGravity=False)
    root.comp("CapsuleCollider", center=[0, 0.9, 0], radius=0.3, height=1.8, direction=1)
    root.comp("ProtectPlayerNavmeshHandler", mcapsule_Collider=".", script_ProtectPlayerAnimationController="./Body",
              mb_finishHack=True)
    body = root.add(Obj("Body", layer=PLAYER_LAYER))
    body.comp("Animator", controller="animators/protect_friend.json")
    body.comp("Figure", gun="None", headGear="Cap", vest=True, skinColor=[0.66, 0.5, 0.38, 1],
              shirtColor=[0.2, 0.42, 0.7, 1], trousersColor=[0.18, 0.2, 0.25, 1], bootsColor=[0.1, 0.09, 0.08, 1],
              gearColor=[0.12, 0.14, 0.16, 1])
    body.comp("ProtectPlayerAnimationController", anim_character=".")
    # Where the guards aim: the player's own aim point is switched off in a protect layout.
    root.add(Obj("PlayerLookAt", pos=(0, r3(1.2), 0), layer=PLAYER_LAYER))
    return root


def write_templates():
    return [
        write_template("templates/Civilian.json", civilian(), generator=GENERATOR,
                       comment="A civilian of the streets, copied by a layout's civilian entries."),
        write_template("templates/ProtectFriend.json", protect_friend(), generator=GENERATOR,
                       comment="The friend a protect mission's sniper covers; its layout places it with its spots."),
    ]
