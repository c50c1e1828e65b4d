#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
# Its own build folder, so that the test command's build keeps its tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" --game
cmake -S "$root" -B "$root/build-play" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOACHLINE_TESTS=OFF -DCOACHLINE_BENCH=OFF >/dev/null
cmake --build "$root/build-play" --target coachline
exec "$root/build-play/coachline" "$@"
