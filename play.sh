#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window.
# Extra arguments go to the player (e.g. ./play.sh --size 1280x720).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/chores ]; then
  exec build/release/chores "$@"
fi
# No player in this build yet: play the engine demo headless.
exec build/release/chores-sim --trace /dev/stdout scripts/sim/demo.script
