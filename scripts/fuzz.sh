#!/usr/bin/env bash
# Builds the libFuzzer programs with clang and the sanitizers, and runs one of them.
# Usage: scripts/fuzz.sh NAME [SECONDS]   (without NAME: builds and lists them)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
if [ $# -eq 0 ]; then
  ls build-fuzz/fuzz/ | grep '_fuzz$' || true
  exit 0
fi
name="$1"
seconds="${2:-60}"
corpus="build-fuzz/corpus/$name"
mkdir -p "$corpus"
seeds="fuzz/seeds/$name"
extra=()
[ -d "$seeds" ] && extra+=("$seeds")
"build-fuzz/fuzz/$name" -max_total_time="$seconds" -max_len=65536 "$corpus" "${extra[@]}"
