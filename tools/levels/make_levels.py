#!/usr/bin/env python3
# Writes the mission scenes and everything they place, from the mission table and the layout
# definitions:
#   content/templates/Cover*.json, Barrel, Crate, PowerPole   the repeated pieces
#   content/templates/AI_Helicopter*.json, AI_Drone, effects  the enemy aircraft (aircraft.py)
#   content/templates/AI_RobotBoss, AI_HumanBoss, AI_EscortedTarget, AI_Escort
#                                                             the ground bosses and the escorted target (bosses.py)
#   content/templates/Truck, Jeep, JeepWithGunner, VehicleExplosion, RPGPlayer
#                                                             the vehicles and the rocket rig
#   content/templates/Civilian, ProtectFriend                 the people who are not enemies (people.py)
#   content/templates/MissionManagers.json                    the managers of a mission scene
#   content/templates/layouts/<Layout>.json                   one per mission with a "layout"
#   content/scenes/<Scene>.json                               each scene with a world generator
#
#   python3 tools/levels/make_levels.py
#
# Deterministic: a second run writes the same bytes (and leaves unchanged files alone). Any
# problem (a layout that could not be won, a template the managers name that is missing, a
# mission whose scene has no generator) stops the run with a message and writes no scene.
import inspect
import os
import sys

sys.dont_write_bytecode = True  # nothing of the generators' own belongs in the tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "content"))

import aircraft  # noqa: E402
import arabic_city  # noqa: E402
import bosses  # noqa: E402
import dock_theme  # noqa: E402
import layouts  # noqa: E402
import managers  # noqa: E402
import people  # noqa: E402
import pieces  # noqa: E402
import rocket_rig  # noqa: E402
import slum_city  # noqa: E402
import sniper_district  # noqa: E402
import train_desert  # noqa: E402
import stealth_rigs  # noqa: E402
import vehicles  # noqa: E402
import warehouse_district  # noqa: E402
from scenekit import CONTENT, Instance, Obj, load_missions, write_scene  # noqa: E402

# Templates this command writes itself, before the managers that name them.
GENERATED_TEMPLATES = (set(vehicles.TEMPLATES) | {"RPGPlayer"} | set(aircraft.TEMPLATES) | set(bosses.TEMPLATES) |
                       set(stealth_rigs.TEMPLATES) | set(people.TEMPLATES))

# The world generator of each mission scene: its geometry, given the spots its layouts use.
WORLDS = {slum_city.SCENE: slum_city.world, sniper_district.SCENE: sniper_district.world,
          warehouse_district.SCENE: warehouse_district.world,
          train_desert.SCENE: train_desert.world, arabic_city.SCENE: arabic_city.world,
          dock_theme.SCENE: dock_theme.world}


class LevelsError(Exception):
    pass


def mission_rows(table):
    return {row["mission"]: row for row in table["missions"]}


def collect(table):
    """Every layout's definition, checked against the table and the managers: the playable ones,
    and those waiting for what their mission plays with (see waiting_row)."""
    rows = mission_rows(table)
    defs = {}
    waiting = {}
    for row in table["missions"]:
        layout = row.get("layout")
        if not layout:
            continue
        if row["scene"] not in WORLDS:
            raise LevelsError(f"mission {row['mission']} has layout {layout}, but its scene '{row['scene']}' has no "
                              f"world generator in tools/levels (add one to WORLDS in make_levels.py)")
        d = layouts.load_definition(layout)
        layouts.check(layout, d, row)
        managers.check_layout_needs(row, layouts.kinds_used(d), layouts.KIND_TEMPLATE_FIELD)
        defs[row["mission"]] = (layout, d)
    named = {layout for layout, _ in defs.values()}
    for f in sorted(os.listdir(layouts.DEFINITIONS)):
        if not f.endswith(".json") or f[:-5] in named:
            continue
        layout = f[:-5]
        row = waiting_row(layout, rows)
        d = layouts.load_definition(layout)
        layouts.check(layout, d, row)
        waiting[row["mission"]] = (layout, d)
    # Positions come from the table's scene lists; a row must agree with its list.
    for scene in table["scenes"]:
        for position, mission in enumerate(scene["missions"]):
            row = rows[mission]
            if row["scene"] != scene["name"] or row["position"] != position:
                raise LevelsError(f"mission {mission}: the table puts it at {scene['name']}[{position}], its row "
                                  f"says {row['scene']}[{row['position']}]")
    return defs, waiting


