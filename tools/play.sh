#!/usr/bin/env bash
# Installs what Hardcover needs, builds the optimised game and starts it.
# Extra arguments go to the game, e.g. `bash tools/play.sh --mission 1`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hardcover
exec ./build/release/src/app/hardcover "$@"
