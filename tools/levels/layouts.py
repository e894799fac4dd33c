# Mission layouts as data: tools/levels/layouts/<Layout>.json describes one mission's points,
# waves and spawns; this writer turns it into the template content/templates/layouts/<Layout>.json
# that the mission's scene places under /Levels. What a layout is played as (time, rig,
# protect) comes from the mission table, never from the definition.
import json
import math
import os

from pieces import COVER_OFFSET, COVER_TEMPLATES, DARK_WOOD, GENERATOR, WOOD, empty, r3, rgba, shade, shape, v3
from scenekit import Instance, Obj, Ref, write_template

DEFINITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layouts")


class LayoutError(Exception):
    pass


# e_AI_TYPE by name; the kinds whose enemies the factory registers hold a wave open.
KINDS = ["None", "AI_Normal", "AI_Patrol", "AI_Drone", "AI_RobotBoss", "AI_HumanBoss", "AI_HelicopterBoss",
         "AI_Helicopter", "AI_Truck", "AI_BodyGuard", "AI_Civilians", "AI_Jeep_Normal", "AI_Jeep_WithPlayerShoot",
         "AI_Jeep_Train"]
WAVE_KINDS = {k for k in KINDS if k not in ("None", "AI_Civilians")}
# The level manager's template field each kind is made from.
KIND_TEMPLATE_FIELD = {
    "AI_Normal": "obj_AINormal", "AI_Patrol": "obj_AIPatrolling", "AI_Drone": "obj_AIDrone",
    "AI_RobotBoss": "obj_AIRobotBoss", "AI_HumanBoss": "obj_AIHumanBoss",
    "AI_HelicopterBoss": "obj_AIHelicopterBoss", "AI_Helicopter": "obj_AIHelicopter", "AI_Truck": "obj_AITruck",
    "AI_BodyGuard": "obj_AIBodyGuard", "AI_Civilians": "obj_AICivilians", "AI_Jeep_Normal": "obj_AIJeep",
    "AI_Jeep_WithPlayerShoot": "obj_AIJeepWithShoot", "AI_Jeep_Train": "obj_AIJeepTrain",
}
COVER_STATES = ["None", "RightSideCover", "LeftSideCover", "LeftSitandUpCover", "StandAndShoot"]
# A cover volume's posture, by the same number as the soldier's cover state it keeps.
POSTURES = ["None", "LeftStandCover", "RightStandCover", "SitLeftCover", "StandAndShoot"]
LEVEL_STATES = ["None", "Easy", "Medium", "Hard"]
RIGS = ["Stealth", "Assault", "Sniper", "RPG", "TrainAssault"]
# The rifleman's stances a layout may choose (eSTANCE_STATE); without one he keeps his template's.
STANCES = ["Crouch", "Prone"]

POINT_KEYS = {"comment", "create", "shoot", "yaw", "mirror", "cover", "waves", "camera", "spawns", "moves",
              "destination", "hide"}
# A stealth point's hiding spots: each a move marker the player taps, with something to crouch
# behind; `hide` is where that stands from the marker [default: towards the nearer house front].
MOVE_KEYS = {"comment", "at", "hide", "prop"}
DESTINATION_KEYS = {"comment", "at", "hack", "yaw"}
HIDE_PROPS = ["Crate", "Barrel"]
# The player is offered a marker only between these distances from where he sits (the
# destination up to DESTINATION_REACH).
MOVE_REACH = (1.5, 11.0)
DESTINATION_REACH = 20.0
SPAWN_KEYS = {"comment", "wave", "kind", "level", "from", "to", "cover", "posture", "difficulty", "delay", "shield",
              "route", "park_yaw", "wander"}
