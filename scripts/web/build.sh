#!/usr/bin/env bash
# Builds the browser version into build-web/site/: the libraries first (once per machine),
# then the game with emscripten.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=$(scripts/web/build-deps.sh)
# The assets are staged smaller for the page: Ogg sounds (oggenc) and cut-down fonts (fontTools);
# the unit tests for node build against GoogleTest's source.
scripts/install-deps.sh vorbis-tools python3-fonttools googletest
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DFERROLUNE_WEB_DEPS="$prefix" \
  ${CMAKE_FLAGS:-} > build-web.configure.log 2>&1 || { cat build-web.configure.log; exit 1; }
cmake --build build-web -j"${JOBS:-$(nproc)}"
echo "The site is in build-web/site/ (make web-serve serves it)."
