#!/usr/bin/env bash
# Sets up the machine and runs every test: the debug build and the sanitizer
# build (AddressSanitizer + UndefinedBehaviorSanitizer), each with its whole
# suite (unit, behaviour, runner and host tests).
# PRESETS="dev" ./test.sh runs one build only.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)
for preset in ${PRESETS:-dev asan}; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
