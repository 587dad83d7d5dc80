#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time each, starting from its committed
# corpus (new inputs go to the build folder, never into the source tree), and prints how many
# inputs each ran. Fails on the first crash, hang or sanitizer report; the input that did it
# is left in the build folder as crash-*, timeout-* or oom-*. Leaks are not checked, as in
# the sanitizer tests.
#   scripts/fuzz.sh BUILD_DIR SECONDS_EACH
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
total=0
for name in save preferences input_script scene font ogg wav; do
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus"
  cp -n "$source_dir/tests/fuzz/corpus/$name/"* "$work/corpus/" 2>/dev/null || true
  log="$work/log.txt"
  if ! (cd "$work" && "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 \
        -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 -print_final_stats=1 corpus > "$log" 2>&1); then
    tail -n 40 "$log"
    echo "fuzz_$name: FAILED (see $log)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz_$name: ${runs:-0} inputs in ${seconds} s, no crash"
  total=$((total + ${runs:-0}))
done
echo "all targets: $total inputs"
