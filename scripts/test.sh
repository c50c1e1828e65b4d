#!/usr/bin/env bash
# Installs what is missing, then builds twice and tests: the game as packagers build it (Release) and
# one build with AddressSanitizer and UndefinedBehaviorSanitizer each run every test, and the Release
# build's suite runs once more as one shuffled process (no test may lean on what another left behind).
# Warnings are errors in both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOACHLINE_TESTS=ON \
  -DCOACHLINE_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j "$jobs")
(cd "$root/build" && ./tests/coachline_tests --gtest_shuffle --gtest_brief=1)

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOACHLINE_SANITIZE=ON \
  -DCOACHLINE_TESTS=ON -DCOACHLINE_BENCH=OFF -DCOACHLINE_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --no-tests=error -j "$jobs")
