#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs. Idempotent: when everything is present it only
# checks and returns.
# Usage: scripts/setup.sh [fuzz]   (fuzz: also clang 14 with its libFuzzer and sanitizer runtimes)
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config lld python3
  libbson-dev
  libflatbuffers-dev flatbuffers-compiler
  zlib1g-dev libbrotli-dev libpng-dev
  libboost1.81-dev libboost-json1.81-dev
  libssl-dev libzip-dev libfmt-dev
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  valgrind
  libsdl2-dev libepoxy-dev xvfb xauth libgl1-mesa-dri libegl-dev libegl-mesa0
  librecast-dev
  libicu-dev
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
