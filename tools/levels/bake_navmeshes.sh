#!/usr/bin/env bash
# Writes the navigation caches that ship beside the scenes (content/scenes/<scene>.<key>.navmesh),
# so no player pays for building a mesh on a mission's first load: every scene with a navigation
# surface is opened bare, and every mission that has a layout is started (its covers change the
# mesh, so each has a file of its own). Old caches are removed first, so only the meshes of the
# current geometry remain.
#
#   bash tools/levels/bake_navmeshes.sh [HARDCOVER]
#
# HARDCOVER defaults to the release build's game, then the dev build's; when neither exists the
# release build's is built. The files are the game's own cache files: the game checks their key
# against the geometry and rebuilds (into the user's cache) whatever no longer matches.
set -euo pipefail
cd "$(dirname "$0")/../.."

game="${1:-}"
if [ -z "$game" ]; then
  for candidate in build/release/src/app/hardcover build/dev/src/app/hardcover; do
    if [ -x "$candidate" ]; then game="$candidate"; break; fi
  done
fi
if [ -z "$game" ]; then
  [ -d build/release ] || cmake --preset release > /dev/null
  cmake --build --preset release --target hardcover -j 3 > /dev/null
  game=build/release/src/app/hardcover
fi
[ -x "$game" ] || { echo "bake_navmeshes: no game at '$game'" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rm -f content/scenes/*.navmesh

# A cache in the user's folder would be read instead of a new one being written beside the scene.
export XDG_CACHE_HOME="$work/cache"
run() {
  if ! "$game" --headless --no-draw --data-dir "$work/data" --log-level error "$@" > "$work/out" 2>&1; then
    cat "$work/out" >&2
    echo "bake_navmeshes: '$game $*' failed" >&2
    exit 1
  fi
}

python3 - > "$work/plan" <<'PY'
import json
with open("content/build.json", encoding="utf-8") as f:
    build = json.load(f)
scenes = build["scenes"] if isinstance(build, dict) else build
for name in scenes:
    with open(f"content/scenes/{name}.json", encoding="utf-8") as f:
        if '"NavMeshSurface"' in f.read():
            print(f"scene\t{name}")
with open("content/data/missions.json", encoding="utf-8") as f:
    for row in json.load(f)["missions"]:
        if row.get("layout"):
            print(f"mission\t{row['mission']}")
PY

while IFS=$'\t' read -r kind what; do
  if [ "$kind" = scene ]; then
    run --scene "$what" --frames 3
  else
    # The loading page comes first; the mission's scene is up well within four seconds.
    run --mission "$what" --frames 240
  fi
done < "$work/plan"
echo "bake_navmeshes: $(ls content/scenes/*.navmesh 2>/dev/null | wc -l) navigation caches in content/scenes/"
