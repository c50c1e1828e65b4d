#!/usr/bin/env bash
# The long forms of the reliability runs in one command: every fuzzing harness for SECONDS each
# (default 300), then the monkey under the sanitizers. Usage: scripts/reliability.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/fuzz.sh" "${1:-300}"
bash "$root/scripts/monkey.sh"
