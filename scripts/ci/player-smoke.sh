#!/usr/bin/env bash
# Smoke check of the desktop player on a virtual display: starts PLAYER under
# Xvfb, lets it play for SECONDS, has it write the frame it shows through its
# own renderer (--screenshot-after), and checks the picture is not blank
# (more than one colour).
#   scripts/ci/player-smoke.sh [--screen WxH] [--within S] [--log FILE] SECONDS PLAYER [OPTIONS...]
# PLAYER is the player (build/dev/chores; its generated asset pack must be
# built next to it) or anything that passes the player's options on to it,
# such as ./play.sh. OPTIONS go to the player after its --seed and
# --screenshot-after. --screen is the virtual display's size (default
# 1280x1024); --within the seconds the whole run may take, building
# included (default SECONDS + 60: a player that hangs fails the check);
# --log keeps everything the run printed in FILE as well.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."

screen=1280x1024
within=
log=
while [ $# -gt 0 ]; do
  case $1 in
    --screen) screen=$2; shift 2 ;;
    --within) within=$2; shift 2 ;;
    --log) log=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: player-smoke.sh [--screen WxH] [--within S] [--log FILE] SECONDS PLAYER [OPTIONS...]" >&2; exit 2; }
seconds=$1
player=$2
shift 2
within=${within:-$((seconds + 60))}
[ -x "$player" ] || { echo "player-smoke: no player at $player (build it first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "player-smoke: xvfb-run is missing (scripts/deps.sh installs it)" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shot="$out/player.png"

status=0
timeout "$within" xvfb-run -a -s "-screen 0 ${screen}x24" \
  "$player" --seed 1 --screenshot-after "$seconds" "$shot" "$@" 2>&1 | tee "${log:-/dev/null}" || status=$?
[ "$status" -eq 0 ] || { echo "player-smoke: $player exited with status $status (124: it did not end within ${within} s)" >&2; exit 1; }
[ -s "$shot" ] || { echo "player-smoke: no screenshot written" >&2; exit 1; }

colours=$(python3 "$here/png-colours.py" "$shot")
echo "player-smoke: screenshot has $colours colours"
[ "$colours" -gt 1 ] || { echo "player-smoke: the screenshot is blank" >&2; exit 1; }
