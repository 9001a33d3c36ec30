#!/usr/bin/env bash
# Builds and runs the test suite: by default the optimised build, the address and undefined-behaviour
# sanitizer build, and the thread sanitizer build of the tests where threads meet.
# Usage: [JOBS=n] scripts/test.sh [preset ...]   (presets: default, asan, tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan tsan)
jobs=${JOBS:-$(nproc)}   # JOBS caps the build and test parallelism
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

for preset in "${presets[@]}"; do
  echo "=== ${preset} build ==="
  cmake --preset "$preset" -DGAME_WARNINGS_AS_ERRORS="$werror" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    # Once more as on a stranger's machine: German numbers, a zone with odd offsets, no home folder,
    # and an empty temporary folder that must stay empty.
    echo "=== ${preset} tests, German locale, Chatham time, no HOME ==="
    scratch=$(mktemp -d)
    env -u HOME LC_ALL=de_DE.UTF-8 TZ=Pacific/Chatham TMPDIR="$scratch" ctest --preset "$preset" -j "$jobs"
    if [ -n "$(ls -A "$scratch")" ]; then
      echo "the tests left files in the temporary folder:" >&2
      ls -A "$scratch" >&2
      rm -rf "$scratch"
      exit 1
    fi
    rmdir "$scratch"
  fi
done