# A protect layout's friend: where it appears, its hiding spots in order (the last is the goal)
# with the seconds it waits at each, whether it hacks at the goal, and the cinematic camera's
# pivot with the far and near places of the camera in the pivot's space.
FRIEND_KEYS = {"comment", "start", "spots", "hack", "camera"}
FRIEND_SPOT_KEYS = {"comment", "at", "wait", "yaw"}
FRIEND_CAMERA_KEYS = {"comment", "pivot", "yaw", "out", "in"}
# Kinds that drive a route on the road: their move-to object is the route, its children the stops
# in order (the spawn's `route` points, then `to`, where it parks turned to `park_yaw`).
DRIVE_KINDS = {"AI_Truck", "AI_Jeep_Normal", "AI_Jeep_WithPlayerShoot"}
# Kinds that must be given a route: the road vehicles, and the boss helicopter, which flies the
# children of its move-to object (placed at `to`) in order; the ground bosses wander between the
# same children at random, and the escorted target walks them in order (three at least, since
# its escorts stand beside the first three).
ROUTE_KINDS = DRIVE_KINDS | {"AI_HelicopterBoss", "AI_RobotBoss", "AI_HumanBoss", "AI_BodyGuard"}
MIN_ROUTE = {"AI_BodyGuard": 3}
# Kinds the running train makes at its own spawn point and sends to its own target point.
TRAIN_KINDS = {"AI_Jeep_Train"}
# Aircraft that fire from their hover point: their rounds live a second at about 80 m/s.
AIRCRAFT = {"AI_Helicopter", "AI_Drone"}
AIR_RANGE = 70.0
DEFAULT_CAMERA = {"x": [-20, 25], "y": [-55, 55]}
# A soldier's own crates stand this far in front of its spot (towards the player) ...
SHIELD_AHEAD = 0.95
# ... unless the player's cover stands within this of them.
SHIELD_CLEARANCE = 3.2


def definition_path(layout):
    return os.path.join(DEFINITIONS, layout + ".json")


def load_definition(layout):
    path = definition_path(layout)
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        raise LayoutError(f"{path}: no definition for layout '{layout}'")
    except json.JSONDecodeError as e:
        raise LayoutError(f"{path}: {e}")


def _where(layout, p, s=None):
    return f"layout {layout}, point {p + 1}" + (f", spawn {s + 1}" if s is not None else "")


def _vec(v, where, what):
    if not (isinstance(v, list) and len(v) == 3 and all(isinstance(x, (int, float)) and not isinstance(x, bool)
                                                        for x in v)):
        raise LayoutError(f"{where}: '{what}' must be three numbers, got {json.dumps(v)}")
    return tuple(float(x) for x in v)


def _name(v, names, where, what):
    if v not in names:
        raise LayoutError(f"{where}: '{what}' is {json.dumps(v)}, not one of {', '.join(names)}")
    return v


def _int(v, where, what, low):
    if not isinstance(v, int) or isinstance(v, bool) or v < low:
        raise LayoutError(f"{where}: '{what}' must be a whole number from {low}, got {json.dumps(v)}")
    return v


