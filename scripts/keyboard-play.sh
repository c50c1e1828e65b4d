#!/usr/bin/env bash
# Plays a level in the window under Xvfb with real key events alone (see
# keyboard_play.py): exits 0 once the level is complete. Not part of the test
# suite: it plays in real time (route level 1 takes a few minutes).
#   scripts/keyboard-play.sh [--level route:1] [--shots DIR] [--bin build/coachline]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/coachline"
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --bin) bin="$2"; shift 2 ;;
        *) args+=("$1"); shift ;;
    esac
done
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" python3 "$root/scripts/keyboard_play.py" --bin "$bin" "${args[@]}"
