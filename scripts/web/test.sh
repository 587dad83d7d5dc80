#!/usr/bin/env bash
# The browser tests: Debian's Chromium, headless on its software GL, driven by puppeteer-core
# (the version locked in tests/web/package-lock.json) against the site in build-web/site/.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  echo "Installing: chromium"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends chromium
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cd tests/web && FERROLUNE_SITE="$PWD/../../build-web/site" node --test --test-concurrency="${WEB_TEST_JOBS:-4}" ./*.test.mjs
