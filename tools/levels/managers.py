# The managers every mission scene needs, as one template (content/templates/MissionManagers.json):
# the level manager with the rig and enemy templates, the enemy factory, the outcome manager,
# the sound handler, the HUD and result screens, and the hit and blood pools. A world scene
# places it once and gives the level manager its layouts through the instance's overrides.
import os

from pieces import GENERATOR
from scenekit import CONTENT, Instance, Obj, write_template

# The rigs by their place in obj_PlayerTemplates; a kind without a rig yet is left empty.
RIG_INDEX = {"Assault": 0, "Stealth": 1, "RPG": 2, "Sniper": 3}
RIG_TEMPLATES = {"Assault": "AssaultPlayer", "Sniper": "SniperPlayer", "RPG": "RPGPlayer",
                 "Stealth": "StealthPlayer"}
# The level manager's enemy templates, by field. Only kinds that exist are named; the others
# come with their kinds.
ENEMY_TEMPLATES = {"obj_AINormal": "AI_Soldier", "obj_AIDrone": "AI_Drone", "obj_AIHelicopter": "AI_Helicopter",
                   "obj_AIHelicopterBoss": "AI_HelicopterBoss",
                   # The road vehicles, and the jeep that chases the train.
                   "obj_AITruck": "Truck", "obj_AIJeep": "Jeep", "obj_AIJeepWithShoot": "JeepWithGunner",
                   "obj_AIJeepTrain": "TrainJeep",
                   # The ground bosses, the escorted target and its escorts.
                   "obj_AIRobotBoss": "AI_RobotBoss", "obj_AIHumanBoss": "AI_HumanBoss",
                   "obj_AIBodyGuard": "AI_EscortedTarget", "obj_AIBodyGuardEscort": "AI_Escort",
                   # The streets' civilians, which a layout's civilian entries copy.
                   "obj_AICivilians": "Civilian",
                   # The patrol guard, for stealth and protect layouts and the factory's spawn type 2.
                   "obj_AIPatrolling": "AIPatrolling"}
# Placed as they are, in this order: the sound handler before the screens, because the HUD
# picks the mission's music as it wakes.
PLACED = ["SoundsHandler", "MissionScreens", "HitEffectPool", "BloodEffectPool"]


class ManagersError(Exception):
    pass


def template_file(name):
    return os.path.join(CONTENT, "templates", name + ".json")


def missing_templates(generated=()):
    """`generated`: templates this run writes before the managers, which count as there."""
    named = list(RIG_TEMPLATES.values()) + list(ENEMY_TEMPLATES.values()) + PLACED
    return [n for n in named if n not in generated and not os.path.isfile(template_file(n))]


def check_templates(generated=()):
    missing = missing_templates(generated)
    if missing:
        raise ManagersError("MissionManagers names templates that do not exist: " +
                            ", ".join(f"{n} (content/templates/{n}.json)" for n in missing) +
                            "; make them first or take them out of tools/levels/managers.py")


def missing_needs(row, kinds, kind_fields):
    """What the managers lack to play a layout of `row` spawning `kinds`: one line each."""
    missing = []
    if row["rig"] != "TrainAssault" and row["rig"] not in RIG_TEMPLATES:
        missing.append(f"plays the {row['rig']} rig, but MissionManagers has no template for it")
    for kind in sorted(kinds):
        field = kind_fields.get(kind)
        if field and field not in ENEMY_TEMPLATES:
            missing.append(f"spawns {kind}, but MissionManagers has no template for {field}")
        if kind == "AI_BodyGuard" and "obj_AIBodyGuardEscort" not in ENEMY_TEMPLATES:
            missing.append("spawns AI_BodyGuard, but MissionManagers has no escort template")
    return missing


def check_layout_needs(row, kinds, kind_fields):
    """A layout whose rig or enemies the managers cannot make would fail in play: refuse it here."""
    missing = missing_needs(row, kinds, kind_fields)
    if missing:
        raise ManagersError(f"mission {row['mission']} (layout {row.get('layout')}): {missing[0]}")


def managers():
    root = Obj("Managers")
    rigs = [None] * 4
    for rig, name in RIG_TEMPLATES.items():
        rigs[RIG_INDEX[rig]] = "@" + name
    fields = {"obj_PlayerTemplates": rigs}
    fields.update({f: "@" + name for f, name in ENEMY_TEMPLATES.items()})
    root.add(Obj("LevelManager")).comp("LevelManager", **fields)
    root.add(Obj("AI Manager")).comp("AI_managerScripts")
    root.add(Obj("GamePlayManager")).comp("GamePlayManager")
    # Links the patrol guards for the alert a guard's death raises around it (found by this name).
    root.add(Obj("PatrollingManager")).comp("AI_PatrollingManager", mfAlertRadius=10.0, mfDealyForDitect=3.0)
    for name in PLACED:
        root.add(Instance(name))
    return root


def write_managers():
    check_templates()
    return write_template("templates/MissionManagers.json", managers(), generator=GENERATOR,
                          comment="Every mission scene places one copy and sets LevelManager.obj_Levels "
                                  "to its layouts (through the instance's overrides).")


def placed(levels):
    """The scene's copy, its level manager pointed at `levels`: one path or None per position."""
    return Instance("MissionManagers", name="Managers", overrides=[
        {"path": "LevelManager", "components": [{"type": "LevelManager", "fields": {"obj_Levels": levels}}]}])
