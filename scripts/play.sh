#!/usr/bin/env bash
# Builds the game and plays it: in a window where a display exists, else one race headless.
# Arguments go to the game; see --help. Building the game builds its windowed executable too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
log=build/default/play-build.log
if ! cmake --build --preset default -j "$(nproc)" --target highway_racer >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi
exec build/default/app/highway_racer "$@"
