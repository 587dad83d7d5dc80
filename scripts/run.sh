#!/usr/bin/env bash
# Starts the game in a window; on a machine without a display, plays it headless instead.
set -euo pipefail
build="${1:-build}"
game="$build/ferrolune"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi

data="${FERROLUNE_DATA_DIR:-$build/autoplay-data}"
mkdir -p "$data"
echo "No display found: playing headless with the autopilot instead (results and screenshots in $data)."
"$game" --headless --autopilot --frames 600 --data-dir "$data" --report "$data/report.json"
echo "Done: $(tr -d '\n' < "$data/report.json" | sed 's/  */ /g')"
