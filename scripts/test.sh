#!/usr/bin/env bash
# Installs what is missing, then builds three times and tests: a normal build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer each run every test, and a Release build as
# packagers make it must build. Warnings are errors in all three.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOACHLINE_TESTS=ON \
  -DCOACHLINE_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j "$jobs")

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOACHLINE_SANITIZE=ON \
  -DCOACHLINE_TESTS=ON -DCOACHLINE_BENCH=OFF -DCOACHLINE_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --no-tests=error -j "$jobs")

cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOACHLINE_TESTS=ON \
  -DCOACHLINE_BENCH=OFF -DCOACHLINE_WERROR=ON >/dev/null
cmake --build "$root/build-release" -j "$jobs"
