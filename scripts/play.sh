#!/usr/bin/env bash
# Builds the game and runs its main job headless. Arguments go to the game; see --help.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target highway_racer
exec build/default/app/highway_racer "$@"
