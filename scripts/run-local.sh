#!/usr/bin/env bash
# Builds the client and plays the sample in a window against the in-process local server:
#   bash scripts/run-local.sh [client options...]      for example --frames 300, --input-script FILE
# The window runs until it is closed (or for --frames N frames); its last frame is written to
# run/screenshot.png. Without a display the window opens on a virtual one (xvfb-run -a, software GL).
# Environment: TAMROWS_BUILD_DIR (default: build), TAMROWS_RUN_FOLDER (default: run),
# TAMROWS_SKIP_BUILD=1 runs what is built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAMROWS_BUILD_DIR:-$root/build}"
run="${TAMROWS_RUN_FOLDER:-run}"
if [ "${TAMROWS_SKIP_BUILD:-0}" != 1 ]; then
  (cd "$root" && bash scripts/setup.sh)
  if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    (cd "$root" && cmake --preset default)
  fi
  cmake --build "$build" -j "$(nproc)" --target tamrows_client
fi
mkdir -p "$run"
client=("$build/client/app/tamrows_client" --window --local --run-folder "$run" --screenshot "$run/screenshot.png" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-local: no display, running on a virtual one (xvfb-run -a)" >&2
  exec xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "${client[@]}"
fi
exec "${client[@]}"
