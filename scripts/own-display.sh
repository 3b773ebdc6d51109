#!/usr/bin/env bash
# Runs one window test program on a virtual display of its own, so window tests run side by side:
# each has its own focus, pointer and pixels. The display server picks a free display number itself
# (-displayfd), which no two servers started at once can share. Without the display server, or
# with TAMROWS_SHARED_DISPLAY=1 (a display the caller gives), the program runs on $DISPLAY as it is.
set -uo pipefail
if [[ "${TAMROWS_SHARED_DISPLAY:-0}" == 1 ]] || ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
fifo_dir="$(mktemp -d)"
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/fd" >/dev/null 2>&1 &
server=$!
display=""
read -r -t 30 display <"$fifo_dir/fd" || true
if [[ -z "$display" ]]; then
  kill "$server" 2>/dev/null
  rm -rf "$fifo_dir"
  echo "own-display: the display server did not start; running on \$DISPLAY" >&2
  exec "$@"
fi
DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1 "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$rc"
