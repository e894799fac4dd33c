# Writes content/data/star_records.json: the three star conditions of each mission of the
# catalogue (content/data/missions.json), chosen by the mission's kind, its civilians and
# protect flags, with targets that grow every five missions.
# Run from anywhere: python3 tools/content/make_star_records.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "levels"))
from scenekit import load_missions, write_data  # noqa: E402
from layouts import kinds_used, load_definition  # noqa: E402

GENERATOR = "tools/content/make_star_records.py"
# A mission in two kind lists takes the first of this order, the order in which the game's
# catalogue looks a mission's kind up (assault first).
KIND_ORDER = ["assault", "train", "stealth", "sniper", "rpg", "boss"]
PLACE = {1: "the slum", 2: "the old city", 3: "the docks"}


def kind_of(row):
    for kind in KIND_ORDER:
        if kind in row["kinds"]:
            return kind
    raise SystemExit(f"make_star_records: mission {row['mission']} has no kind the records know ({row['kinds']})")


def assault(m, p, step, civilians):
    kills = 6 + 2 * step if m > 1 else 6
    if civilians:
        return dict(Star2Condition="DontHarmCivilian", Star3Condition="KillEnemiesCount", i_TargetEnemiesToKill=kills,
                    str_CompleteLevelDescription=f"Clear the streets of {p} without hitting a civilian")
    if m % 3 == 0:
        return dict(Star2Condition="KillEnemiesCount", Star3Condition="HeadShots", i_TargetEnemiesToKill=kills,
                    i_TargetHeadShot=2 + step // 2, str_CompleteLevelDescription=f"Fight your way through {p}")
    if m % 3 == 1:
        return dict(Star2Condition="KillEnemiesCount", Star3Condition="HealthPercentage", i_TargetEnemiesToKill=kills,
                    i_TargetHealthInPercentage=50 if m == 1 else min(40 + 2 * step, 70),
                    str_CompleteLevelDescription="Push through the slum to the last cover" if m == 1
                    else f"Take every cover point in {p}")
    return dict(Star2Condition="Accuracy", Star3Condition="TimeToComplete", i_TargetAccuracyInPercentage=min(30 + 2 * step, 55),
                i_TargetTimeInSec=max(240 - 6 * step, 170), str_CompleteLevelDescription=f"Break the ambush in {p}")


def sniper(m, p, step, protect):
    if protect:
        return dict(Star2Condition="HealthPercentage", Star3Condition="HeadShots", i_TargetHealthInPercentage=50,
                    i_TargetHeadShot=3 + step // 2, str_CompleteLevelDescription="Cover your partner until he is safe")
    return dict(Star2Condition="HeadShots", Star3Condition="BulletsCount", i_TargetHeadShot=3 + step // 2,
                i_TargetBulletCount=max(20 - step, 12), str_CompleteLevelDescription=f"Pick off the targets across {p}")


def rpg(m, p, step, protect):
    if protect:
        return dict(Star2Condition="HealthPercentage", Star3Condition="KillEnemiesCount", i_TargetHealthInPercentage=50,
                    i_TargetEnemiesToKill=5 + step, str_CompleteLevelDescription="Keep the convoy alive with the launcher")
    return dict(Star2Condition="KillEnemiesCount", Star3Condition="TimeToComplete", i_TargetEnemiesToKill=5 + step,
                i_TargetTimeInSec=max(200 - 5 * step, 150), str_CompleteLevelDescription=f"Bring down the heavy machines over {p}")


def stealth(m, p, step):
    return dict(Star2Condition="NoRetry", Star3Condition="TimeToComplete", i_TargetTimeInSec=max(180 - 5 * step, 130),
                str_CompleteLevelDescription=f"Reach the target in {p} unseen")


def train(m, p, step):
    return dict(Star2Condition="KillEnemiesCount", Star3Condition="HealthPercentage", i_TargetEnemiesToKill=6 + step,
                i_TargetHealthInPercentage=min(40 + 2 * step, 60), str_CompleteLevelDescription="Hold the train until the end of the line")


def boss(m, p, step):
    return dict(Star2Condition="HealthPercentage", Star3Condition="TimeToComplete", i_TargetHealthInPercentage=min(35 + 2 * step, 55),
                i_TargetTimeInSec=max(300 - 8 * step, 220), str_CompleteLevelDescription=f"Destroy the giant that guards {p}")


def within_limit(r, row):
    """A time star asks for a sixth of the mission's time limit to spare at least: a target at or
    past the limit would come free with every win."""
    if "i_TargetTimeInSec" in r:
        r["i_TargetTimeInSec"] = min(r["i_TargetTimeInSec"], row["time"] * 5 // 6)
    return r


def has_civilians(row):
    """Whether the mission's civilians are in play: the catalogue plans them, and once the mission
    has a layout, the layout brings them (a star for sparing nobody would come with every win)."""
    if not row["civilians"]:
        return False
    return "layout" not in row or "AI_Civilians" in kinds_used(load_definition(row["layout"]))


def record(row):
    m = row["mission"]
    p = PLACE[row["theme"]]
    step = (m - 1) // 5  # difficulty grows every five missions
    r = {"mission": m, "comment": row["name"], "Star1Condition": "CompleteLevel"}
    kind = kind_of(row)
    if kind == "assault":
        r.update(assault(m, p, step, has_civilians(row)))
    elif kind == "sniper":
        r.update(sniper(m, p, step, row["protect"]))
    elif kind == "rpg":
        r.update(rpg(m, p, step, row["protect"]))
    else:
        r.update({"stealth": stealth, "train": train, "boss": boss}[kind](m, p, step))
    return within_limit(r, row)


def main():
    rows = sorted(load_missions()["missions"], key=lambda row: row["mission"])
    if [row["mission"] for row in rows] != list(range(1, len(rows) + 1)):
        raise SystemExit("make_star_records: content/data/missions.json must list missions 1..n once each")
    doc = {"comment": "Star conditions of the %d missions, index = mission - 1. Conditions by name: CompleteLevel, "
                      "HeadShots, TimeToComplete, HealthPercentage, BulletsCount, Accuracy, KillEnemiesCount, "
                      "DontHarmCivilian, NoRetry. Each mission names three different conditions." % len(rows),
           "format": 1,
           "records": [record(row) for row in rows]}
    print("wrote", write_data("data/star_records.json", doc, generator=GENERATOR))


if __name__ == "__main__":
    main()
