#!/usr/bin/env bash
# The long forms of the reliability runs in one command: every fuzzing harness for SECONDS each
# (default 300), then the monkey under the sanitizers, then the saved store killed mid-write 1000 times
# and failed at every fault point. Usage: scripts/reliability.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/fuzz.sh" "${1:-300}"
bash "$root/scripts/monkey.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOACHLINE_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target coachline_tests
COACHLINE_KILL_ROUNDS=1000 "$root/build/tests/coachline_tests" \
  --gtest_filter='SavedStoreCrash.*:SavedStoreFaultPoints.*'