def waiting_row(layout, rows):
    """A definition no row names yet is a layout waiting for its mission: "Mission<N>" of a row N
    without a layout, in a scene with a world. It is checked and written like any layout, its
    spots shape the world, but no scene places it, so no player meets it before its row names it
    (once the rig or enemies it needs have their templates). Anything else is refused."""
    number = layout[len("Mission"):] if layout.startswith("Mission") else ""
    row = rows.get(int(number)) if number.isdigit() else None
    if not row or row.get("layout"):
        raise LevelsError(f"tools/levels/layouts/{layout}.json: no mission of content/data/missions.json names "
                          f"layout '{layout}'" + (f" (mission {number} plays {row['layout']})" if row else ""))
    if row["scene"] not in WORLDS:
        raise LevelsError(f"tools/levels/layouts/{layout}.json: mission {number}'s scene '{row['scene']}' has no "
                          f"world generator in tools/levels")
    return dict(row, layout=layout)


def levels_of(scene, table, defs):
    """The scene's /Levels (one layout instance per playable mission, by position) and the
    level manager's obj_Levels (a path, or None where the mission has no layout yet)."""
    levels = Obj("Levels")
    refs = []
    for mission in scene["missions"]:
        if mission in defs:
            layout, _ = defs[mission]
            levels.add(Instance(layout, name=f"Level {mission}"))
            refs.append(f"/Levels/Level {mission}")
        else:
            refs.append(None)
    return levels, refs


def main():
    table = load_missions()
    try:
        managers.check_templates(generated=GENERATED_TEMPLATES)
        defs, waiting = collect(table)
    except (LevelsError, layouts.LayoutError, managers.ManagersError) as e:
        sys.exit(f"make_levels: {e}")
    rows = mission_rows(table)
    for mission, (layout, d) in sorted(waiting.items()):
        needs = managers.missing_needs(rows[mission], layouts.kinds_used(d), layouts.KIND_TEMPLATE_FIELD)
        print(f"make_levels: {layout} waits for mission {mission}'s row to name it"
              + (": it " + "; it ".join(needs) if needs else ""), file=sys.stderr)
    written = pieces.write_piece_templates()
    written += aircraft.write_templates()
    written += bosses.write_templates()
    written += vehicles.write_vehicle_templates()
    written += rocket_rig.write_rig_templates()
    written += stealth_rigs.write_rig_templates()
    written += people.write_templates()
    written.append(managers.write_managers())
    for mission, (layout, _) in sorted({**defs, **waiting}.items()):
        layouts.write_layout(layout, dict(rows[mission], layout=layout))
        written.append(os.path.join(CONTENT, "templates", "layouts", layout + ".json"))
    for scene in table["scenes"]:
        world = WORLDS.get(scene["name"])
        if not world:
            continue
        everyone = {**defs, **waiting}
        spots = [s for m in scene["missions"] if m in everyone for s in layouts.spots(everyone[m][1])]
        # A world that asks for them also gets the stealth runs' sight lines, to keep them open.
        if "sights" in inspect.signature(world).parameters:
            sights = [ln for m in scene["missions"] if m in everyone for ln in layouts.sight_lines(everyone[m][1])]
            objects = world(spots, sights)
        else:
            objects = world(spots)
        # Managers and levels only where a mission can be played: a level manager with no layout
        # to enable would have nothing to do but complain.
        if any(m in defs for m in scene["missions"]):
            levels, refs = levels_of(scene, table, defs)
            objects += [levels, managers.placed(refs)]
        written.append(write_scene(f"scenes/{scene['name']}.json", objects, generator="tools/levels/make_levels.py",
                                   comment="The layouts under /Levels are content/templates/layouts/, in the order "
                                           "of the scene's list in content/data/missions.json."))
    for path in written:
        print(os.path.relpath(path, os.path.dirname(CONTENT)))


if __name__ == "__main__":
    main()
