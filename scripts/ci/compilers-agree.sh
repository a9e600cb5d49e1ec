#!/usr/bin/env bash
# CI: the same script and seed give the same run whichever compiler built
# the runner. Plays a few of the scripts through the dev build's chores-sim
# (GCC) and through the clang preset's, each run in an empty folder of its
# own, and compares everything the two runs wrote there byte for byte: the
# trace, the scene dumps and the screenshots (both draw through the same SDL
# library, so their pixels agree too).
#   scripts/ci/compilers-agree.sh [GCC_BUILD [CLANG_BUILD]]   (build/dev build/clang)
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
builds=("${1:-build/dev}" "${2:-build/clang}")
for b in "${builds[@]}"; do
  [ -x "$b/chores-sim" ] || { echo "compilers-agree: no $b/chores-sim; build it first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One case a line: a name, the start class ("-": the home screen) and a
# script of scripts/sim.
cases=(
  "demo DemoScene demo.script"
  "trip - trip.script"
  "fruit - fruit.script"
  "game - game.script"
)
failed=0
for c in "${cases[@]}"; do
  read -r name start script <<<"$c"
  opts=(--seed 1 --trace trace.jsonl)
  [ "$start" = - ] || opts+=(--start "$start")
  for i in 0 1; do
    mkdir "$work/$name-$i"
    (cd "$work/$name-$i" && "$repo/${builds[$i]}/chores-sim" "${opts[@]}" "$repo/scripts/sim/$script")
  done
  one="$work/$name-0" two="$work/$name-1"
  files=$(cd "$one" && ls)
  if [ "$files" != "$(cd "$two" && ls)" ]; then
    echo "$name: the runs wrote different files:" >&2
    diff <(echo "$files") <(cd "$two" && ls) >&2 || true
    failed=1
    continue
  fi
  differ=()
  for f in $files; do
    cmp -s "$one/$f" "$two/$f" || differ+=("$f")
  done
  if [ ${#differ[@]} -eq 0 ]; then
    echo "$name: the same $(echo "$files" | wc -l) files ($(wc -l <"$one/trace.jsonl") trace events)"
    continue
  fi
  failed=1
  for f in "${differ[@]}"; do
    echo "$name: $f differs between ${builds[0]} and ${builds[1]}: $(cmp "$one/$f" "$two/$f" | sed 's/.*differ: //')" >&2
    # A trace shows its first differing lines (a dump is one long line).
    case "$f" in
      *.jsonl) diff "$one/$f" "$two/$f" | head -n 6 | cut -c 1-200 >&2 || true ;;
    esac
  done
done
[ "$failed" -eq 0 ] || { echo "compilers-agree: GCC and clang builds played differently" >&2; exit 1; }
echo "compilers-agree: ${builds[0]} and ${builds[1]} played ${#cases[@]} scripts alike"
