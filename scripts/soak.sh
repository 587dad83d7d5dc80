#!/usr/bin/env bash
# The soak: every level of the build played headless with random input (steering, pauses,
# the buttons of the in-game windows, touches) for a number of game minutes each, on a build
# with the sanitizers. Memory (resident set) is sampled while it runs; the soak fails on a
# sanitizer report, a crash, an error exit, or memory that grows by more than 5 % over its
# peak in the first game minute.
#   scripts/soak.sh EXECUTABLE MINUTES_EACH [SEED]
# SOAK_LEVELS="1 5" plays only those build indices.
set -euo pipefail
exe=${1:?executable}
minutes=${2:-20}
seed=${3:-1}
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/ferrolune-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A small quarantine, so freed memory the sanitizer holds back does not read as growth.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}:quarantine_size_mb=16"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

levels=$(grep -o '"scenes/[^"]*\.scene"' "$source_dir/assets/build.json" | wc -l)
levels=$((levels - 1))  # the menu is scene 0
frames=$((minutes * 60 * 60))

# A random script: an event every quarter second of the run's game time.
write_script() {
  local file=$1 seconds=$2 n=0
  RANDOM=$3
  {
    echo "["
    local buttons=(ButtonPause ButtonResume ButtonRestart ButtonNextLevel ButtonExit ButtonCancel)
    local axes=(Horizontal Vertical)
    for ((tenth = 5; tenth < seconds * 10; tenth += 2 + RANDOM % 4)); do
      local at="$((tenth / 10)).$((tenth % 10))"
      [ $n -gt 0 ] && echo ","
      case $((RANDOM % 20)) in
        0) echo "{\"at\": $at, \"key\": \"Escape\"}" ;;
        1) echo "{\"at\": $at, \"press\": \"${buttons[RANDOM % ${#buttons[@]}]}\"}" ;;
        2) echo "{\"at\": $at, \"touch\": {\"id\": $((RANDOM % 3)), \"phase\": \"began\", \"x\": $((RANDOM % 320)), \"y\": $((RANDOM % 180))}}" ;;
        3) echo "{\"at\": $at, \"touch\": {\"id\": $((RANDOM % 3)), \"phase\": \"ended\", \"x\": $((RANDOM % 320)), \"y\": $((RANDOM % 180))}}" ;;
        4) echo "{\"at\": $at, \"click\": {\"x\": $((RANDOM % 320)), \"y\": $((RANDOM % 180))}}" ;;
        *) echo "{\"at\": $at, \"axis\": \"${axes[RANDOM % 2]}\", \"value\": $((RANDOM % 3 - 1))}" ;;
      esac
      n=$((n + 1))
    done
    echo "]"
  } > "$file"
}

status=0
for level in ${SOAK_LEVELS:-$(seq 1 "$levels")}; do
  script="$work/level$level.json"
  write_script "$script" $((minutes * 60)) $((seed * 100 + level))
  data="$work/data$level"
  log="$work/level$level.log"
  samples="$work/level$level.rss"
  start=$(date +%s.%N)
  "$exe" --headless --screen 320x180 --data-dir "$data" --level "$level" --frames "$frames" \
    --seed "$((seed * 100 + level))" --input-script "$script" > /dev/null 2> "$log" &
  pid=$!
  : > "$samples"
  while kill -0 "$pid" 2> /dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
    [ -n "$rss" ] && echo "$(date +%s.%N) $rss" >> "$samples"
    sleep 1
  done
  set +e
  wait "$pid"
  rc=$?
  set -e
  end=$(date +%s.%N)
  # The first game minute is the first 1/minutes of the run's wall time.
  read -r first later <<< "$(awk -v start="$start" -v end="$end" -v minutes="$minutes" '
    { t = ($1 - start) / (end - start) * minutes
      if (t <= 1) { if ($2 > first) first = $2 } else if ($2 > later) later = $2 }
    END { print first + 0, later + 0 }' "$samples")"
  growth=$(awk -v a="$first" -v b="$later" 'BEGIN { if (a > 0 && b > 0) printf "%.1f", (b - a) * 100 / a; else print "0.0" }')
  echo "level $level: exit $rc, $(wc -l < "$samples") samples, peak RSS first minute ${first} kB, after ${later} kB (${growth} %), $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", e - s }') s"
  if [ "$rc" -ne 0 ] || grep -qE "ERROR: AddressSanitizer|runtime error:|LeakSanitizer" "$log"; then
    echo "level $level: FAILED (seed $seed)"
    # The sanitizer's report from its first line, else the end of the log.
    if grep -q "^==[0-9]*==ERROR\|runtime error:" "$log"; then
      sed -n '/^==[0-9]*==ERROR\|runtime error:/,$p' "$log" | head -n 60
    else
      tail -n 30 "$log"
    fi
    status=1
  elif awk -v g="$growth" 'BEGIN { exit !(g > 5.0) }'; then
    echo "level $level: FAILED, memory grew by ${growth} %"
    status=1
  fi
done
exit $status
