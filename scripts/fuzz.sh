#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in build-fuzz/
# and runs each for SECONDS (default 60) on its corpus in fuzz/corpus/NAME/. New inputs that add
# coverage are written to the corpus; a crashing input is kept there too, so that the test suite
# replays it from then on. Usage: scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
jobs="${COACHLINE_FUZZ_JOBS:-8}"

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOACHLINE_SANITIZE=ON -DCOACHLINE_FUZZ=ON -DCOACHLINE_TESTS=OFF -DCOACHLINE_BENCH=OFF \
  -DCOACHLINE_WERROR=OFF >/dev/null
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(settings remote_values scene script notification_schedule store_open)
cmake --build "$root/build-fuzz" -j "$jobs" --target "${names[@]/#/fuzz_}"

failed=0
for name in "${names[@]}"; do
  corpus="$root/fuzz/corpus/$name"
  mkdir -p "$corpus"
  log="$root/build-fuzz/fuzz_$name.log"
  echo "fuzz_$name: $seconds s"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$corpus/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz_$name: $runs executions, no failure"
  else
    echo "fuzz_$name: FAILED, see $log; the input is kept in $corpus" >&2
    failed=1
  fi
done
exit "$failed"
