#!/usr/bin/env python3
# The README's pictures of the enemy aircraft and of the sniper district, taken with the release
# game in a window without a display (SDL's offscreen driver):
#
#   docs/sniper-district-vantage.png   the district as the scene opens, from the Lookout's roof
#   docs/helicopter-door-open.png      a helicopter over the district, door slid open, its gunner
#   docs/drone.png                     two drones in front of the Lookout
#
#   python3 tools/docs/air_shots.py [--game build/release/src/app/hardcover]
#
# The aircraft are shown as their templates build them, posed where the missions hover them:
# a copy of the content folder gets two extra scenes (the district with the aircraft placed and
# the camera by them), which the game opens with --content and --scene; nothing under content/
# changes. Their flight needs a mission's rig to play it, which missions 13 and 14 wait for.
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DISTRICT = "Slum city Sniper_Baking"


def look(camera, target):
    """Euler degrees (pitch down positive, yaw) turning a camera at `camera` to `target`."""
    dx, dy, dz = (t - c for t, c in zip(target, camera))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


def facing_right_side(heli, camera):
    """The yaw that turns a helicopter's right-hand side (its door) to the camera."""
    tx, tz = camera[0] - heli[0], camera[2] - heli[2]
    n = math.hypot(tx, tz)
    # right = (h.z, -h.x) = the way to the camera, so the heading h = (-right.z, right.x).
    hx, hz = -tz / n, tx / n
    return math.degrees(math.atan2(hx, hz))


def shot_scene(district, camera_at, target, placed):
    scene = json.loads(json.dumps(district))
    for o in scene["objects"]:
        if o.get("name") == "Main Camera":
            o["transform"] = {"position": list(camera_at), "rotation": look(camera_at, target)}
    scene["objects"].extend(placed)
    scene["comment"] = "A picture for the README (tools/docs/air_shots.py): the district with aircraft posed in it."
    return scene


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "src", "app", "hardcover"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"))
    args = ap.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"air_shots: no game at {args.game} (cmake --build --preset release)")
    with open(os.path.join(ROOT, "content", "scenes", DISTRICT + ".json"), encoding="utf-8") as f:
        district = json.load(f)

    heli_at = (8.0, 19.5, 25.0)
    heli_camera = (2.4, 18.2, 11.5)
    helicopter = {
        "template": "AI_Helicopter", "name": "Hovering Helicopter",
        "transform": {"position": list(heli_at), "rotation": [0, round(facing_right_side(heli_at, heli_camera), 3), -5]},
        # Hovering with its door slid 2 m towards the nose, as it is once it has arrived.
        "overrides": [{"path": "Door", "transform": {"position": [1.13, 0.05, 2.3]}}],
    }
    drone_a, drone_b = (-1.3, 17.5, 9.8), (4.0, 19.2, 18.0)
    drone_camera = (0.4, 17.0, 5.2)
    drones = [
        {"template": "AI_Drone", "name": "Drone A",
         "transform": {"position": list(drone_a), "rotation": [4, round(look(drone_a, drone_camera)[1], 3), -12]}},
        {"template": "AI_Drone", "name": "Drone B",
         "transform": {"position": list(drone_b), "rotation": [6, round(look(drone_b, drone_camera)[1], 3), 9]}},
    ]

    with tempfile.TemporaryDirectory() as tmp:
        content = os.path.join(tmp, "content")
        shutil.copytree(os.path.join(ROOT, "content"), content, ignore=shutil.ignore_patterns("*.navmesh"))
        shots = {
            "AirShowHelicopter": shot_scene(district, heli_camera, (heli_at[0], heli_at[1] - 0.4, heli_at[2]),
                                            [helicopter]),
            "AirShowDrones": shot_scene(district, drone_camera, ((drone_a[0] + drone_b[0]) / 2, 17.9, 13.0), drones),
        }
        build = os.path.join(content, "build.json")
        with open(build, encoding="utf-8") as f:
            listed = json.load(f)
        listed["scenes"].extend(shots)
        with open(build, "w", encoding="utf-8") as f:
            json.dump(listed, f, indent=1)
        for name, scene in shots.items():
            with open(os.path.join(content, "scenes", name + ".json"), "w", encoding="utf-8") as f:
                json.dump(scene, f, indent=1)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        for scene, picture in ((DISTRICT, "sniper-district-vantage.png"), ("AirShowHelicopter", "helicopter-door-open.png"),
                               ("AirShowDrones", "drone.png")):
            out = os.path.join(args.out, picture)
            subprocess.run([args.game, "--content", content, "--data-dir", os.path.join(tmp, "store"), "--scene", scene,
                            "--frames", "12", "--screenshot", out], check=True, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            print(os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
