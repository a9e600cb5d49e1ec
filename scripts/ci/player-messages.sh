#!/usr/bin/env bash
# What the desktop player says where it cannot play in a window or aloud, run
# for real: with no display, one line of its own (not the Wayland client's
# XDG_RUNTIME_DIR complaint first) whose headless command really plays the
# engine demo; with no display and a bad --start, the bad class; with no
# sound card (SDL's ALSA output where there is no card), at most one line
# that it plays silently, not ALSA's own; and --help with exit status 0.
#   scripts/ci/player-messages.sh [BUILD_DIR]    (default build/dev)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."

build=${1:-build/dev}
player="$build/chores"
[ -x "$player" ] || { echo "player-messages: no player at $player (build it first)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "player-messages: $*" >&2; exit 1; }
# run NAME EXPECTED_STATUS COMMAND...: stdout to NAME.out, stderr to NAME.err.
run() {
  local name=$1 want=$2 status=0
  shift 2
  "$@" >"$out/$name.out" 2>"$out/$name.err" || status=$?
  [ "$status" -eq "$want" ] || { cat "$out/$name.err" >&2; fail "$name: exit status $status, not $want"; }
}
one_line() { # NAME PATTERN: standard error is exactly one line, matching PATTERN
  [ "$(wc -l <"$out/$1.err")" -eq 1 ] && grep -qE "$2" "$out/$1.err" ||
    { cat "$out/$1.err" >&2; fail "$1: not one line matching '$2'"; }
}
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)

run no-display 1 "${headless[@]}" "$player" --seed 1
one_line no-display '^chores: no display to open a window on \(.*--start DemoScene'
echo "no display: $(cat "$out/no-display.err")"

# The command the line names, pasted in the repository as it says.
hint=$(sed -n 's/.* in the repository: //p' "$out/no-display.err")
[ -n "$hint" ] || fail "no-display: the line names no command"
run hint 0 bash -c "$hint"
grep -q '"ev":"scene","name":"DemoScene"' "$out/hint.out" || fail "the no-display command does not play the demo"
echo "no display: its command plays the demo ($(grep -c '^{"frame"' "$out/hint.out") trace events)"

run bad-start 2 "${headless[@]}" "$player" --start NoSuchScreen
one_line bad-start "^chores: --start: unknown screen class 'NoSuchScreen'; known classes: .*MarketScene"
echo "no display, bad --start: $(cat "$out/bad-start.err")"

run help 0 "$player" --help
grep -q -- '--screenshot-after S FILE' "$out/help.out" || fail "--help does not explain --screenshot-after"
[ ! -s "$out/help.err" ] || fail "--help wrote to standard error"

run no-sound 0 env SDL_AUDIODRIVER=alsa xvfb-run -a "$player" --seed 1 --screenshot-after 0.5 "$out/shot.png"
! grep -q 'ALSA lib' "$out/no-sound.err" || { cat "$out/no-sound.err" >&2; fail "ALSA's own lines reach the player's user"; }
[ "$(grep -c 'playing silently' "$out/no-sound.err")" -le 1 ] || fail "more than one line about playing silently"
grep -v '^chores: screenshot written' "$out/no-sound.err" | grep -qv 'playing silently' &&
  { cat "$out/no-sound.err" >&2; fail "the sound check printed more than its one line"; }
echo "sound: $(grep 'playing silently' "$out/no-sound.err" || echo 'an output opened')"
echo "player-messages: ok"
