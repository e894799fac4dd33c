#!/usr/bin/env bash
# The peer benchmark: the same scenario on Hardcover and on Godot 3 headless (Debian's
# godot3-server, Bullet physics, GDScript agents on the same navigation polygons), run in turn
# for N rounds, with the time per frame of each round, the min and median of each side and the
# ratio. A benchmark, not a test: it fails only when a side cannot run.
#
#   bash bench/peer/run.sh [ROUNDS]          default 7 rounds
#   PEER_WITHOUT=rays,walk bash bench/peer/run.sh 3   leave parts of the scenario out, on both sides
#
# Installs godot3-server when it is missing (apt-get, with sudo when not root) and builds the
# release preset's hc_peer_bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds="${1:-7}"
case "$rounds" in ''|*[!0-9]*) echo "peer: ROUNDS must be a whole number" >&2; exit 2 ;; esac

if ! command -v godot3-server > /dev/null; then
  echo "peer: installing godot3-server"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get install -y godot3-server > /dev/null || {
    $sudo_cmd apt-get update > /dev/null && $sudo_cmd apt-get install -y godot3-server > /dev/null; }
fi

if [ ! -d build/release ]; then cmake --preset release > /dev/null; fi
cmake --build --preset release --target hc_peer_bench -j 3 > /dev/null
bench=build/release/bench/peer/hc_peer_bench
out=build/peer
mkdir -p "$out"
python3 bench/peer/make_scenario.py "$out/scenario.json"
"$bench" "$out/scenario.json" --export-navmesh "$out/navmesh.json"

# The Godot project is copied out, so its import folder never lands in the tree.
rm -rf "$out/godot" && cp -r bench/peer/godot "$out/godot"
export PEER_SCENARIO="$PWD/$out/scenario.json" PEER_NAVMESH="$PWD/$out/navmesh.json"
export PEER_WITHOUT="${PEER_WITHOUT:-}"
without=()
[ -n "$PEER_WITHOUT" ] && without=(--without "$PEER_WITHOUT")

run_hardcover() { "$bench" "$out/scenario.json" "${without[@]}" | grep '^hardcover '; }
run_godot() {
  HOME="$PWD/$out" godot3-server --path "$out/godot" --fixed-fps 60 2> "$out/godot.err" | grep '^godot ' ||
    { echo "peer: godot3-server did not report (see $out/godot.err)" >&2; return 1; }
}
figure() { sed -n 's/.*per_frame_us=\([0-9.]*\).*/\1/p'; }

hc=() gd=()
for r in $(seq 1 "$rounds"); do
  # Alternate who goes first, so neither side always runs on a machine the other warmed.
  if [ $((r % 2)) -eq 1 ]; then
    h=$(run_hardcover); g=$(run_godot)
  else
    g=$(run_godot); h=$(run_hardcover)
  fi
  echo "round $r: $h"
  echo "round $r: $g"
  hc+=("$(echo "$h" | figure)") gd+=("$(echo "$g" | figure)")
done

python3 - "${hc[*]}" "${gd[*]}" <<'PY'
import statistics, sys
hc = [float(x) for x in sys.argv[1].split()]
gd = [float(x) for x in sys.argv[2].split()]
print(f"hardcover per frame: min {min(hc):.2f} us, median {statistics.median(hc):.2f} us")
print(f"godot     per frame: min {min(gd):.2f} us, median {statistics.median(gd):.2f} us")
print(f"ratio (godot / hardcover): median {statistics.median(gd) / statistics.median(hc):.2f}, "
      f"min {min(gd) / min(hc):.2f}")
PY
