#!/usr/bin/env bash
# Sets up the machine, builds what it takes to play (the player and its
# placeholder art, optimised, in build/release) and starts the game in a
# window. Extra arguments go to the player (./play.sh --help lists them);
# files they name are found from the folder play.sh is run in. Warnings never
# stop this build; the dev and asan builds CI checks make them errors.
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
say() { echo "play.sh: $*"; }
(
  cd "$repo"
  say "checking the Debian packages the game needs (scripts/deps.sh)"
  scripts/deps.sh
  say "configuring the optimised build in build/release"
  cmake --preset release >/dev/null
  say "building the player and its placeholder art (the first time takes a few minutes)"
  cmake --build --preset release -j "$(nproc)" --target chores_player assets
)
say "starting the game: build/release/chores${*:+ $*}"
exec "$repo/build/release/chores" "$@"
