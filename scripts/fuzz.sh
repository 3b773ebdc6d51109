#!/usr/bin/env bash
# Builds the libFuzzer programs with clang 14 and the sanitizers (installing clang when missing), and
# runs one of them, or replays every seed corpus once.
# Usage: scripts/fuzz.sh                  builds the fuzzers and lists them
#        scripts/fuzz.sh NAME [SECONDS]   fuzzes NAME, starting from its seeds in fuzz/seeds/NAME/, with
#                                         the options of fuzz/NAME.options when there is one
#        scripts/fuzz.sh --replay         runs every seed of every fuzzer once; fails when a fuzzer
#                                         has no seeds or a seed crashes or trips a sanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh fuzz
# A fuzz build folder configured with another compiler is configured afresh.
cache=build-fuzz/CMakeCache.txt
if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14$' "$cache"; then
  rm -f "$cache"
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
list=build-fuzz/fuzzers.txt

if [ $# -eq 0 ]; then
  cut -f1 "$list"
  exit 0
fi

if [ "$1" = "--replay" ]; then
  failed=0
  while IFS=$'\t' read -r name program; do
    seeds="fuzz/seeds/$name"
    mapfile -d '' files < <(find "$seeds" -type f -print0 2>/dev/null | sort -z)
    if [ ${#files[@]} -eq 0 ]; then
      echo "== $name: no seed corpus in $seeds/" >&2
      failed=1
      continue
    fi
    # Files given one by one are each run once, without fuzzing.
    if "$program" -timeout=60 "${files[@]}" >"build-fuzz/$name.replay.log" 2>&1; then
      echo "== $name: ${#files[@]} seeds replayed"
    else
      echo "== $name: the seed replay failed (build-fuzz/$name.replay.log):" >&2
      tail -n 40 "build-fuzz/$name.replay.log" >&2
      failed=1
    fi
  done <"$list"
  exit "$failed"
fi

name="$1"
seconds="${2:-60}"
program="$(awk -F'\t' -v n="$name" '$1 == n { print $2 }' "$list")"
if [ -z "$program" ]; then
  echo "Unknown fuzzer $name; the fuzzers are:" >&2
  cut -f1 "$list" >&2
  exit 2
fi
corpus="build-fuzz/corpus/$name"
mkdir -p "$corpus"
seeds="fuzz/seeds/$name"
extra=()
[ -d "$seeds" ] && extra+=("$seeds")
# A fuzzer's own libFuzzer options, one a line in fuzz/NAME.options (lines starting with # are notes).
options=()
if [ -f "fuzz/$name.options" ]; then
  mapfile -t options < <(grep -v '^#' "fuzz/$name.options" | grep -v '^[[:space:]]*$')
fi
"$program" "${options[@]}" -max_total_time="$seconds" -max_len=65536 "$corpus" "${extra[@]}"
