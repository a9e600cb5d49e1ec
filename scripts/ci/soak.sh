#!/usr/bin/env bash
# The soak for CI: random sessions on every screen through the sanitizer
# build's runner. Each of the six soak tests (one per first screen) plays
# for SECONDS (default 40), as many at once as there are cores. The seed is
# CHORES_SOAK_SEED (default 1). A failing session is shrunk to a short
# script in build/asan/tests/soak/; the output names it and the line that
# replays it.
#   scripts/ci/soak.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-40}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target chores-soak chores-sim
echo "== soak: six screens, ${seconds} s each, seed ${CHORES_SOAK_SEED:-1}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
CHORES_SOAK_SECONDS=$seconds ctest --preset asan -L soak -j "$(nproc)" --verbose >"$log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  grep -E '^[0-9]+: soak: .* no failure' "$log" | sed 's/^[0-9]*: //'
else
  cat "$log"
fi
exit "$status"
