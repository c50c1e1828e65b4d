#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, only those missing.
# With --game, only what building and playing the game needs (play.sh): no test tools.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libbullet-dev
  libsdl2-dev libimgui-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core
  python3 espeak-ng
  clang libclang-rt-14-dev
)
if [ "${1:-}" != "--game" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool mesa-utils desktop-file-utils appstream dpkg-dev debootstrap
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo: these packages are missing: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
