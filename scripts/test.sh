#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Usage: scripts/test.sh [default|asan]   (default: the normal build; asan: the sanitizer build).
# Every fuzz target is also a plain program of either build that replays its seed corpus once, among
# the tests (label "fuzz"); scripts/fuzz.sh builds the libFuzzer programs for fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# Window tests draw into virtual displays with the software renderer: each window test starts a
# display of its own (scripts/own-display.sh), so they run side by side with the rest; the display
# given here serves what runs without one. Without a display server they skip. The server does not
# reset when its last client leaves (-noreset): a resetting server dropped the next connection when
# that came before the server, busy on a loaded machine, had seen the last one go.
if command -v xvfb-run >/dev/null 2>&1; then
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --preset "$preset" -j "$(nproc)"
else
  ctest --preset "$preset" -j "$(nproc)"
fi
