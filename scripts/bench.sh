#!/usr/bin/env bash
# Builds and runs every benchmark program under bench/ (optimised build), then prints one table of
# every measured pair: a hot path beside its baseline from the same run, with both medians and the
# ratio of their times (ours / baseline; below 1 is faster than the baseline).
# Usage: scripts/bench.sh [--ratios] [benchmark arguments...]
#   --ratios   a short run of every program (3 repetitions each) that prints only the table, one
#              line per pair: "name ratio".
# Other arguments go to each program, for example --benchmark_filter=Serializer or
# --benchmark_repetitions=5 (medians are then taken over the repetitions).
set -euo pipefail
cd "$(dirname "$0")/.."

ratios_only=false
if [ "${1:-}" = "--ratios" ]; then
  ratios_only=true
  shift
fi

# name | our benchmark | baseline benchmark (names as the programs report them).
pairs=(
  "profile_handle BM_ServerProfileHandle BM_SerializeChangedModuleAndPatch"
  "configs_load BM_LoadConfigs BM_MemcpySameBytes"
  "game_configs_load BM_LoadGeneratedConfigs BM_MemcpyGeneratedBytes"
  "slot_map_lookup BM_Lookup<SlotMap> BM_Lookup<UnorderedMap>"
  "collection_lookup BM_Lookup<Collection> BM_Lookup<UnorderedMap>"
  "collection_enumerate BM_Enumerate<Collection> BM_Enumerate<UnorderedMap>"
  "collection_insert BM_Insert<Collection> BM_Insert<UnorderedMap>"
  "websocket_round_trip_256 BM_WebSocketTransportRoundTrip/256/real_time BM_PlainBeastEchoRoundTrip/256/real_time"
  "websocket_round_trip_16k BM_WebSocketTransportRoundTrip/16384/real_time BM_PlainBeastEchoRoundTrip/16384/real_time"
  "serializer_encode SerializerEncode HandWrittenEncode"
  "serializer_decode SerializerDecode HandWrittenDecode"
  "wire_request_deflate_out BM_EncodeCompress/0/0 BM_DirectZlib/0/0"
  "wire_request_deflate_in BM_DecompressDecode/0/0 BM_DirectZlib/0/1"
  "wire_patch_deflate_out BM_EncodeCompress/1/0 BM_DirectZlib/1/0"
  "wire_patch_deflate_in BM_DecompressDecode/1/0 BM_DirectZlib/1/1"
  "wire_request_brotli_out BM_EncodeCompress/0/1 BM_DirectBrotli/0/0"
  "wire_request_brotli_in BM_DecompressDecode/0/1 BM_DirectBrotli/0/1"
  "wire_patch_brotli_out BM_EncodeCompress/1/1 BM_DirectBrotli/1/0"
  "wire_patch_brotli_in BM_DecompressDecode/1/1 BM_DirectBrotli/1/1"
  "world_matrices BM_ComposeWorldMatrices BM_PlainFloatWorldMatrices"
  "wrap_mul_add BM_WrapMulAdd BM_UnsignedMulAdd"
  "object_lookup BM_FindAllInChildren BM_FlatVectorScan"
  "frame_of_hooks BM_FrameOfHookedObjects BM_PlainLoopOfCallables"
  "parked_routines BM_FrameWithParkedRoutines/10000 BM_FrameWithParkedRoutines/0"
  "memory_read_per_frame BM_HeadlessFramesReadingMemory/1000 BM_HeadlessFrames/1000"
  "memory_read_empty_frame BM_HeadlessFramesReadingMemory/0 BM_HeadlessFrames/0"
  "scene_file_read BM_ReadSceneIntoObjects BM_ParseSceneJsonOnly"
  "bundle_md5_16mb BM_ComputeStreamHash BM_OpenSslMd5File"
  "local_play_session BM_LocalPlayThroughTheKernel/real_time BM_LocalPlayDirect/real_time"
  "host_frame_idle_kernel BM_HostFrameWithIdleKernel BM_BareFrameLoopFrame"
  "raster_triangle_256 BM_RasterTriangle BM_BoundingBoxEdgeTest"
)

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

$ratios_only || { echo; printf '%-28s %16s %16s %8s\n' measure "ours (ns)" "baseline (ns)" ratio; }
for pair in "${pairs[@]}"; do
  read -r name ours baseline <<<"$pair"
  awk -v name="$name" -v ours="$ours" -v baseline="$baseline" -v short="$ratios_only" '
    $1 == ours { a = $2 } $1 == baseline { b = $2 }
    END {
      if (a == "" || b == "" || b == 0) exit
      if (short == "true") printf "%s %.3f\n", name, a / b
      else printf "%-28s %16.1f %16.1f %8.3f\n", name, a, b, a / b
    }' "$results/medians"
done