def check(layout, d, row):
    """Refuses a definition a mission could not be played from, naming the place and the rule."""
    unknown = set(d) - {"comment", "points", "stance", "friend"}
    if unknown:
        raise LayoutError(f"layout {layout}: unknown keys {sorted(unknown)}")
    if "stance" in d:
        if row["rig"] != "Sniper":
            raise LayoutError(f"layout {layout}: 'stance' is the rifleman's, but mission {row['mission']} plays the "
                              f"{row['rig']} rig")
        _name(d["stance"], STANCES, f"layout {layout}", "stance")
    _check_friend(layout, d, row)
    points = d.get("points")
    if not isinstance(points, list) or not points:
        raise LayoutError(f"layout {layout}: 'points' must list at least one point")
    for p, pt in enumerate(points):
        where = _where(layout, p)
        bad = set(pt) - POINT_KEYS
        if bad:
            raise LayoutError(f"{where}: unknown keys {sorted(bad)} (known: {', '.join(sorted(POINT_KEYS))})")
        if p == 0 and "create" not in pt:
            raise LayoutError(f"{where}: the first point needs 'create', where the player appears")
        _vec(pt.get("create", [0, 0, 0]), where, "create")
        _vec(pt.get("shoot"), where, "shoot")
        if row["rig"] == "Assault":
            _name(pt.get("cover"), list(COVER_TEMPLATES), where, "cover")
        _check_stealth(pt, row, where)
        waves = _int(pt.get("waves"), where, "waves", 1)
        spawns = pt.get("spawns")
        if not isinstance(spawns, list) or not spawns:
            raise LayoutError(f"{where}: 'spawns' must list the point's enemies")
        held = set()
        for s, sp in enumerate(spawns):
            sw = _where(layout, p, s)
            bad = set(sp) - SPAWN_KEYS
            if bad:
                raise LayoutError(f"{sw}: unknown keys {sorted(bad)} (known: {', '.join(sorted(SPAWN_KEYS))})")
            wave = _int(sp.get("wave"), sw, "wave", 1)
            if wave > waves:
                raise LayoutError(f"{sw}: wave {wave} is past the point's {waves} waves and would never come")
            kind = _name(sp.get("kind", "AI_Normal"), KINDS, sw, "kind")
            if kind in WAVE_KINDS:
                held.add(wave)
            _int(sp.get("level", 1), sw, "level", 1)
            if kind in TRAIN_KINDS:
                if "from" in sp or "to" in sp:
                    raise LayoutError(f"{sw}: a {kind} comes off the train's spawn point and chases its target "
                                      f"point; give it no 'from' or 'to'")
            else:
                _vec(sp.get("from"), sw, "from")
                _vec(sp.get("to"), sw, "to")
            _name(sp.get("cover", "None"), COVER_STATES, sw, "cover")
            if "posture" in sp:
                _name(sp["posture"], POSTURES, sw, "posture")
            _name(sp.get("difficulty", "Easy"), LEVEL_STATES, sw, "difficulty")
            _name(sp.get("shield", "auto"), ["auto", "none"], sw, "shield")
            if "park_yaw" in sp:
                if kind not in DRIVE_KINDS:
                    raise LayoutError(f"{sw}: 'park_yaw' is for kinds that drive "
                                      f"({', '.join(sorted(DRIVE_KINDS))}), not {kind}")
                yaw = sp.get("park_yaw", 180)
                if not isinstance(yaw, (int, float)) or isinstance(yaw, bool):
                    raise LayoutError(f"{sw}: 'park_yaw' must be degrees, got {json.dumps(yaw)}")
            if not isinstance(sp.get("delay", 1.0), (int, float)) or sp.get("delay", 1.0) < 0:
                raise LayoutError(f"{sw}: 'delay' must be seconds from 0")
            _check_route(sp, kind, sw)
            _check_wander(sp, kind, sw)
            _check_aircraft(sp, kind, pt, sw)
        for wave in range(1, waves + 1):
            if wave not in held:
                raise LayoutError(f"{where}: wave {wave} has no enemy that holds a wave open "
                                  f"({', '.join(sorted(WAVE_KINDS))}), so the mission could never be won")


def _check_friend(layout, d, row):
    protect = bool(row.get("protect", False))
    friend = d.get("friend")
    if friend is None:
        if protect:
            raise LayoutError(f"layout {layout}: mission {row['mission']} is a protect mission: give its 'friend'")
        return
    if not protect:
        raise LayoutError(f"layout {layout}: 'friend' is for protect missions, and mission {row['mission']} is not one")
    where = f"layout {layout}, friend"
    bad = set(friend) - FRIEND_KEYS
    if bad:
        raise LayoutError(f"{where}: unknown keys {sorted(bad)} (known: {', '.join(sorted(FRIEND_KEYS))})")
    _vec(friend.get("start"), where, "start")
    spots_ = friend.get("spots")
    if not isinstance(spots_, list) or len(spots_) < 2:
        raise LayoutError(f"{where}: 'spots' must list at least two hiding spots (the last is the goal)")
    for i, spot in enumerate(spots_):
        sw = f"{where}, spot {i + 1}"
        if not isinstance(spot, dict) or set(spot) - FRIEND_SPOT_KEYS:
            raise LayoutError(f"{sw}: a spot is {{'at', 'wait', 'yaw'}}")
        _vec(spot.get("at"), sw, "at")
        wait = spot.get("wait", 0)
        if not isinstance(wait, (int, float)) or isinstance(wait, bool) or wait < 0:
            raise LayoutError(f"{sw}: 'wait' must be seconds from 0")
    cam = friend.get("camera")
    if not isinstance(cam, dict) or set(cam) - FRIEND_CAMERA_KEYS:
        raise LayoutError(f"{where}: 'camera' is {{'pivot', 'yaw', 'out', 'in'}}")
    for k in ("pivot", "out", "in"):
        _vec(cam.get(k), where + ", camera", k)


