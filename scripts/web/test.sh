#!/usr/bin/env bash
# The browser tests: Debian's Chromium, headless on its software GL, driven by puppeteer-core
# (the version locked in tests/web/package-lock.json) against the site in build-web/site/; then
# the engine's and the save's unit tests built for WebAssembly, run under node.
# WEB_LEVELS=1,2,... picks the levels the autopilot must win (1, 10 and 12 unless given);
# WEB_ONLY=levels runs only those (make test-web-levels: all twelve).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Chromium for the page, GoogleTest's source for the unit tests built with emscripten.
scripts/install-deps.sh chromium googletest
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
site="$PWD/build-web/site"
if [ "${WEB_ONLY:-}" = levels ]; then
  (cd tests/web && FERROLUNE_SITE="$site" node --test --test-concurrency="${WEB_TEST_JOBS:-4}" \
    --test-name-pattern='^Level [0-9]+$' ./game.test.mjs)
  exit 0
fi
(cd tests/web && FERROLUNE_SITE="$site" node --test --test-concurrency="${WEB_TEST_JOBS:-4}" ./*.test.mjs)

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"
cmake --build build-web --target web_unit_tests -j"${JOBS:-$(nproc)}" > build-web/unit-tests.log 2>&1 ||
  { cat build-web/unit-tests.log; exit 1; }
# Under node the tests reach the machine's own files (NODERAWFS), where a FIFO cannot be made:
# the two tests that plant one are left to the native build (the page's folder holds no FIFO).
no_fifo='-FileTest.OnlyRegularFilesWithinTheLimitAreRead:SaveSystemTest.ASaveThatCannotBeReadIsLeftAndSavingStops'
failed=0
for t in build-web/unit-tests/test_*.js; do
  echo "== $(basename "$t" .js) under node"
  # emscripten 3.1.6 fetches the wasm when fetch exists; node's fetch takes no file paths.
  node --no-experimental-fetch "$t" --gtest_brief=1 --gtest_filter="$no_fifo" || failed=1
done
exit $failed
