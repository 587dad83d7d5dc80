#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, or those named on the command line
# (scripts/install-deps.sh chromium googletest). Quick when nothing is missing.
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev libstb-dev
  libfreetype-dev libvorbis-dev libogg-dev
  nlohmann-json3-dev nettle-dev libfmt-dev zlib1g-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl1
  clang libclang-rt-14-dev
  xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