def _check_stealth(pt, row, where):
    """A stealth point's markers must lead from the first hiding spot to the destination, each
    within the reach the game offers markers at, or the player could never get there."""
    stealth = row["rig"] == "Stealth"
    for key in ("moves", "destination"):
        if key in pt and not stealth:
            raise LayoutError(f"{where}: '{key}' is for stealth missions, not a {row['rig']} rig")
    if not stealth:
        return
    moves = pt.get("moves")
    if not isinstance(moves, list) or not moves:
        raise LayoutError(f"{where}: a stealth point lists its hiding spots as 'moves'")
    dest = pt.get("destination")
    if not isinstance(dest, dict):
        raise LayoutError(f"{where}: a stealth point needs its 'destination'")
    bad = set(dest) - DESTINATION_KEYS
    if bad:
        raise LayoutError(f"{where}: destination: unknown keys {sorted(bad)}")
    chain = [_vec(pt.get("shoot"), where, "shoot")]
    for i, m in enumerate(moves):
        mw = f"{where}, move {i + 1}"
        if not isinstance(m, dict) or set(m) - MOVE_KEYS:
            raise LayoutError(f"{mw}: a move is an object with {', '.join(sorted(MOVE_KEYS))}")
        chain.append(_vec(m.get("at"), mw, "at"))
        if "hide" in m and not (isinstance(m["hide"], list) and len(m["hide"]) == 2):
            raise LayoutError(f"{mw}: 'hide' is the prop's [dx, dz] from the marker")
        _name(m.get("prop", "Crate"), HIDE_PROPS + ["none"], mw, "prop")
        d = math.hypot(chain[-1][0] - chain[-2][0], chain[-1][2] - chain[-2][2])
        if not MOVE_REACH[0] < d < MOVE_REACH[1]:
            raise LayoutError(f"{mw}: {d:.1f} m from the spot before it; a marker is offered only from "
                              f"{MOVE_REACH[0]} to {MOVE_REACH[1]} m away")
    at = _vec(dest.get("at"), where, "destination at")
    d = math.hypot(at[0] - chain[-1][0], at[2] - chain[-1][2])
    if d >= DESTINATION_REACH:
        raise LayoutError(f"{where}: the destination is {d:.1f} m from the last hiding spot; it is offered "
                          f"under {DESTINATION_REACH} m")


def _check_route(sp, kind, where):
    route = sp.get("route")
    if route is None:
        if kind in ROUTE_KINDS:
            raise LayoutError(f"{where}: a {kind} drives or flies a route: give its points as 'route'")
        return
    if kind not in ROUTE_KINDS:
        raise LayoutError(f"{where}: a {kind} has no route to follow; 'route' is for {', '.join(sorted(ROUTE_KINDS))}")
    if not isinstance(route, list) or len(route) < MIN_ROUTE.get(kind, 1):
        raise LayoutError(f"{where}: 'route' must list at least {MIN_ROUTE.get(kind, 1)} point(s) for a {kind}")
    for i, p in enumerate(route):
        _vec(p, where, f"route[{i}]")


