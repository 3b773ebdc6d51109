#!/usr/bin/env bash
# Builds the measured tree (preset "measured": the project's libraries linked statically into each
# program, as a player's build links them) and runs every benchmark program under bench/, then
# prints one table of every measured pair: a hot path beside its baseline from the same run, with
# both medians and the ratio of their times (ours / baseline; below 1 is faster than the baseline).
# Usage: scripts/bench.sh [--ratios] [benchmark arguments...]
#   --ratios [--only NAME,...]   prints only the table (or the lines of the named pairs), one line
#              per pair: "name cost=C time=T (low..high) aim=A verdict".
#              A pair whose work stays in the process is judged by C, the ratio of the two sides'
#              costs per iteration under callgrind (instructions + 10 x first-level misses + 100 x
#              last-level misses, a fixed cache), which the machine's load does not move; T and its
#              spread are the time ratio of five interleaved repetitions, only shown (taken while
#              the cost runs go on, so they read higher spreads than a quiet machine gives).
#              A pair declared "time" (it waits on the kernel, the GPU or the network) is judged by
#              T: each repetition runs the pair's two benchmarks one right after the other (so a
#              change of the machine's load hits both), T is the median of the repetitions' ratios;
#              a spread beyond +-15 % runs once more with twice the repetitions and time, and if it
#              is still that wide the pair is "noisy" (neither met nor missed). C is then "-".
#              A side that did not report makes its figure "not-measured", counted as missed.
#              Pairs without an aim are only shown. A last line counts the missed and noisy aims.
#              TAMROWS_BENCH_COST_JOBS cost runs go at once (default: the cores, at most 8).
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
# What is measured is what a player runs: the programs link the project's libraries statically
# (the "measured" preset, tree build-measured/), the test tree's shared libraries stay out of it.
# TAMROWS_BENCH_TREE=build measures the shared test tree instead (preset "default"), for a reading
# before the measured tree is built.
tree="${TAMROWS_BENCH_TREE:-build-measured}"
preset="$([ "$tree" = build ] && echo default || echo measured)"
quiet bash scripts/setup.sh
quiet cmake --preset "$preset"
if [ "$preset" = default ]; then
  quiet cmake --build --preset default -j "$(nproc)" --target benchmarks tamrows_client
else
  quiet cmake --build --preset measured -j "$(nproc)"
