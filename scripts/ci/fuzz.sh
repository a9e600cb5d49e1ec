#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build/fuzz (the fuzz
# preset) and runs each for SECONDS (default 30), as many at once as there
# are cores. Each starts from its seed corpus in the tree
# (tests/fuzz/corpus/TARGET) and from what earlier runs on this machine
# found (build/fuzz/corpus/TARGET). A crash, leak, hang, memory blow-up or
# failed check of any target fails the script, which prints the input it
# kept and the line that replays it.
#   scripts/ci/fuzz.sh [SECONDS] [TARGET...]     targets: plist particle_image png script options settings
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(plist particle_image png script options settings)
jobs=${FUZZ_JOBS:-$(nproc)}

echo "== fuzz: building the targets (build/fuzz, clang)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Longest input for each target: a few times its largest real file.
max_len() {
  case $1 in
    options) echo 1024 ;;
    script | settings) echo 4096 ;;
    plist) echo 8192 ;;
    *) echo 16384 ;;
  esac
}

out=build/fuzz
mkdir -p "$out/logs" "$out/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run() {
  local t=$1 dict=()
  [ -f "tests/fuzz/dict/$t.dict" ] && dict=("-dict=tests/fuzz/dict/$t.dict")
  mkdir -p "$out/corpus/$t"
  "$out/fuzz_$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "${dict[@]}" -artifact_prefix="$out/artifacts/$t-" \
    "$out/corpus/$t" "tests/fuzz/corpus/$t" >"$out/logs/$t.log" 2>&1
}

echo "== fuzz: ${targets[*]}, ${seconds} s each, $jobs at a time"
declare -A pids
running=0
for t in "${targets[@]}"; do
  [ -x "$out/fuzz_$t" ] || { echo "fuzz: no target '$t'" >&2; exit 2; }
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  rm -f "$out/artifacts/$t-"*
  run "$t" &
  pids[$t]=$!
  running=$((running + 1))
done

failed=()
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $t: no failure in $runs runs ($(find "$out/corpus/$t" -type f | wc -l) inputs kept)"
  else
    failed+=("$t")
  fi
done

for t in "${failed[@]}"; do
  echo
  echo "== fuzz: $t FAILED; the end of $out/logs/$t.log:"
  grep -v -e '^#[0-9]' -e 'NEW_FUNC' "$out/logs/$t.log" | tail -40
  for a in "$out/artifacts/$t-"*; do
    [ -e "$a" ] || continue
    echo "fuzz: the input: $a"
    echo "fuzz: replay it:  $out/fuzz_$t $a"
    echo "fuzz: or without libFuzzer, in the debug build:  build/dev/fuzz_$t $a"
  done
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}" >&2; exit 1; }
echo "fuzz: all ${#targets[@]} targets ran ${seconds} s without a failure"
