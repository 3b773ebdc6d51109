#!/usr/bin/env bash
# Builds and runs every benchmark program under bench/ (optimised build), then prints one table of
# every measured pair: a hot path beside its baseline from the same run, with both medians and the
# ratio of their times (ours / baseline; below 1 is faster than the baseline).
# Usage: scripts/bench.sh [--ratios] [benchmark arguments...]
#   --ratios [--only NAME,...]   prints only the table (or the lines of the named pairs), one line
#              per pair: "name ratio low..high aim verdict". Each
#              pair runs alone in its program, its two benchmarks' repetitions interleaved (so a
#              change of the machine's load hits both); ratio is the median of the repetitions'
#              ratios and low..high their spread. A pair whose spread reaches beyond +-15 % of its
#              median is run once more with twice the repetitions and time; if it is still that
#              wide it is "noisy" (neither met nor missed), else "met" or "missed" against its aim.
#              Pairs without an aim run three repetitions, only to be shown. A last line counts the
#              missed and noisy aims.
# Other arguments go to each program, for example --benchmark_filter=Serializer or
# --benchmark_repetitions=5 (medians are then taken over the repetitions).
# Programs that open a window run on a virtual display (xvfb-run) when none is open.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${TAMROWS_BENCH_XVFB:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  TAMROWS_BENCH_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 exec xvfb-run -a bash "$0" "$@"
fi

ratios_only=false
only=""
if [ "${1:-}" = "--ratios" ]; then
  ratios_only=true
  shift
  # --only NAME[,NAME...]: the table's lines of those pairs alone, judged as in the whole table.
  if [ "${1:-}" = "--only" ]; then
    only=",${2:?--only needs a comma-separated list of pair names},"
    shift 2
  fi
fi

# Every pair is declared in its program's source, one line each:
#   // pair: NAME OURS BASELINE AIM
# OURS and BASELINE are benchmark names as the program reports them; AIM is the highest ratio of
# their times that meets the aim ("-" where none is set). Read as "FILE:NAME OURS BASELINE AIM".
mapfile -t pairs < <(grep -H '^// pair: ' bench/*_bench.cpp | sed 's|:// pair: |:|')

quiet() { if $ratios_only; then "$@" >/dev/null 2>&1; else "$@"; fi; }
quiet bash scripts/setup.sh
quiet cmake --preset default
quiet cmake --build --preset default -j "$(nproc)"

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# ns_rows CSV: one line per result row of a benchmark's CSV output, "name nanoseconds", in the
# order the program reported them (repetitions under their plain name, aggregates suffixed).
ns_rows() {
  awk -F, '
    function ns(value, unit) {
      if (unit == "us") return value * 1e3
      if (unit == "ms") return value * 1e6
      if (unit == "s") return value * 1e9
      return value
    }
    $1 ~ /^"/ { name = $1; gsub(/"/, "", name); print name, ns($3, $5) }' "$1"
}

if $ratios_only; then
  # Regular-expression metacharacters of a benchmark name, escaped for --benchmark_filter.
  escape() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g'; }

  # measure_pair PROGRAM OURS BASELINE REPETITIONS MIN_TIME: prints "ratio low high", or nothing
  # when either benchmark gave no result. Each repetition is one run of the program with only the
  # two benchmarks, one right after the other, so both see the same load; the ratio of a
  # repetition is ours over the baseline of that same run.
  measure_pair() {
    local program="$1" ours="$2" baseline="$3" csv="$results/pair.csv" rows="$results/pair.rows"
    : > "$rows"
    for _ in $(seq "$4"); do
      rm -f "$csv"
      "$program" --benchmark_filter="^($(escape "$ours")|$(escape "$baseline"))\$" \
        --benchmark_min_time="$5" --benchmark_out="$csv" --benchmark_out_format=csv "${extra[@]}" \
        >/dev/null 2>&1 || true
      [ -s "$csv" ] && ns_rows "$csv" >> "$rows"
    done
    awk -v ours="$ours" -v baseline="$baseline" '
      $1 == ours { a[na++] = $2 } $1 == baseline { b[nb++] = $2 }
      END {
        n = na < nb ? na : nb
        m = 0
        for (i = 0; i < n; i++) if (b[i] > 0) r[m++] = a[i] / b[i]
        if (m == 0) exit
        # insertion sort of the repetition ratios; the median is their middle
        for (i = 1; i < m; i++) { v = r[i]; for (j = i - 1; j >= 0 && r[j] > v; j--) r[j + 1] = r[j]; r[j + 1] = v }
        median = m % 2 ? r[(m - 1) / 2] : (r[m / 2 - 1] + r[m / 2]) / 2
        printf "%.3f %.3f %.3f\n", median, r[0], r[m - 1]
      }' "$rows"
  }

  extra=("$@")
  : > "$results/status"
  for pair in "${pairs[@]}"; do
    read -r file_name ours baseline aim <<<"$pair"
    file="${file_name%%:*}"
    name="${file_name#*:}"
    if [ -n "$only" ] && [[ "$only" != *",$name,"* ]]; then continue; fi
    program="build/bench/$(basename "$file" .cpp)"
    aim="${aim:--}"
    # A pair without an aim is only shown: three repetitions, never run again.
    figures="$(measure_pair "$program" "$ours" "$baseline" "$([ "$aim" = "-" ] && echo 3 || echo 7)" 0.05)"
    if [ "$aim" != "-" ] && [ -n "$figures" ] && awk -v f="$figures" 'BEGIN { split(f, x, " "); exit !(x[2] < 0.85 * x[1] || x[3] > 1.15 * x[1]) }'; then
      figures="$(measure_pair "$program" "$ours" "$baseline" 14 0.1)"
    fi
    if [ -z "$figures" ]; then
      verdict="$([ "$aim" = "-" ] && echo none || echo missed)"
      echo "$verdict" >> "$results/status"
      echo "$name not-measured $aim $verdict"
      continue
    fi
    read -r ratio low high <<<"$figures"
    verdict="$(awk -v r="$ratio" -v lo="$low" -v hi="$high" -v aim="$aim" 'BEGIN {
      if (aim == "-") print "none"
      else if (lo < 0.85 * r || hi > 1.15 * r) print "noisy"
      else print (r + 0 > aim + 0 ? "missed" : "met") }')"
    echo "$verdict" >> "$results/status"
    printf '%s %s %s..%s %s %s\n' "$name" "$ratio" "$low" "$high" "$aim" "${verdict#none}"
  done
  echo "missed: $(grep -c '^missed$' "$results/status" || true) of $(grep -vc '^none$' "$results/status" || true) aims; noisy: $(grep -c '^noisy$' "$results/status" || true)"
  # A table of named pairs only leaves out the memory line.
  if [ -n "$only" ]; then exit 0; fi
  # The client's peak resident memory over a headless local run that reaches the main screen
  # (read from /proc while it runs: the peak it reports just before it ends).
  mkdir -p "$results/run"
  # A first start plays the intro, and the start-up waits for it: taps on the headless screen
  # (1920 x 1080) take it through, at the right end of the main screen's top band.
  steps=""
  for frame in $(seq 60 15 540); do steps+="${steps:+, }{\"frame\": $frame, \"tapAt\": [1824, 896]}"; done
  echo "{\"steps\": [$steps]}" > "$results/intro.json"
  build/client/app/tamrows_client --headless --local --frames 900 --input-script "$results/intro.json" \
    --run-folder "$results/run" >/dev/null 2>&1 &
  client=$!
  peak=0
  while kill -0 "$client" 2>/dev/null; do
    now="$(awk '/^VmHWM:/ { print $2 }' "/proc/$client/status" 2>/dev/null || true)"
    [ -n "$now" ] && peak="$now"
    sleep 0.05
  done
  wait "$client" || true
  echo "client_resident_memory $((peak / 1024)) MB (aim: under 200 MB)"
  exit 0
fi

# The full run: every program in full, then the table of medians.
every_benchmark=$([ $# -eq 0 ] && echo true || echo false)
for program in build/bench/*_bench; do
  echo "== ${program##*/}"
  "$program" --benchmark_out="$results/${program##*/}.csv" --benchmark_out_format=csv "$@"
