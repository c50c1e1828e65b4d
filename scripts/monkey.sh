#!/usr/bin/env bash
# The monkey's long form: random taps and driving in every scene, under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, as scripts/test.sh builds it).
# Usage: scripts/monkey.sh [SEEDS] [SECONDS_PER_SCENE]   (default 20 seeds, 20 s a scene)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seeds="${1:-20}"
seconds="${2:-20}"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOACHLINE_SANITIZE=ON \
  -DCOACHLINE_BENCH=OFF -DCOACHLINE_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)" --target coachline_tests
start=$(date +%s)
COACHLINE_MONKEY_SEEDS="$seeds" COACHLINE_MONKEY_SECONDS="$seconds" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$root/build-asan/tests/coachline_tests" --gtest_filter='Monkey.*'
echo "monkey: $seeds seeds, $seconds s of game time per scene, $(( $(date +%s) - start )) s, no failure"
