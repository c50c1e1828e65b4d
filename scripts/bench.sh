#!/usr/bin/env bash
# Runs every benchmark of the game and prints one line per figure, each the
# median of several runs with the spread (lowest to highest) beside it:
#
#   scripts/bench.sh [--runs N] [--only engine levels window] [--levels MODE:N ...]
#
# The window figures need a display: the script starts its own Xvfb at
# 1280x720 and holds Mesa's software rasteriser to two cores, as measured in
# docs/performance.md. Build first, optimised and with the benchmarks on:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOACHLINE_BENCH=ON
#   cmake --build build-release
# The figures come from build-release where it exists, else from build (--build DIR chooses).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
[[ -x "$root/build-release/coachline" ]] && build="$root/build-release"
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" python3 "$root/scripts/bench.py" --build "$build" "$@"
fi
exec python3 "$root/scripts/bench.py" --build "$build" "$@"
