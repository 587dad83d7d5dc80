#!/usr/bin/env bash
# Starts the game in a window; on a machine without a display, plays every level headless with
# the autopilot instead, printing each result and leaving a screenshot of each
# (FERROLUNE_SCREENSHOTS=0: no screenshots, and nothing drawn at all, which is much quicker).
set -euo pipefail
build="${1:-build}"
game="$build/ferrolune"
assets="$(cd "$(dirname "$0")/.." && pwd)/assets"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi

data="${FERROLUNE_DATA_DIR:-$build/autoplay-data}"
mkdir -p "$data"
echo "No display found: playing every level headless with the autopilot instead (reports and screenshots in $data)."

# Build index 0 is the menu; the levels follow it.
levels=$(grep -o '"scenes/[^"]*\.scene"' "$assets/build.json" | tail -n +2 | wc -l)
field() { sed -n "s/^  \"$1\": \"\{0,1\}\([^\",]*\)\"\{0,1\},\{0,1\}$/\1/p" "$2"; }
status=0
for level in $(seq 1 "$levels"); do
  report="$data/level-$level.json"
  shot="$data/level-$level.png"
  if [ "${FERROLUNE_SCREENSHOTS:-1}" = 0 ]; then
    shot="none"
    draw=(--no-render)
  else
    draw=(--screenshot "$shot")
  fi
  if ! "$game" --headless --autopilot --level "$level" --frames 7200 --data-dir "$data" \
      --report "$report" "${draw[@]}"; then
    echo "Level $level: the game stopped with an error"
    status=1
    continue
  fi
  result=$(field result "$report")
  time=$(field levelTime "$report")
  [ "$time" = null ] && time="no" || time=$(LC_ALL=C printf '%.2f' "$time")
  printf 'Level %s (%s): %s, %s points, %s s; screenshot %s\n' "$level" "$(field sceneName "$report")" \
    "$result" "$(field points "$report")" "$time" "$shot"
  [ "$result" = won ] || status=1
done
exit $status
