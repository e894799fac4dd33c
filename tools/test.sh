#!/usr/bin/env bash
# Installs what Hardcover needs, builds the sanitizer build (warnings are errors) and the
# optimised build, checks that the generated content is what its generators write, and runs
# every test in both builds. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# One job per core, but no more than memory allows: linking a test program whole takes up to
# about 1.5 GB.
jobs="$(nproc)"
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo 0)
if [ "$mem_gb" -gt 0 ] && [ $((mem_gb * 2 / 3)) -lt "$jobs" ]; then
  jobs=$((mem_gb * 2 / 3))
fi
[ "$jobs" -ge 1 ] || jobs=1
cmake --preset dev
cmake --build --preset dev -j "$jobs"
# Generated files are checked in, so a generator changed without its output (or an output edited
# by hand) would go unnoticed: regenerate everything but the sounds and compare.
drift() {
  echo "test.sh: content/ is not what its generators write." >&2
  echo "test.sh: run 'bash tools/regenerate.sh --fast' and commit the result, or move the hand edit into" >&2
  echo "test.sh: the generator (each generated file names its generator in its \"comment\")." >&2
  exit 1
}
bash tools/regenerate.sh --fast || { echo "test.sh: tools/regenerate.sh --fast failed" >&2; exit 1; }
git diff --exit-code --stat -- content/ || drift
untracked=$(git ls-files --others --exclude-standard -- content/)
if [ -n "$untracked" ]; then
  echo "$untracked" >&2
  drift
fi
# The render tests need no display: SDL's offscreen driver gives them a GL context. The whole
# campaign twice over (label campaign) runs in the optimised build only: under the sanitizers it
# takes a quarter of an hour, and every mission it plays is also won under them one by one.
ctest --preset dev -j "$jobs" -LE campaign
# The optimised build is what players run: its tests catch what only shows there (a type
# whose registration an optimising link dropped, code that behaves differently at -O2).
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
