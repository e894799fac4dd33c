#!/usr/bin/env bash
# Installs what Hardcover needs, builds the sanitizer build (warnings are errors) and the
# optimised build, and runs every test in both. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
# The render tests need no display: SDL's offscreen driver gives them a GL context.
ctest --preset dev -j "$jobs"
# The optimised build is what players run: its tests catch what only shows there (a type
# whose registration an optimising link dropped, code that behaves differently at -O2).
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