def _check_wander(sp, kind, where):
    """Civilians walk between their area's points, the children of their move-to object."""
    wander = sp.get("wander")
    if kind != "AI_Civilians":
        if wander is not None:
            raise LayoutError(f"{where}: 'wander' is for AI_Civilians, not {kind}")
        return
    if not isinstance(wander, list) or not wander:
        raise LayoutError(f"{where}: a civilian walks between the points of its area: give them as 'wander'")
    for i, p in enumerate(wander):
        _vec(p, where, f"wander[{i}]")


def _check_aircraft(sp, kind, pt, where):
    """A helicopter arrives with its nose along its flight and its gunner in the right-hand door:
    the player must be on its right. Aircraft hover within range of their own rounds."""
    if kind not in AIRCRAFT:
        return
    fx, fy, fz = sp["from"]
    tx, ty, tz = sp["to"]
    px, py, pz = pt["shoot"]
    if math.dist((tx, ty, tz), (px, py, pz)) > AIR_RANGE:
        raise LayoutError(f"{where}: a {kind} hovering {math.dist((tx, ty, tz), (px, py, pz)):.0f} m from the "
                          f"player's spot is out of its rounds' range ({AIR_RANGE:.0f} m)")
    if kind == "AI_Helicopter":
        dx, dz = tx - fx, tz - fz
        # The right-hand side of a heading (dx, dz) is (dz, -dx).
        if dz * (px - tx) - dx * (pz - tz) <= 0:
            raise LayoutError(f"{where}: the helicopter would arrive with its door away from the player: fly it in "
                              f"with the player's spot on its right")


def kinds_used(d):
    return {sp.get("kind", "AI_Normal") for pt in d["points"] for sp in pt["spawns"]}


def sight_lines(d):
    """The lines a stealth player looks along to tap his next marker: from where he starts or
    crouches to each marker after it and to the destination, on the ground (x, z pairs). Props
    on them would hide the marker he must tap."""
    out = []
    for pt in d["points"]:
        moves = [tuple(m["at"]) for m in pt.get("moves", [])]
        if not moves:
            continue
        stops = ([tuple(pt["create"])] if "create" in pt else []) + moves
        ends = moves + ([tuple(pt["destination"]["at"])] if "destination" in pt else [])
        for i, a in enumerate(stops):
            for b in ends[i:i + 2]:
                if a != b:
                    out.append(((a[0], a[2]), (b[0], b[2])))
    return out


def spots(d):
    """Where people stand or walk to in this layout: the street keeps its props away."""
    out = []
    for pt in d["points"]:
        if "create" in pt:
            out.append(tuple(pt["create"]))
        out.append(tuple(pt["shoot"]))
        out.extend(tuple(m["at"]) for m in pt.get("moves", []))
        if "destination" in pt:
            out.append(tuple(pt["destination"]["at"]))
        for sp in pt["spawns"]:
            if sp.get("kind") in TRAIN_KINDS:
                continue
            out.append(tuple(sp["from"]))
            out.extend(tuple(p) for p in sp.get("route", []))
            out.append(tuple(sp["to"]))
            out.extend(tuple(p) for p in sp.get("route", []))
            out.extend(tuple(p) for p in sp.get("wander", []))
    friend = d.get("friend")
    if friend:
        out.append(tuple(friend["start"]))
        out.extend(tuple(s["at"]) for s in friend["spots"])
    return out


