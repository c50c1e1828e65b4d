#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" --game
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOACHLINE_TESTS=OFF -DCOACHLINE_BENCH=OFF >/dev/null
cmake --build "$root/build" --target coachline
exec "$root/build/coachline" "$@"
