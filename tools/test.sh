#!/usr/bin/env bash
# Installs what Hardcover needs, builds the sanitizer build (warnings are errors)
# and runs every test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
# The render tests need no display: SDL's offscreen driver gives them a GL context.
ctest --preset dev -j "$(nproc)"
