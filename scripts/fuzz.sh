#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time each, starting from its committed
# corpus (new inputs go to the build folder, never into the source tree), and prints a table
# of what each reached: inputs run, code edges covered (cov) and features (ft) at the end,
# and the corpus it ended with. Fails on the first crash, hang or sanitizer report; the input
# that did it is left in the build folder as crash-*, timeout-* or oom-*. Leaks are not
# checked, as in the sanitizer tests.
#   scripts/fuzz.sh BUILD_DIR SECONDS_EACH [TARGET...]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
shift 2 || true
# Not at exit either (libvorbisfile keeps 8 bytes of a stream it refused).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
targets=${*:-save preferences input_script scene level font ogg wav replay}
# Seeds beyond the target's own folder: the scene builder starts from the levels too, the
# level target from the scene reproducers that are levels (as tests/fuzz/CMakeLists.txt).
seeds_of() {
  case $1 in
    scene) echo scene/ level/ ;;
    level)
      echo level/
      for file in rain_prefab_null rain_objectcount_max grid_300x300 minimap_16384 level_fog_1e39 \
                  level_platform_speed_0 bodies_1001; do
        echo "scene/$file.scene"
      done ;;
    *) echo "$1/" ;;
  esac
}
total=0
table=""
for name in $targets; do
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus"
  for seeds in $(seeds_of "$name"); do
    case $seeds in
      */) cp -n "$source_dir/tests/fuzz/corpus/$seeds"* "$work/corpus/" 2>/dev/null || true ;;
      *) cp -n "$source_dir/tests/fuzz/corpus/$seeds" "$work/corpus/" 2>/dev/null || true ;;
    esac
  done
  log="$work/log.txt"
  if ! (cd "$work" && "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 \
        -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 -print_final_stats=1 corpus > "$log" 2>&1); then
    tail -n 40 "$log"
    echo "fuzz_$name: FAILED (see $log)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  # The last status line: "#N DONE cov: C ft: F corp: K/SIZE ..." (or its last pulse).
  read -r cov ft corp <<< "$(grep -E '^#[0-9]+' "$log" | tail -n 1 |
    sed -nE 's/.*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 \2 \3/p')"
  echo "fuzz_$name: ${runs:-0} inputs in ${seconds} s, no crash"
  table+=$(printf '%-14s %10s %8s %8s %8s' "$name" "${runs:-0}" "${cov:-?}" "${ft:-?}" "${corp:-?}")$'\n'
  total=$((total + ${runs:-0}))
done
printf '%-14s %10s %8s %8s %8s\n' target inputs cov ft corpus
printf '%s' "$table"
echo "all targets: $total inputs in ${seconds} s each"
