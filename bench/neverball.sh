#!/usr/bin/env bash
# Neverball's title demo beside Ferrolune's heaviest level, in the same round: both in an
# 800x600 window on the same display, frames counted the same way (Mesa's Gallium HUD, hidden,
# dumping its frame rate once a second),
# and the ratio of the medians. Skips cleanly when Neverball or a display is missing.
#   bench/neverball.sh [BUILD/bench-figures.json]   (run by `make bench` after the figures)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
figures="${1:-$here/build/bench-figures.json}"
game="$(dirname "$figures")/ferrolune"
[ -x "$game" ] || game="$here/build/ferrolune"
seconds="${NEVERBALL_SECONDS:-20}"

if ! command -v neverball > /dev/null; then
  echo "Neverball: not installed, no ratio (install the Debian package neverball to compare)."
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "Neverball: no display, no ratio (run under Xvfb: DISPLAY=:N make bench)."
  exit 0
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Runs a program for the round's seconds with the HUD dumping into a folder of its own.
count_frames() {
  local name="$1"; shift
  mkdir -p "$scratch/$name"
  GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR="$scratch/$name" \
    timeout "$seconds" "$@" > "$scratch/$name.log" 2>&1 || true
}
# The median of the once-a-second frame rates, the first two (start-up) left out.
median_fps() {
  [ -f "$scratch/$1/fps" ] || { echo 0; return; }
  tail -n +3 "$scratch/$1/fps" | sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print 0}'
}

# The level with the slowest Low 800x600 frame in the figures, else Level 1.
level=1
if [ -f "$figures" ]; then
  level=$(awk '/"level":/ {gsub(/[^0-9]/, "", $2); l=$2}
               /"preset": "Low"/ {low=1} /"size": "800x600"/ {if (low) size=1}
               /"median_ms":/ {if (low && size) {gsub(/,/, "", $2); if ($2 > worst) {worst=$2; pick=l}}; low=0; size=0}
               END {print pick ? pick : 1}' "$figures")
fi

mkdir -p "$scratch/home/.neverball" "$scratch/data"
printf 'fullscreen 0\nwidth 800\nheight 600\n' > "$scratch/home/.neverball/neverballrc"
echo '{"Preset": 0}' > "$scratch/data/prefs.json"

HOME="$scratch/home" count_frames neverball neverball
count_frames ferrolune "$game" --screen 800x600 --level "$level" --autopilot --data-dir "$scratch/data"

nb=$(median_fps neverball)
fl=$(median_fps ferrolune)
echo "Neverball title demo: $nb fps; Ferrolune Level $level (Low): $fl fps; LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
awk -v a="$fl" -v b="$nb" 'BEGIN { if (b > 0) printf "ratio: %.2fx Neverball\n", a / b; else print "ratio: none (Neverball gave no frame count)" }'
