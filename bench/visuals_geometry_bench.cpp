// Rasterising a triangle spanning 256 x 256 cells row by row, beside the plain way: a loop over
// its bounding box testing every cell against the three edges. Both add up a value per covered
// cell, so neither loop can be dropped.

#include <benchmark/benchmark.h>

#include <cstdint>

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

}  // namespace

// The pair of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: raster_triangle_256 BM_RasterTriangle BM_BoundingBoxEdgeTest 1
