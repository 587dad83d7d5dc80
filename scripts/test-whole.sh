#!/usr/bin/env bash
# Every test binary of a build run whole, once, in one process each: a test that passes alone
# under ctest must also pass after every test before it in its binary. Binaries run side by
# side (JOBS at a time); each one's output is kept in BUILD/test-whole/NAME.log and shown when
# it fails.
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

# Each binary in the folder ctest runs it in, with the same scratch folder.
rm -f "$logs/status"
printf '%s\n' "${binaries[@]}" |
  xargs -P "$jobs" -I{} sh -c 'cd "$(dirname "$1")" && TMPDIR="$2" "./$(basename "$1")" > "$3/$(basename "$1").log" 2>&1; echo "$? $(basename "$1")" >> "$3/status"' \
    _ {} "$(realpath "$build/test-tmp")" "$(realpath "$logs")"

failed=0
for b in "${binaries[@]}"; do
  name=$(basename "$b")
  status=$(awk -v n="$name" '$2 == n { print $1 }' "$logs/status")
  if [ "$status" = 0 ]; then
    echo "test-whole: $name passed"
  else
    echo "test-whole: $name failed (exit ${status:-none}); its log:"
    cat "$logs/$name.log"
    failed=1
  fi
done
exit $failed
