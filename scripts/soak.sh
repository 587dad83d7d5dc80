#!/usr/bin/env bash
# The soak: every level of the build played headless with random input (steering, pauses,
# the buttons of the in-game windows, touches, focus changes) for a number of game minutes
# each. Anonymous memory (the heap, without mapped files) is sampled every second; the soak
# fails on a sanitizer report, a crash, an error exit, or memory that grows by more than
# SOAK_LIMIT % (5) over its peak in the first SOAK_SETTLE game minutes (1).
#   scripts/soak.sh EXECUTABLE MINUTES_EACH [SEED]
# SOAK_LEVELS="1 5" plays only those build indices; SOAK_PARALLEL=3 plays that many at once;
# SOAK_KEEP=DIR keeps the scripts, logs and samples there; SOAK_FLAGS adds options of the game.
set -euo pipefail
exe=${1:?executable}
minutes=${2:-20}
seed=${3:-1}
settle=${SOAK_SETTLE:-1}
limit=${SOAK_LIMIT:-5}
parallel=${SOAK_PARALLEL:-1}
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${SOAK_KEEP:-}" ]; then
  work=$SOAK_KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/ferrolune-soak.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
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
      local kind=$((RANDOM % 20))
      case $kind in
        0) echo "{\"at\": $at, \"key\": \"Escape\"}" ;;
        1) echo "{\"at\": $at, \"press\": \"${buttons[RANDOM % ${#buttons[@]}]}\"}" ;;
        2) echo "{\"at\": $at, \"touch\": {\"id\": $((RANDOM % 3)), \"phase\": \"began\", \"x\": $((RANDOM % 320)), \"y\": $((RANDOM % 180))}}" ;;
        3) echo "{\"at\": $at, \"touch\": {\"id\": $((RANDOM % 3)), \"phase\": \"ended\", \"x\": $((RANDOM % 320)), \"y\": $((RANDOM % 180))}}" ;;
        4) echo "{\"at\": $at, \"click\": {\"x\": $((RANDOM % 320)), \"y\": $((RANDOM % 180))}}" ;;
        5) echo "{\"at\": $at, \"focus\": $([ $((RANDOM % 2)) -eq 0 ] && echo false || echo true)}" ;;
        *) echo "{\"at\": $at, \"axis\": \"${axes[RANDOM % 2]}\", \"value\": $((RANDOM % 3 - 1))}" ;;
      esac
      # A dialog that this opened is cancelled before the next event: no random click quits
      # the game from the menu's "Exit?" before its time.
      if [ "$kind" -le 4 ]; then
        tenth=$((tenth + 1))
        echo ", {\"at\": $((tenth / 10)).$((tenth % 10)), \"press\": \"Cancel\"}"
      fi
      n=$((n + 1))
    done
    echo "]"
  } > "$file"
}

# Plays one level; its verdict goes to level$N.result, its exit status is the verdict's.
play() {
  local level=$1
  local script="$work/level$level.json" log="$work/level$level.log" samples="$work/level$level.mem"
  write_script "$script" $((minutes * 60)) $((seed * 100 + level))
  local start end pid rc
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  "$exe" --headless --screen 320x180 ${SOAK_FLAGS:-} --data-dir "$work/data$level" --level "$level" --frames "$frames" \
    --seed "$((seed * 100 + level))" --input-script "$script" --report "$work/level$level.report.json" \
    > /dev/null 2> "$log" &
  pid=$!
  : > "$samples"
  while kill -0 "$pid" 2> /dev/null; do
    # seconds, anonymous kB, resident kB
    awk -v t="$(date +%s.%N)" '/^RssAnon:/ {a = $2} /^VmRSS:/ {r = $2} END {if (a) print t, a, r}' \
      "/proc/$pid/status" >> "$samples" 2> /dev/null || true
    sleep 1
  done
  set +e
  wait "$pid"
  rc=$?
  set -e
  end=$(date +%s.%N)
  # Game minutes from the share of the run's wall time; the peak before and after the settling
  # time, and the peak of the last minute.
  local first later last growth
  read -r first later last <<< "$(awk -v start="$start" -v end="$end" -v minutes="$minutes" -v settle="$settle" '
    { t = ($1 - start) / (end - start) * minutes
      if (t <= settle) { if ($2 > first) first = $2 } else if ($2 > later) later = $2
      if (t >= minutes - 1 && $2 > last) last = $2 }
    END { print first + 0, later + 0, last + 0 }' "$samples")"
  growth=$(awk -v a="$first" -v b="$later" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", (b - a) * 100 / a; else print "0.00" }')
  {
    echo "level $level: exit $rc, $(wc -l < "$samples") samples, anonymous memory: peak ${first} kB in the first $settle min, ${later} kB after (${growth} %), ${last} kB in the last minute, $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", e - s }') s"
    if [ "$rc" -ne 0 ] || grep -qE "ERROR: AddressSanitizer|runtime error:|LeakSanitizer" "$log"; then
      echo "level $level: FAILED (seed $seed)"
      # The sanitizer's report from its first line, else the end of the log.
      if grep -q "^==[0-9]*==ERROR\|runtime error:" "$log"; then
        sed -n '/^==[0-9]*==ERROR\|runtime error:/,$p' "$log" | head -n 60
      else
        tail -n 30 "$log"
      fi
      rc=1
    elif ! grep -q "\"frames\": $frames," "$work/level$level.report.json"; then
      echo "level $level: FAILED, the run ended before its $frames frames: $(grep -o '"frames": [0-9]*' "$work/level$level.report.json")"
      rc=1
    elif awk -v g="$growth" -v l="$limit" 'BEGIN { exit !(g > l) }'; then
      echo "level $level: FAILED, memory grew by ${growth} % (limit $limit %)"
      rc=1
    fi
  } > "$work/level$level.result"
  return "$rc"
}

status=0
running=0
list=${SOAK_LEVELS:-$(seq 1 "$levels")}
for level in $list; do
  play "$level" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for level in $list; do cat "$work/level$level.result"; done
exit $status
