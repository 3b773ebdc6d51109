#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Usage: scripts/test.sh [default|asan]   (default: the normal build, then the fuzzers built with the
#                                          sanitizers replay their seed corpora once; asan: the
#                                          sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# Window tests draw into a virtual display with the software renderer; without xvfb-run they skip.
if command -v xvfb-run >/dev/null 2>&1; then
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ctest --preset "$preset" -j "$(nproc)"
else
  ctest --preset "$preset" -j "$(nproc)"
fi
if [ "$preset" = "default" ]; then
  bash scripts/fuzz.sh --replay
fi
