#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly from Debian's source packages and
# prints the prefix they are installed in. The prefix lives outside the clone, keyed by this
# script and the compiler, so a second run on the same machine is instant.
set -euo pipefail

packages=(emscripten dpkg-dev autotools-dev pkg-config libglm-dev nlohmann-json3-dev libstb-dev libopenal-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# emcc runs on node; Debian's node modules live outside node's default path.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"

compiler=$(emcc --version)
key=$( { cat "$0"; echo "${compiler%%$'\n'*}"; } | sha256sum | cut -c1-16)
cache="${FERROLUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ferrolune-web}"
prefix="$cache/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# A library built before an interrupted run is kept (its marker in the prefix); the rest is built anew.
work="$cache/work-$key"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig"
jobs="$(nproc)"

# Source packages through an apt configuration of our own, so the system's stays untouched.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  grep -q 'debian' "$f" && sed 's/^Types:.*$/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt_dir/sources.list.d/main.list"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update -qq >&2

log() { echo "web deps: $*" >&2; }

# Runs a build step with its output in a log; on failure, shows the end of the log and stops.
run_logged() {
  local name="$1"; shift
  if ! "$@" >> "$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log" >&2
    log "$name failed (log: $work/$name.log)"
    exit 1
  fi
}

built() { [ -f "$prefix/.built-$1" ]; }
mark_built() { touch "$prefix/.built-$1"; }

fetch() {
  local package="$1"
  rm -rf "$work/$package"-[0-9]*
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$package" > "$work/$package.fetch.log" 2>&1) || {
    tail -n 20 "$work/$package.fetch.log" >&2; log "could not fetch $package"; exit 1; }
  # A source package unpacks into one folder named after it and its upstream version.
  local unpacked
  unpacked=$(find "$work" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  [ -n "$unpacked" ] || { log "no source folder for $package"; exit 1; }
  echo "$unpacked"
}

cmake_build() {
  local name="$1" src="$2"; shift 2
  log "$name"
  run_logged "$name" emcmake cmake -S "$src" -B "$work/$name-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  run_logged "$name" cmake --build "$work/$name-build" -j"$jobs"
  run_logged "$name" cmake --install "$work/$name-build"
}

autotools_build() {
  local name="$1" src="$2"; shift 2
  log "$name"
  # Debian's copies may predate the wasm target; the autotools-dev ones know it.
  find "$src" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
  find "$src" -name config.guess -exec cp /usr/share/misc/config.guess {} \;
  # Unpacking can leave aclocal.m4 newer than configure, and make would then rerun the
  # autotools; one time stamp for all of their outputs keeps each up to date.
  local now
  now=$(date +%s)
  find "$src" \( -name aclocal.m4 -o -name configure -o -name 'config.h.in' -o -name 'stamp-h*' \
    -o -name Makefile.in \) -exec touch -d "@$now" {} +
  (cd "$src" && run_logged "$name" emconfigure ./configure --host=wasm32-unknown-emscripten \
    --prefix="$prefix" --disable-shared --enable-static "$@")
  (cd "$src" && run_logged "$name" emmake make -j"$jobs")
  (cd "$src" && run_logged "$name" emmake make install)
}

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

if ! built sdl2; then
  sdl=$(fetch libsdl2)
  cmake_build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
  mark_built sdl2
fi

if ! built bullet; then
  bullet=$(fetch bullet)
  cmake_build bullet "$bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  mark_built bullet
fi

if ! built fmt; then
  fmt=$(fetch fmtlib)
  cmake_build fmt "$fmt" -DFMT_TEST=OFF -DFMT_DOC=OFF
  mark_built fmt
fi

if ! built zlib; then
  zlib=$(fetch zlib)
  log "zlib"
  # zlib's own configure script (not autotools): the static library and zlib.pc.
  (cd "$zlib" && run_logged zlib emconfigure ./configure --static --prefix="$prefix")
  (cd "$zlib" && run_logged zlib emmake make -j"$jobs" libz.a)
  (cd "$zlib" && run_logged zlib emmake make install)
  mark_built zlib
fi

# FreeType reads gzip fonts with the zlib above: its own bundled copy would define the same
# symbols a second time in the link.
if ! built freetype; then
  freetype=$(fetch freetype)
  cmake_build freetype "$freetype" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark_built freetype
fi

if ! built ogg; then
  ogg=$(fetch libogg)
  autotools_build ogg "$ogg"
  mark_built ogg
fi

if ! built vorbis; then
  vorbis=$(fetch libvorbis)
  autotools_build vorbis "$vorbis" --with-ogg="$prefix" --disable-oggtest --disable-docs --disable-examples
  # vorbisfile's .pc lists ogg only as private, so a static link would miss it.
  sed -i 's/^Requires.private:/Requires:/' "$prefix/lib/pkgconfig/vorbis.pc" "$prefix/lib/pkgconfig/vorbisfile.pc"
  mark_built vorbis
fi

if ! built nettle; then
  nettle=$(fetch nettle)
  autotools_build nettle "$nettle" --disable-assembler --disable-openssl --disable-documentation \
    --disable-public-key --disable-fat
  mark_built nettle
fi

# Header-only libraries and OpenAL's headers come from Debian's packages as they are; emscripten
# provides OpenAL itself (over Web Audio).
log "headers"
cp -r /usr/include/glm /usr/include/nlohmann /usr/include/AL "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_perlin.h \
  "$prefix/include/stb/"
cat > "$work/stb.c" <<'STB'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
STB
run_logged stb emcc -O2 -I"$prefix/include/stb" -c "$work/stb.c" -o "$work/stb.o"
run_logged stb emar rcs "$prefix/lib/libstb.a" "$work/stb.o"
cat > "$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
Name: stb
Description: stb image, image-write and perlin
Version: 0
Cflags: -I\${prefix}/include -I\${prefix}/include/stb
Libs: -L\${prefix}/lib -lstb
PC

touch "$prefix/.complete"
rm -rf "$work"
log "done in $prefix"
echo "$prefix"
