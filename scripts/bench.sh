#!/usr/bin/env bash
# Builds and runs every benchmark program under bench/ (optimised build), then prints one table of
# every measured pair: a hot path beside its baseline from the same run, with both medians and the
# ratio of their times (ours / baseline; below 1 is faster than the baseline).
# Usage: scripts/bench.sh [--ratios] [benchmark arguments...]
#   --ratios   a short run of every program (3 repetitions each) that prints only the table, one
#              line per pair: "name ratio aim", with "missed" after a ratio above its aim, and a
#              last line counting the missed aims.
# Other arguments go to each program, for example --benchmark_filter=Serializer or
# --benchmark_repetitions=5 (medians are then taken over the repetitions).
set -euo pipefail
cd "$(dirname "$0")/.."

ratios_only=false
if [ "${1:-}" = "--ratios" ]; then
  ratios_only=true
  shift
fi

# Every pair is declared in its program's source, one line each:
#   // pair: NAME OURS BASELINE AIM
# OURS and BASELINE are benchmark names as the program reports them; AIM is the highest ratio of
# their times that meets the aim ("-" where none is set).
mapfile -t pairs < <(sed -n 's|^// pair: ||p' bench/*_bench.cpp)

# Without arguments every program runs in full, so a pair without both results is reported.
every_benchmark=$([ $# -eq 0 ] && echo true || echo false)
if $ratios_only; then
  set -- --benchmark_repetitions=3 --benchmark_min_time=0.05 "$@"
  quiet() { "$@" >/dev/null 2>&1; }
else
  quiet() { "$@"; }
fi

quiet bash scripts/setup.sh
quiet cmake --preset default
quiet cmake --build --preset default -j "$(nproc)"

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
for program in build/bench/*_bench; do
  $ratios_only || echo "== ${program##*/}"
  quiet "$program" --benchmark_out="$results/${program##*/}.csv" --benchmark_out_format=csv "$@"
done

# One line per benchmark: name and its real time in nanoseconds. With repetitions only the median
# rows count, under the plain name.
cat "$results"/*.csv | awk -F, '
  function ns(value, unit) {
    if (unit == "us") return value * 1e3
    if (unit == "ms") return value * 1e6
    if (unit == "s") return value * 1e9
    return value
  }
  $1 ~ /^"/ {
    name = $1
    gsub(/"/, "", name)
    if (name ~ /_(mean|stddev|cv)$/) next
    if (name ~ /_median$/) { sub(/_median$/, "", name); median[name] = ns($3, $5); next }
    plain[name] = ns($3, $5)
  }
  END {
    for (name in plain) if (!(name in median)) median[name] = plain[name]
    for (name in median) print name, median[name]
  }' > "$results/medians"

$ratios_only || { echo; printf '%-28s %16s %16s %8s %6s\n' measure "ours (ns)" "baseline (ns)" ratio aim; }
for pair in "${pairs[@]}"; do
  read -r name ours baseline aim <<<"$pair"
  awk -v name="$name" -v ours="$ours" -v baseline="$baseline" -v aim="${aim:--}" -v short="$ratios_only" \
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
      if (short == "true" || ratio == "not-measured") printf "%s %s %s%s\n", name, ratio, aim, verdict
      else printf "%-28s %16.1f %16.1f %8s %6s%s\n", name, a, b, ratio, aim, verdict
    }' "$results/medians"
done
touch "$results/status"
echo "missed: $(grep -c '^missed$' "$results/status" || true) of $(grep -vc '^none$' "$results/status" || true) aims"