def build(layout, d, row):
    """The layout template's tree: root "Level <N>" with one child per point."""
    check(layout, d, row)
    mission = row["mission"]
    assault = row["rig"] == "Assault"
    root = Obj(f"Level {mission}", active=False)  # the level manager enables the selected one
    player_covers = []  # where the player's covers stand, which the soldiers' crates give way to
    if assault:
        for pt in d["points"]:
            player_covers.append(_cover_spot(pt))
    points = []
    shield_count = 0
    for p, pt in enumerate(d["points"]):
        point = root.add(Obj(f"Point {p + 1}"))
        yaw = pt.get("yaw", 0)
        create = point.add(empty("Create", pt.get("create", [0, 0, 0]), (0, yaw, 0)))
        shoot = point.add(empty("Shoot", pt["shoot"], (0, yaw, 0)))
        shoot.comp("TargetPositionDirectionFacing", _isMirrorAnimation=bool(pt.get("mirror", False)))
        entries = []
        shields = []
        for s, sp in enumerate(pt["spawns"]):
            name = f"AI {s + 1}"
            kind = sp.get("kind", "AI_Normal")
            if kind in TRAIN_KINDS:
                entries.append({"name": name, "i_AILevel": sp.get("level", 1), "i_CreateOrder": sp["wave"],
                                "m_AI_Type": kind, "eCoverState": "None", "f_DelayTime": r3(sp.get("delay", 1.0))})
                continue
            start = point.add(empty(name + " Create", sp["from"], (0, 180, 0)))
            if kind in DRIVE_KINDS:
                to = point.add(_route(name, sp))
            else:
                to = point.add(empty(name + " Cover", sp["to"], (0, 180, 0)))
                # A flown route is the move-to object's children, in order. The move-to object is
                # turned to face the player (180 degrees about y), so the points are placed in its
                # turned space: what flies them faces the player at each point.
                for r, at in enumerate(sp.get("route", [])):
                    dx, dy, dz = (a - b for a, b in zip(at, sp["to"]))
                    to.add(empty(f"Route {r + 1}", (-dx, dy, -dz)))
                for w, at in enumerate(sp.get("wander", [])):
                    dx, dy, dz = (a - b for a, b in zip(at, sp["to"]))
                    to.add(empty(f"Wander {w + 1}", (-dx, dy, -dz)))
            cover_state = sp.get("cover", "None")
            if kind == "AI_Normal":
                to.comp("BoxCollider", size=[1.6, 2, 1.6], isTrigger=True)
                to.comp("AI_PositionDetails", ePosState=sp.get("posture", POSTURES[COVER_STATES.index(cover_state)]),
                        eAiLevelState=sp.get("difficulty", "Easy"))
                # Something to crouch behind, a step in front of the soldier's spot, on the floor
                # the spot stands on (a street, a flat roof).
                at = (sp["to"][0], sp["to"][1], sp["to"][2] - SHIELD_AHEAD)
                near_player = any(math.hypot(cx - at[0], cz - at[2]) < SHIELD_CLEARANCE for cx, cz in player_covers)
                if sp.get("shield", "auto") == "auto" and not near_player:
                    shields.append(_shield(name, at, shield_count))
                shield_count += 1
            entries.append({"name": name, "i_AILevel": sp.get("level", 1), "i_CreateOrder": sp["wave"],
                            "m_AI_Type": kind, "eCoverState": cover_state, "obj_AiCreatePoint": start,
                            "obj_AiMoveToPoint": to, "f_DelayTime": r3(sp.get("delay", 1.0))})
        cover = None
        if assault:
            x, z = _cover_spot(pt)
            cover = point.add(Instance(COVER_TEMPLATES[pt["cover"]], name="Cover", pos=v3((x, 0, z))))
        for sh in shields:
            point.add(sh)
        if row["rig"] == "Stealth":
            _stealth_route(point, pt)
        cam = dict(DEFAULT_CAMERA, **pt.get("camera", {}))
        points.append({"name": f"Character Point {p + 1}", "obj_CharacterCreatePoint": create,
                       "obj_CharacterShootPoint": shoot, "scr_Cover": cover,
                       "xRotationMaximum": cam["x"][1], "xRotationMinimum": cam["x"][0],
                       "yRotationMaximum": cam["y"][1], "yRotationMinimum": cam["y"][0],
                       "mi_TotalDifferentAIInterval": pt["waves"], "obj_enemyPoints": entries})
    stance = {"enum_SniperStance": d["stance"]} if "stance" in d else {}
    if d.get("friend"):
        _add_friend(root, d["friend"])
    root.comp("LevelData", mi_TimeForLevel=row["time"], mLevelPlayer=_name(row["rig"], RIGS, layout, "rig"),
              mb_IsTargetOnlyProtectPlayer=bool(row.get("protect", False)), levelPtData=points, **stance)
    return root


