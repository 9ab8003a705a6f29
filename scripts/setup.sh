#!/usr/bin/env bash
# Installs what the builds, their tests, the fuzz targets, the tools and the benchmarks need
# on a fresh Debian machine. Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386
  googletest libgtest-dev libbenchmark-dev
  libsndfile1-dev sox ffmpeg libcli11-dev libcairo2-dev libsamplerate0-dev nlohmann-json3-dev
  pkg-config zip file llvm lowdown man-db python3 python3-markdown chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
