#!/usr/bin/env bash
# Regenerates every generated file under content/ from its generator: the screen pictures, the
# menu scene and its templates, the mission screens, the star records, the mission scenes with
# their layouts, their navigation caches and the sounds. Every generator is deterministic, so
# on an unchanged tree this leaves `git diff -- content/` empty; tools/test.sh checks exactly that.
#
#   bash tools/regenerate.sh          everything (the sounds take about two minutes)
#   bash tools/regenerate.sh --fast   everything but the sounds
#
# Needs only what tools/install-deps.sh installs (a C++20 compiler, libstb, python3, sox) and
# no network; the navigation caches are written by the game, built first when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

fast=0
for arg in "$@"; do
  case "$arg" in
    --fast) fast=1 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "regenerate: unknown option '$arg' (use --fast to skip the sounds)" >&2; exit 2 ;;
  esac
done

step() {
  echo "regenerate: $1"
  shift
  "$@"
}

step "screen pictures (content/ui/)" sh tools/ui/make_pictures.sh
step "menu scene and its templates" python3 tools/content/make_menu_scene.py
step "mission screens" python3 tools/content/make_mission_screens.py
step "star records" python3 tools/content/make_star_records.py
# The mission scenes place the templates written above, so they come after them.
step "mission scenes, their layouts, pieces and managers" python3 tools/levels/make_levels.py
# The navigation caches are built from the scenes and layouts just written, by the game itself
# (the release build's, built first when missing).
step "navigation caches beside the scenes" bash tools/levels/bake_navmeshes.sh
if [ "$fast" -eq 0 ]; then
  step "sounds (content/sounds/, about two minutes)" python3 tools/sounds/make_sounds.py
else
  echo "regenerate: sounds skipped (--fast)"
fi
echo "regenerate: done"