def _add_friend(root, friend):
    """The friend with its hiding spots, and the cinematic camera that opens and closes the
    mission on it."""
    spots_ = root.add(Obj("Friend Spots"))
    refs = []
    for i, spot in enumerate(friend["spots"]):
        refs.append(spots_.add(empty(f"Spot {i + 1}", spot["at"], (0, spot.get("yaw", 0), 0))))
    waits = [r3(spot.get("wait", 0)) for spot in friend["spots"]]
    mate = root.add(Instance("ProtectFriend", name="Friend", pos=v3(friend["start"]), fields={
        "ProtectPlayerNavmeshHandler": {"mt_RunToPositionArray": refs, "mf_positionTime": waits,
                                        "mb_finishHack": bool(friend.get("hack", False))}}))
    cam = friend["camera"]
    pivot = root.add(empty("Cinematic Pivot", cam["pivot"], (0, cam.get("yaw", 0), 0)))
    far = pivot.add(empty("Out", cam["out"]))
    near = pivot.add(empty("In", cam["in"]))
    camera = pivot.add(Obj("Cinematic Camera", pos=v3(cam["out"])))
    camera.comp("Camera", fieldOfView=50, farClipPlane=400, depth=0)
    camera.comp("ProtectCameraCulling")
    camera.comp("ProtectCinematicCamHandler", mt_inCam=near, mt_outCam=far, mt_camPivot=pivot,
                mt_target=Ref(mate, sub="PlayerLookAt"))


MARKER_GREEN = (0.25, 0.95, 0.35, 0.85)
MARKER_PINK = (1.0, 0.35, 0.75, 0.85)
TRIGGER_LAYER = 15


def _marker(name, at, colour):
    """A move marker: a glowing ring on the ground under a floating arrow, and the volume a tap
    must hit (tagged "TargetPosition"); the layout collects and hides them until the player sits."""
    m = Obj(name, pos=v3(at), tag="TargetPosition", layer=TRIGGER_LAYER)
    m.comp("BoxCollider", center=[0, 0.7, 0], size=[1.8, 1.4, 1.8], isTrigger=True)
    ring = m.add(Obj("Ring", pos=(0, 0.03, 0), scale=(1.1, 0.01, 1.1)))
    ring.comp("MeshRenderer", mesh="Cylinder", castShadows=False,
              material={"color": rgba(colour), "unlit": True, "transparent": True})
    arrow = m.add(Obj("Arrow", pos=(0, 1.3, 0), rot=(180, 0, 0), scale=(0.35, 0.45, 0.35)))
    arrow.comp("MeshRenderer", mesh="Cone", castShadows=False, material={"color": rgba(colour), "unlit": True})
    return m


def _hide_prop(name, at, m, count):
    prop = m.get("prop", "Crate")
    if prop == "none":
        return None
    dx, dz = m.get("hide", [-0.95 if at[0] < 0 else 0.95, 0.0])
    x, y, z = at[0] + dx, at[1], at[2] + dz
    if prop == "Barrel":
        return Instance("Barrel", name=name + " Barrel", pos=v3((x, y + 0.5, z)), scale=(0.7, 0.5, 0.7))
    return Instance("Crate", name=name + " Crate", pos=v3((x, y + 0.55, z)), scale=(0.9, 1.1, 1.2),
                    fields={"MeshRenderer": {"material": {"color": rgba(shade(WOOD, 0.85 + 0.06 * (count % 3)))}}})


