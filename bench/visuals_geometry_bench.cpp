// Rasterising a triangle spanning 256 x 256 cells row by row, beside the plain way: a loop over
// its bounding box testing every cell against the three edges. Both add up a value per covered
// cell, so neither loop can be dropped. And the chunk map's lookup of the items near a point
// beside a plain hash map of chunk lists asked for the same chunk.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "client/visuals/geometry/chunk_map.h"
#include "client/visuals/geometry/raster_utils.h"

namespace {

using tamrows::client::RasterUtils::RasterPoint;

constexpr std::int32_t kSide = 256;
const RasterPoint kCorners[3] = {{0, 0, 0}, {kSide - 1, kSide / 3, 1}, {kSide / 4, kSide - 1, 0.5f}};

void BM_RasterTriangle(benchmark::State& state) {
    std::int64_t cells = 0;
    for (auto _ : state) {
        float sum = 0;
        tamrows::client::RasterUtils::RasterTriangle(kCorners[0], kCorners[1], kCorners[2], [&](RasterPoint p) {
            sum += p.value;
            ++cells;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RasterTriangle);

// The edge function of a → b at p: positive on one side, negative on the other.
std::int64_t Edge(const RasterPoint& a, const RasterPoint& b, std::int64_t x, std::int64_t y) {
    return (std::int64_t{b.x} - a.x) * (y - a.y) - (std::int64_t{b.y} - a.y) * (x - a.x);
}

void BM_BoundingBoxEdgeTest(benchmark::State& state) {
    const RasterPoint& a = kCorners[0];
    const RasterPoint& b = kCorners[1];
    const RasterPoint& c = kCorners[2];
    const std::int64_t area = Edge(a, b, c.x, c.y);
    std::int64_t cells = 0;
    for (auto _ : state) {
        float sum = 0;
        for (std::int32_t y = 0; y < kSide; ++y) {
            for (std::int32_t x = 0; x < kSide; ++x) {
                const std::int64_t w0 = Edge(b, c, x, y), w1 = Edge(c, a, x, y), w2 = Edge(a, b, x, y);
                const bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
                if (inside) {
                    sum += static_cast<float>(w1) / static_cast<float>(area);
                    ++cells;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoundingBoxEdgeTest);

// 4,096 items on a 64 × 64 lattice of 1-unit steps in chunks of 4 units; each query reads the
// items of one lattice point's chunk where they lie (a view, no copy) and sums them, as the
// baseline reads the list it finds.
constexpr int kLattice = 64;
constexpr float kChunk = 4;

void BM_ChunkMapLookup(benchmark::State& state) {
    tamrows::client::ChunkMap<int> map(kChunk);
    for (int i = 0; i < kLattice * kLattice; ++i) map.Add({float(i % kLattice), float(i / kLattice)}, i);
    int query = 0;
    for (auto _ : state) {
        const float x = float(query % kLattice), y = float((query / kLattice) % kLattice);
        const std::span<const int> items = map.ItemsAt({x, y});
        int sum = 0;
        for (const int item : items) sum += item;
        benchmark::DoNotOptimize(sum);
        query += 7;
    }
}
BENCHMARK(BM_ChunkMapLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
    // The plain way: the chunk key packed into one word, std::hash, one find per query, the found
    // list read in place. The chunk size is a run-time value, as the map's is (a constant 4 would
    // turn the division into a multiplication that the map cannot have).
    volatile float chunkSize = kChunk;
    const float chunk = chunkSize;
    const auto key = [chunk](float x, float y) {
        const auto cx = static_cast<std::int32_t>(std::nearbyint(double(x) / chunk));
        const auto cy = static_cast<std::int32_t>(std::nearbyint(double(y) / chunk));
        return (std::uint64_t{static_cast<std::uint32_t>(cx)} << 32) | static_cast<std::uint32_t>(cy);
    };
    std::unordered_map<std::uint64_t, std::vector<int>> map;
    for (int i = 0; i < kLattice * kLattice; ++i) map[key(float(i % kLattice), float(i / kLattice))].push_back(i);
    int query = 0;
    for (auto _ : state) {
        const float x = float(query % kLattice), y = float((query / kLattice) % kLattice);
        int sum = 0;
        if (const auto found = map.find(key(x, y)); found != map.end()) {
            for (const int item : found->second) sum += item;
        }
        benchmark::DoNotOptimize(sum);
        query += 7;
    }
}
BENCHMARK(BM_UnorderedMapLookup);

}  // namespace

// The pair of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: raster_triangle_256 BM_RasterTriangle BM_BoundingBoxEdgeTest 1
// pair: chunk_map_lookup BM_ChunkMapLookup BM_UnorderedMapLookup 1.3
