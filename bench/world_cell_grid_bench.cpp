#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/world/grid/game_scene_cell_grid.h"

namespace {

using tamrows::client::Cell;
using tamrows::client::GameSceneCellGrid;
using tamrows::client::SceneClouds;
using engine::math::RectInt;
using engine::math::Vector2Int;

constexpr std::int32_t kSide = 200;

// A 200 × 200 grid with about one cell in 23 blocked, spread by a fixed linear congruence.
GameSceneCellGrid& Grid() {
    static GameSceneCellGrid grid;
    if (grid.rect.width == 0) {
        GameSceneCellGrid& g = grid;
        g.buildableRect = {0, 0, kSide, kSide};
        std::uint32_t state = 12345;
        for (std::int32_t i = 0; i < kSide * kSide / 23; ++i) {
            state = state * 1664525u + 1013904223u;
            const auto cell = static_cast<std::int32_t>((state >> 8) % (kSide * kSide));
            g.blockedCells.push_back({cell % kSide, cell / kSide});
        }
        g.Init(static_cast<SceneClouds*>(nullptr));
    }
    return grid;
}

void BM_FindAllFreeSpotsSlow(benchmark::State& state) {
    GameSceneCellGrid& grid = Grid();
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<Vector2Int> spots = grid.FindAllFreeSpotsSlow(Cell::FreeForBuilding, {3, 3});
        found = spots.size();
        benchmark::DoNotOptimize(spots.data());
    }
    state.SetLabel(std::to_string(found) + " spots");
}
BENCHMARK(BM_FindAllFreeSpotsSlow)->Unit(benchmark::kMicrosecond);

// Every 3 × 3 rectangle of the grid tested on its own.
void BM_CellTestEveryRectangle(benchmark::State& state) {
    GameSceneCellGrid& grid = Grid();
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<Vector2Int> spots;
        for (std::int32_t y = 0; y + 3 <= kSide; ++y) {
            for (std::int32_t x = 0; x + 3 <= kSide; ++x) {
                if (grid.CellTest(RectInt{x, y, 3, 3}, Cell::FreeForBuilding)) spots.push_back({x, y});
            }
        }
        found = spots.size();
        benchmark::DoNotOptimize(spots.data());
    }
    state.SetLabel(std::to_string(found) + " spots");
}
BENCHMARK(BM_CellTestEveryRectangle)->Unit(benchmark::kMicrosecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: cell_grid_free_spots BM_FindAllFreeSpotsSlow BM_CellTestEveryRectangle 0.5