def _stealth_route(point, pt):
    """The hiding spots, their markers "Stealth_Move_<n>" and the destination
    "Stealth_Move_Destination" with its trigger and, for the hacking scene, the terminal."""
    first = _hide_prop("Start", pt["shoot"], {"hide": pt.get("hide")} if "hide" in pt else {}, 0)
    if first:
        point.add(first)
    for i, m in enumerate(pt["moves"]):
        point.add(_marker(f"Stealth_Move_{i + 1}", m["at"], MARKER_GREEN))
        prop = _hide_prop(f"Hide {i + 1}", m["at"], m, i + 1)
        if prop:
            point.add(prop)
    dest = pt["destination"]
    point.add(_marker("Stealth_Move_Destination", dest["at"], MARKER_PINK))
    yaw = dest.get("yaw", 0)
    trigger = point.add(Obj("Destination", pos=v3(dest["at"]), rot=(0, yaw, 0), layer=TRIGGER_LAYER))
    trigger.comp("BoxCollider", center=[0, 1, 0], size=[1.4, 2, 1.4], isTrigger=True)
    trigger.comp("StealthDestinationReached", mb_isShowCinematics=bool(dest.get("hack", False)), mf_yAxis=yaw)
    # The first child goes out when the player arrives: the beacon over the goal.
    beacon = trigger.add(Obj("Beacon", pos=(0, 1.5, 0), scale=(0.25, 1.5, 0.25)))
    beacon.comp("MeshRenderer", mesh="Cylinder", castShadows=False,
                material={"color": rgba((1.0, 0.35, 0.75, 0.3)), "unlit": True, "transparent": True})
    if dest.get("hack", False):
        # The terminal the player types at, in front of him as he faces `yaw`.
        desk = trigger.add(Obj("Terminal", pos=(0, 0, 0.95)))
        desk.add(shape("Desk", "Box", (0, 0.4, 0), (1.2, 0.8, 0.6), DARK_WOOD, True))
        desk.add(shape("Case", "Box", (0.0, 0.95, 0.05), (0.5, 0.3, 0.35), (0.2, 0.21, 0.23, 1.0), False))
        screen = desk.add(Obj("Screen", pos=(0, 1.05, -0.14), scale=(0.42, 0.26, 0.02)))
        screen.comp("MeshRenderer", mesh="Box", material={"color": rgba((0.3, 0.95, 0.6, 1.0)), "unlit": True})


def _route(name, sp):
    """A driving kind's route: its stops as children in order, each facing down the street
    towards the player (-Z) but the last, which faces `park_yaw`."""
    route = empty(name + " Route")
    stops = list(sp.get("route", [])) + [sp["to"]]
    for i, at in enumerate(stops):
        last = i == len(stops) - 1
        route.add(empty(f"Stop {i + 1}", at, (0, sp.get("park_yaw", 180) if last else 180, 0)))
    return route


def _cover_spot(pt):
    """The player's cover stands just in front of the spot, towards +Z where the enemies come from."""
    return pt["shoot"][0], pt["shoot"][2] + COVER_OFFSET[pt["cover"]]


def _shield(name, at, count):
    # Every third is a barrel, the rest crates of slightly different wood.
    if count % 3 == 2:
        return Instance("Barrel", name=name + " Barrel", pos=v3((at[0], at[1] + 0.5, at[2])), scale=(0.7, 0.5, 0.7))
    return Instance("Crate", name=name + " Crates", pos=v3((at[0], at[1] + 0.5, at[2])), scale=(1.3, 1, 0.8),
                    fields={"MeshRenderer": {"material": {"color": rgba(shade(WOOD, 0.9 + 0.05 * (count % 3)))}}})


def write_layout(layout, row):
    d = load_definition(layout)
    root = build(layout, d, row)
    comment = d.get("comment")
    write_template(f"templates/layouts/{layout}.json", root, generator=GENERATOR,
                   comment=f"The layout of mission {row['mission']}, \"{row['name']}\", from "
                           f"tools/levels/layouts/{layout}.json." + (f" {comment}" if comment else ""))
    return d

