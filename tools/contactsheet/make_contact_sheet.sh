#!/usr/bin/env bash
# Plays every level of the build headless with the autopilot and lays one in-play screenshot of
# each, labelled with the level's name, into one PNG (default docs/levels.png).
#
#   tools/contactsheet/make_contact_sheet.sh [BUILD_DIR] [OUTPUT.png]
#
# Run from the repository root after `make build`. Needs ImageMagick (`montage`).
set -euo pipefail
build="${1:-build}"
out="${2:-docs/levels.png}"
game="$build/ferrolune"
assets="$(cd "$(dirname "$0")/../.." && pwd)/assets"
command -v montage > /dev/null || { echo "the contact sheet needs ImageMagick: sudo apt-get install imagemagick"; exit 1; }
[ -x "$game" ] || { echo "no game at $game: run make build first"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Build index 0 is the menu; the levels follow it.
mapfile -t scenes < <(grep -o '"scenes/[^"]*\.scene"' "$assets/build.json" | tail -n +2 | tr -d '"')
field() { sed -n "s/^  \"$1\": \"\{0,1\}\([^\",]*\)\"\{0,1\},\{0,1\}$/\1/p" "$2"; }

tiles=()
for i in "${!scenes[@]}"; do
  level=$((i + 1))
  name="$(basename "${scenes[$i]}" .scene)"
  # A first run without drawing finds how long the autopilot takes; the second stops a third of
  # the way in and keeps that frame.
  "$game" --headless --no-render --autopilot --level "$level" --frames 30000 --data-dir "$work/data" \
    --report "$work/report.json" > /dev/null
  [ "$(field result "$work/report.json")" = won ] || { echo "$name: not won by the autopilot"; exit 1; }
  frames=$(field frames "$work/report.json")
  shot="$work/level-$level.png"
  "$game" --headless --autopilot --level "$level" --frames $((frames / 3)) --screen 640x360 --data-dir "$work/data" \
    --screenshot "$shot" > /dev/null
  tiles+=(-label "$name" "$shot")
  echo "$name: screenshot at frame $((frames / 3)) of $frames"
done

mkdir -p "$(dirname "$out")"
montage "${tiles[@]}" -font DejaVu-Sans-Bold -pointsize 22 -tile 3x -geometry 480x270+8+8 \
  -background '#ADCBE3' -fill '#1B3350' -define png:compression-level=9 "PNG24:$out"
echo "wrote $out"
