#!/usr/bin/env bash
# The runner's screenshots of the home screen at every frame size that used
# to crash or garble SDL's software triangles, from one pixel to 4096 x 4096:
# each size drawn by two runs must be the same bytes and the size asked for,
# and not blank. Under the sanitizer build this is the memory check too.
#   scripts/ci/size-sweep.sh CHORES_SIM [WxH ...]
set -euo pipefail

sim=${1:?usage: size-sweep.sh CHORES_SIM [WxH ...]}
shift
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
  sizes=(1x1 1366x768 1280x960 1600x900 1920x1080 1920x1200 2048x1536 2400x1080 2560x1440
         1080x1920 4096x768 1024x4096 4096x4096)
fi
[ -x "$sim" ] || { echo "size-sweep: no runner at $sim" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "size-sweep: $*" >&2; exit 1; }

# Width and height from the PNG header (big-endian, bytes 16..23).
png_size() {
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

for size in "${sizes[@]}"; do
  # Half a second in: the background, the title and the buttons are up.
  for run in a b; do
    printf 'wait 0.5\nscreenshot %s\n' "$out/$size-$run.png" > "$out/script"
    "$sim" --seed 1 --size "$size" "$out/script" || fail "$size: the runner failed (status $?)"
  done
  [ "$(png_size "$out/$size-a.png")" = "$size" ] || fail "$size: the picture is $(png_size "$out/$size-a.png")"
  cmp -s "$out/$size-a.png" "$out/$size-b.png" || fail "$size: two runs drew different pictures"
  # A blank frame compresses to a handful of distinct filtered bytes; a
  # picture to many. (One pixel is one colour, whatever is drawn.)
  if [ "$size" != 1x1 ]; then
    distinct=$(python3 - "$out/$size-a.png" <<'PY'
import struct, sys, zlib
data, pos, idat = open(sys.argv[1], "rb").read(), 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
print(len(set(zlib.decompress(idat)[::5])))
PY
)
    [ "$distinct" -gt 32 ] || fail "$size: the picture looks blank ($distinct distinct bytes)"
  fi
  echo "size-sweep: $size ok"
  rm -f "$out/$size-a.png" "$out/$size-b.png"
done
echo "size-sweep: ${#sizes[@]} sizes ok"