done

# One line per benchmark: name and its real time in nanoseconds. With repetitions only the median
# rows count, under the plain name.
for csv in "$results"/*.csv; do ns_rows "$csv"; done | awk '
  $1 ~ /_(mean|stddev|cv)$/ { next }
  $1 ~ /_median$/ { name = $1; sub(/_median$/, "", name); median[name] = $2; next }
  { plain[$1] = $2 }
  END {
    for (name in plain) if (!(name in median)) median[name] = plain[name]
    for (name in median) print name, median[name]
  }' > "$results/medians"

printf '\n%-28s %16s %16s %8s %6s\n' measure "ours (ns)" "baseline (ns)" ratio aim
: > "$results/status"
for pair in "${pairs[@]}"; do
  read -r file_name ours baseline aim <<<"$pair"
  name="${file_name#*:}"
  awk -v name="$name" -v ours="$ours" -v baseline="$baseline" -v aim="${aim:--}" \
      -v every="$every_benchmark" -v status="$results/status" '
    $1 == ours { a = $2 } $1 == baseline { b = $2 }
    END {
      if (a == "" || b == "" || b == 0) {
        if (every != "true") exit
        ratio = "not-measured"
      } else {
        ratio = sprintf("%.3f", a / b)
      }
      missed = aim != "-" && (ratio == "not-measured" || ratio + 0 > aim + 0)
      verdict = missed ? " missed" : ""
      print (aim == "-" ? "none" : missed ? "missed" : "met") >> status
      if (ratio == "not-measured") printf "%s %s %s%s\n", name, ratio, aim, verdict
      else printf "%-28s %16.1f %16.1f %8s %6s%s\n", name, a, b, ratio, aim, verdict
    }' "$results/medians"
done
echo "missed: $(grep -c '^missed$' "$results/status" || true) of $(grep -vc '^none$' "$results/status" || true) aims"
