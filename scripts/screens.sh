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
"$build/chores-assets" sheet "$build/assets" "$out/pack-sheet.png"
echo "pictures written to $out"
