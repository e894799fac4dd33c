#!/usr/bin/env bash
# The campaign benchmark: the bot plays the whole campaign headless from a fresh store, through
# the menus (welcome, daily bonus, strip, gun page, mission, Next; the themes' locks opened by
# stars), as `hardcover --headless --autoplay --missions 55` does. Prints the total wall time and,
# for each mission played, the wall time since the previous result page (menus and loading
# included) beside the game time. A benchmark, not a test: the run stops where the campaign does
# (at a mission that cannot be played yet, it says so).
#
#   bash bench/campaign/run.sh [SEED] [ROUNDS]     default seed 1, 3 rounds (the figures of each
#                                                   round and the median of the totals)
#
# The event log is read through a FIFO as the game writes it, each line stamped on arrival.
set -euo pipefail
cd "$(dirname "$0")/../.."
seed="${1:-1}"
rounds="${2:-3}"
export SDL_AUDIODRIVER=dummy

if [ ! -d build/release ]; then cmake --preset release > /dev/null; fi
cmake --build --preset release --target hardcover -j 3 > /dev/null
game=build/release/src/app/hardcover
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$work" "$seed" "$rounds" <<'PY'
import json, os, statistics, subprocess, sys, time

game, work, seed, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
totals = []
for r in range(1, rounds + 1):
    data = os.path.join(work, f"data{r}")
    fifo = os.path.join(work, f"events{r}")
    os.mkfifo(fifo)
    start = time.monotonic()
    proc = subprocess.Popen([game, "--headless", "--no-draw", "--autoplay", "--missions", "55",
                             "--seed", seed, "--deterministic", "--data-dir", data,
                             "--events", fifo, "--log-level", "error"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    rows, verdict, last_wall, last_game = [], "(none)", start, 0.0
    with open(fifo) as events:
        for line in events:
            now = time.monotonic()
            e = json.loads(line)
            if e.get("type") == "outcome":
                rows.append((e.get("mission"), e.get("result"), e["t"] - last_game, now - last_wall))
                last_wall, last_game = now, e["t"]
            elif e.get("type") == "autoplay" and e.get("action") == "done":
                verdict = e.get("verdict", "")
    code = proc.wait()
    total = time.monotonic() - start
    totals.append(total)
    won = sum(1 for row in rows if row[1] == "complete")
    print(f"round {r}: {total:.2f} s wall, {len(rows)} missions played ({won} won), "
          f"game time {last_game:.0f} s, exit {code}: {verdict}")
    if r == 1:
        print("  mission  result    game s   wall ms")
        for m, res, g, w in rows:
            print(f"  {m:7}  {res:8}  {g:6.0f}  {w * 1000:8.0f}")
print(f"campaign: median {statistics.median(totals):.2f} s wall over {rounds} rounds (seed {seed})")
PY
