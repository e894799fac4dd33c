#!/usr/bin/env python3
# The README's pictures of a new player's first hour, taken with the release game in a window
# without a display (SDL's offscreen driver):
#
#   docs/mission1-cover-hit.png     in cover at mission 1's sandbags, the moment a round hits: the
#                                   arrow round the crosshair points at the shooter, the screen's
#                                   edge flashes red, the cover bar sits under the health
#   docs/loading-page.png           the loading page: the mission, its kind, a tip, the bar moving
#   docs/menu-portrait.png          the main menu on a 720 x 1280 phone held upright
#   docs/menu-4x3.png               the main menu at 800 x 600
#   docs/gun-page-4x3.png           the gun page at 800 x 600: stats, upgrade levels, the list
#   docs/tutorial-pointer-portrait.png  mission 1's first instruction, its pointer on the fire button
#
#   python3 tools/docs/first_hour_shots.py [--game build/release/src/app/hardcover]
#
# For the hit, a copy of the content folder has the assault rig stand its full height behind the
# cover (shieldWhenCrouched off), so the soldiers' rounds reach the body of a player who does
# nothing; a headless run with the same seed finds when the first round lands. Nothing under
# content/ changes.
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOCS = os.path.join(ROOT, "docs")
OK_PRESSES = ["--press=Ok@%d" % t for t in range(8, 13)]  # mission 1's five instruction pages


def store(game, tmp):
    """A returning player's store: the welcome gift and today's bonus taken."""
    d = tempfile.mkdtemp(dir=tmp)
    for args in (["FIRST_TIME_DATA", "1"], ["IsDailyBonusClaimed", "1"], ["CheckDailyBonusDays", "1"],
                 ["--string", "CheckDailyBonus", "2026-06-15 00:00:00 +00:00"]):
        subprocess.run([game, "--data-dir", d, "prefs", "set"] + args, check=True, stdout=subprocess.DEVNULL)
    return d


def shot(game, tmp, out, frames, size=(1280, 720), extra=()):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [game, "--data-dir", store(game, tmp), "--width", str(size[0]), "--height", str(size[1]),
           "--frames", str(frames), "--dt", "0.0166667", "--seed", "1", "--clock", "2026-06-15 12:00:00",
           "--clock-speed", "0", "--screenshot", os.path.join(DOCS, out)] + list(extra)
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("wrote docs/" + out)


def first_hit(game, tmp, content):
    """Game seconds of the first round that hurts the idle player (headless, same seed)."""
    cmd = [game, "--headless", "--no-draw", "--content", content, "--data-dir", store(game, tmp), "--mission", "1",
           "--frames", "9000", "--dt", "0.0166667", "--seed", "1", "--log-level", "debug"] + OK_PRESSES
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    # The rig's debug line carries the game time of the hit.
    for line in run.stdout.splitlines():
        m = re.search(r"player hit \(1\) at ([0-9.]+) s", line)
        if m:
            return float(m.group(1))
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "src", "app", "hardcover"))
    args = ap.parse_args()
    game = os.path.abspath(args.game)
    with tempfile.TemporaryDirectory() as tmp:
        content = os.path.join(tmp, "content")
        shutil.copytree(os.path.join(ROOT, "content"), content)
        rig = os.path.join(content, "templates", "AssaultPlayer.json")
        with open(rig) as f:
            data = json.load(f)
        for c in data["object"]["components"]:
            if c["type"] == "PlayerBehaviour":
                c["fields"]["shieldWhenCrouched"] = False
        with open(rig, "w") as f:
            json.dump(data, f, indent=1)
        t = first_hit(game, tmp, content)
        if t is None:
            sys.exit("first_hour_shots: no round reached the player in two and a half minutes")
        # A few frames after the hit: the arrow and the red edge at full strength.
        shot(game, tmp, "mission1-cover-hit.png", int(t * 60) + 6,
             extra=["--content", content, "--mission", "1"] + OK_PRESSES)
        shot(game, tmp, "loading-page.png", 50, extra=["--mission", "1"])
        shot(game, tmp, "tutorial-pointer-portrait.png", 480, (720, 1280), ["--mission", "1"])
        shot(game, tmp, "menu-portrait.png", 240, (720, 1280))
        shot(game, tmp, "menu-4x3.png", 240, (800, 600))
        shot(game, tmp, "gun-page-4x3.png", 420, (800, 600), ["--press=Play@3", "--press=LevelButton_1@5"])


if __name__ == "__main__":
    main()