fi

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

  # cost_run PROGRAM BENCHMARK ITERATIONS OUT: the cost of ITERATIONS iterations of one benchmark's
  # timed loop under callgrind with a fixed cache (instructions + 10 x first-level misses + 100 x
  # last-level misses), or nothing when it did not run. The program counts only its timed loop and
  # takes the fixed iteration count (bench/cost_collection.cpp); outside its loops it runs
  # uninstrumented.
  cost_run() {
    rm -f "$4"
    TAMROWS_BENCH_COST_ITERATIONS="$3" valgrind --tool=callgrind --cache-sim=yes \
      --I1=32768,8,64 --D1=32768,8,64 --LL=8388608,16,64 --instr-atstart=no --collect-atstart=no \
      --callgrind-out-file="$4" "$1" --benchmark_filter="^$(escape "$2")\$" \
      --benchmark_min_time=0.000000001 "${extra[@]}" >/dev/null 2>&1 || return 0
    [ -s "$4" ] && awk '
      /^events:/ { for (i = 2; i <= NF; i++) column[$i] = i }
      /^totals:/ {
        l1 = $column["I1mr"] + $column["D1mr"] + $column["D1mw"]
        ll = $column["ILmr"] + $column["DLmr"] + $column["DLmw"]
        cost = $column["Ir"] + 10 * l1 + 100 * ll
        if (cost > 0) printf "%.0f\n", cost
      }' "$4"
  }

  # cost_side PROGRAM BENCHMARK NAME: prints the cost of one iteration of the benchmark's loop, or
  # nothing. One iteration first, then a power of two of them sized from it (about 2e8 in all, at
  # least two), and the cost per iteration is their difference over the extra iterations: what the
  # loop starts with (its first, cold iteration, the timer) falls out. Both counts follow from the
  # program's own costs, so a second run repeats them exactly. The larger run's profile stays in
  # build-measured/bench-cost/NAME.out for callgrind_annotate.
  cost_side() {
    local one many iterations=2
    one="$(cost_run "$1" "$2" 1 "$results/cost/$3.one.out")"
    [ -n "$one" ] || return 0
    while [ "$iterations" -lt 1048576 ] && [ "$((iterations * 2 * one))" -le 200000000 ]; do
      iterations=$((iterations * 2))
    done
    many="$(cost_run "$1" "$2" "$iterations" "$profiles/$3.out")"
    [ -n "$many" ] && awk -v one="$one" -v many="$many" -v n="$iterations" \
      'BEGIN { per = (many - one) / (n - 1); printf "%.1f\n", (per > 0 ? per : 0) }'
  }

  extra=("$@")
  profiles="$tree/bench-cost"
  mkdir -p "$results/cost" "$results/time" "$profiles"
  selected=()
  for pair in "${pairs[@]}"; do
    read -r file_name _ <<<"$pair"
    name="${file_name#*:}"
    if [ -n "$only" ] && [[ "$only" != *",$name,"* ]]; then continue; fi
    selected+=("$pair")
  done

  # The cost runs go several at once in the background (each is one process, and callgrind's
  # counts do not depend on the load) while the time readings of the same pairs, which judge
  # nothing, run one after the other. The pairs judged by time run last, on their own.
  jobs_at_once="${TAMROWS_BENCH_COST_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
  # The background runs mark their end in a file: the shell may have forgotten the subshell's
  # status by the time the time readings are done (its pid reused by one of the many short
  # processes they start), and waiting on that pid then fails.
  costs_done="$results/cost.done"
  (
    trap 'touch "$costs_done"' EXIT
    for pair in "${selected[@]}"; do
      read -r file_name ours baseline aim judged <<<"$pair"
      [ "${judged:-}" = "time" ] && continue
      name="${file_name#*:}"
      program="$tree/bench/$(basename "${file_name%%:*}" .cpp)"
      for side in ours baseline; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
        benchmark="$([ "$side" = ours ] && echo "$ours" || echo "$baseline")"
        cost_side "$program" "$benchmark" "$name.$side" > "$results/cost/$name.$side" &
      done
    done
    wait
  ) &
  costs=$!
  for judged_by in cost time; do
    if [ "$judged_by" = time ]; then
      wait "$costs" 2>/dev/null || true
      while [ ! -e "$costs_done" ]; do sleep 1; done
    fi
    for pair in "${selected[@]}"; do
      read -r file_name ours baseline aim judged <<<"$pair"
      [ "${judged:-cost}" = "$judged_by" ] || continue
      name="${file_name#*:}"
      program="$tree/bench/$(basename "${file_name%%:*}" .cpp)"
      aim="${aim:--}"
      if [ "$judged_by" = cost ]; then
        measure_pair "$program" "$ours" "$baseline" 5 0.05 > "$results/time/$name"
        continue
      fi
      # A pair without an aim is only shown, and no verdict needs its spread: one repetition (the
      # client program's pairs start the client, minutes each in a window on a loaded machine). A
      # spread beyond +-15 % of a pair with an aim runs once more, longer.
      figures="$(measure_pair "$program" "$ours" "$baseline" "$([ "$aim" = "-" ] && echo 1 || echo 7)" 0.05)"
      if [ "$aim" != "-" ] && [ -n "$figures" ] && awk -v f="$figures" 'BEGIN { split(f, x, " "); exit !(x[2] < 0.85 * x[1] || x[3] > 1.15 * x[1]) }'; then
        figures="$(measure_pair "$program" "$ours" "$baseline" 14 0.1)"
      fi
      echo "$figures" > "$results/time/$name"
    done
  done

  : > "$results/status"
  for pair in "${selected[@]}"; do
    read -r file_name ours baseline aim judged <<<"$pair"
    name="${file_name#*:}"
    aim="${aim:--}"
    figures="$(cat "$results/time/$name")"
    if [ "${judged:-}" = "time" ]; then
      cost="-"
    else
      cost="$(awk 'NR == FNR { a = $1; next } { b = $1 } END { if (a != "" && b > 0) printf "%.3f\n", a / b }' \
        "$results/cost/$name.ours" "$results/cost/$name.baseline")"
      cost="${cost:-not-measured}"
    fi
    time="not-measured" spread=""
    if [ -n "$figures" ]; then
      read -r ratio low high <<<"$figures"
      time="$ratio" spread=" ($low..$high)"
    fi
    verdict="$(awk -v cost="$cost" -v time="$time" -v f="$figures" -v aim="$aim" 'BEGIN {
      split(f, x, " ")
      if (aim == "-") print "none"
      else if (cost == "not-measured" || (cost == "-" && time == "not-measured")) print "missed"
      else if (cost != "-") print (cost + 0 > aim + 0 ? "missed" : "met")
      else if (x[2] < 0.85 * x[1] || x[3] > 1.15 * x[1]) print "noisy"
      else print (time + 0 > aim + 0 ? "missed" : "met") }')"
    echo "$verdict" >> "$results/status"
    printf '%s cost=%s time=%s%s aim=%s%s\n' "$name" "$cost" "$time" "$spread" "$aim" "$([ "$verdict" = none ] || echo " $verdict")"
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
  "$tree/client/app/tamrows_client" --headless --local --frames 900 --input-script "$results/intro.json" \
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
for program in "$tree"/bench/*_bench; do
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
