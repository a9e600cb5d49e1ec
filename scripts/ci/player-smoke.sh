#!/usr/bin/env bash
# Smoke check of the desktop player on a virtual display: starts `chores`
# under Xvfb, lets it play for a few seconds, has it write the frame it shows
# through its own renderer (--screenshot-after), and checks the picture is
# not blank (more than one colour).
#   scripts/ci/player-smoke.sh [BUILD_DIR] [SECONDS] [PLAYER OPTIONS...]
# BUILD_DIR defaults to build/dev; the player and its generated asset pack
# (BUILD_DIR/assets) must be built there. Further options go to the player
# (e.g. --assets DIR, --start CLASS).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/dev}
seconds=${2:-3}
shift $(($# < 2 ? $# : 2))
player="$build/chores"
[ -x "$player" ] || { echo "player-smoke: no player at $player (build it first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "player-smoke: xvfb-run is missing (scripts/deps.sh installs it)" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shot="$out/player.png"

# A hard limit well past the screenshot: a player that hangs fails the check.
# No sound card on CI: SDL's dummy audio driver takes the mix.
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} timeout $((seconds + 60)) \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$player" --seed 1 --screenshot-after "$seconds" "$shot" --verbose "$@"

[ -s "$shot" ] || { echo "player-smoke: no screenshot written" >&2; exit 1; }

# Count the colours without extra tools: Python's zlib reads the PNG the
# player wrote (8-bit RGBA, no interlace, as libpng's simplified API writes).
colours=$(python3 - "$shot" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and ctype == 6, "expected 8-bit RGBA"
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw, stride, bpp = zlib.decompress(idat), width * 4, 4
prev, seen = bytearray(stride), set()
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    seen.update(bytes(line[i:i + 3]) for i in range(0, stride, 4))
    prev = line
print(len(seen))
PY
)
echo "player-smoke: screenshot has $colours colours"
[ "$colours" -gt 1 ] || { echo "player-smoke: the screenshot is blank" >&2; exit 1; }
