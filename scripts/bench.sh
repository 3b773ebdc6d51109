#!/usr/bin/env bash
# Builds and runs every benchmark program under bench/ (optimised build). Extra arguments go to each
# program, for example --benchmark_filter=Serializer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
for program in build/bench/*_bench; do
  echo "== ${program##*/}"
  "$program" "$@"
done
