#!/usr/bin/env bash
# Regenerates the README's pictures with the headless runner.
#   scripts/screens.sh [BUILD_DIR]   (default build/dev; build it first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
sim="$build/chores-sim"
out=docs/screens
mkdir -p "$out"
script=$(mktemp)
trap 'rm -f "$script"' EXIT

cat > "$script" <<EOS
wait 3.5
screenshot $out/home.png
tap 435 198
wait 1.5
screenshot $out/level-select.png
drag 600 384 300 384 0.3
wait 0.6
screenshot $out/level-select-page2.png
EOS
"$sim" --size 640x480 "$script"
# Each level's script takes its own pictures into the folder it runs in.
sim_abs=$(realpath "$sim")
for level in trip recycle fruit cleaning; do
  (cd "$out" && "$sim_abs" --seed 1 --size 640x480 "../../scripts/sim/$level.script" >/dev/null)
done
(cd "$out" && "$sim_abs" --start FruitCutting --seed 1 --size 640x480 ../../scripts/sim/fruit-bomb.script >/dev/null)
"$build/chores-assets" sheet "$build/assets" "$out/pack-sheet.png" --tile 112 --columns 12
echo "pictures written to $out"
