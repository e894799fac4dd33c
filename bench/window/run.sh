#!/usr/bin/env bash
# The window benchmark: mission 1 played by the bot in a 1280x720 window with software GL
# (Mesa's llvmpipe on LP_NUM_THREADS threads, SDL's offscreen driver, so no display is needed),
# for each graphics preset; prints the median frame time and rate over the last 600 of 900
# frames (the first go to the loading page and the mission's start). A benchmark, not a test.
#
#   bash bench/window/run.sh [PRESETS]      default "low medium high"; LP_NUM_THREADS defaults to 4
#
# The mean is printed too: frames drawn straight into the offscreen window are queued by llvmpipe
# and drawn in bursts, which makes their median look far better than the rate really is.
#
# Frames advance the game by a fixed 1/60 s, so every preset sees the same play; the figure is
# the wall time between frames.
set -euo pipefail
cd "$(dirname "$0")/../.."
presets="${1:-low medium high}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

if [ ! -d build/release ]; then cmake --preset release > /dev/null; fi
cmake --build --preset release --target hardcover -j 3 > /dev/null
game=build/release/src/app/hardcover
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "window benchmark: mission 1, 1280x720, LP_NUM_THREADS=$LP_NUM_THREADS"
for q in $presets; do
  rm -rf "$work/data"
  line=$("$game" --mission 1 --autoplay --frames 900 --dt 0.0166667 --frame-stats 600 --quality "$q" \
           --width 1280 --height 720 --data-dir "$work/data" --log-level error 2> "$work/err" |
         grep 'frame stats') || { cat "$work/err" >&2; echo "window benchmark: the $q run failed" >&2; exit 1; }
  echo "$q: ${line#hardcover: }"
done
