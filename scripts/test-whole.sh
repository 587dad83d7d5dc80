#!/usr/bin/env bash
# Every test binary of a build run whole, once, in one process each: a test that passes alone
# under ctest must also pass after every test before it in its binary. Binaries run side by
# side (JOBS at a time); each one's output is kept in BUILD/test-whole/NAME.log and shown when
# it fails. WHOLE_SHARDS=N splits each binary into N processes (gtest's sharding: each runs
# every Nth test, in order, one after another), so a slow build still runs side by side.
# Usage: scripts/test-whole.sh BUILD [JOBS]
set -uo pipefail
build=${1:?usage: scripts/test-whole.sh BUILD [JOBS]}
jobs=${2:-$(nproc)}
cd "$(dirname "$0")/.."

logs="$build/test-whole"
mkdir -p "$logs" "$build/test-tmp"
mapfile -t binaries < <(find "$build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort)
if [ ${#binaries[@]} -eq 0 ]; then
  echo "test-whole: no test binaries in $build/tests" >&2
  exit 1
fi

# Each binary (or shard) in the folder ctest runs it in, with the same scratch folder.
shards=${WHOLE_SHARDS:-1}
rm -f "$logs"/*.log "$logs/status"
for b in "${binaries[@]}"; do
  for ((i = 0; i < shards; i++)); do echo "$b $i"; done
done |
  xargs -P "$jobs" -L1 sh -c 'cd "$(dirname "$4")" && GTEST_TOTAL_SHARDS=$2 GTEST_SHARD_INDEX=$5 TMPDIR="$1" "./$(basename "$4")" > "$3/$(basename "$4").$5.log" 2>&1; echo "$? $(basename "$4") $5" >> "$3/status"' \
    _ "$(realpath "$build/test-tmp")" "$shards" "$(realpath "$logs")"

failed=0
for b in "${binaries[@]}"; do
  name=$(basename "$b")
  for ((i = 0; i < shards; i++)); do
    status=$(awk -v n="$name" -v i="$i" '$2 == n && $3 == i { print $1 }' "$logs/status")
    what=$name; [ "$shards" -gt 1 ] && what="$name (shard $((i + 1)) of $shards)"
    if [ "$status" = 0 ]; then
      echo "test-whole: $what passed"
    else
      echo "test-whole: $what failed (exit ${status:-none}); its log:"
      cat "$logs/$name.$i.log"
      failed=1
    fi
  done
done
exit $failed
