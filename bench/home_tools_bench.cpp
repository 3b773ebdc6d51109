#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/screens/home/tools/free_placement.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "shared/framework/core/logger.h"

namespace {

using engine::math::Vector2Int;
using tamrows::client::Cell;
using tamrows::client::FindFreePlacement;
using tamrows::client::GameSceneCellGrid;
using tamrows::client::SceneClouds;

constexpr std::int32_t kSide = 60;
constexpr Vector2Int kStart{30, 30};

// Drops the placement search's timing line, so that the measure is the search and not a console.
class QuietLogger final : public korv::ILogger {
public:
    void Log(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogException(const std::exception&) override {}
};

// A 60 × 60 grid on which the start and every one of its 36 axis positions are blocked, so that
// the search of a 2 × 2 object always ends in the whole-grid scan.
GameSceneCellGrid& Grid() {
    static GameSceneCellGrid grid;
    if (grid.rect.width == 0) {
        korv::Logger::SetCurrent(std::make_shared<QuietLogger>());
        grid.buildableRect = {0, 0, kSide, kSide};
        // A 2 × 2 footprint at an axis position covers the cell itself: blocking the cross of
        // cells through the start blocks every axis candidate.
        for (std::int32_t d = -10; d <= 10; ++d) {
            grid.blockedCells.push_back({kStart.x + d, kStart.y});
            grid.blockedCells.push_back({kStart.x, kStart.y + d});
        }
        grid.Init(static_cast<SceneClouds*>(nullptr));
    }
    return grid;
}

// The entity editing tool's placement search of a new 2 × 2 object: the 37 axis probes, then the
// whole-grid scan with the nearest spot and the timing line.
void BM_TryFindValidPosition(benchmark::State& state) {
    GameSceneCellGrid& grid = Grid();
    Vector2Int found{};
    for (auto _ : state) {
        found = FindFreePlacement(grid, kStart, {2, 2});
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(std::to_string(found.x) + "," + std::to_string(found.y));
}
BENCHMARK(BM_TryFindValidPosition)->Unit(benchmark::kMicrosecond);

// The whole-grid scan alone.
void BM_FindAllFreeSpotsSlow(benchmark::State& state) {
    GameSceneCellGrid& grid = Grid();
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<Vector2Int> spots = grid.FindAllFreeSpotsSlow(Cell::FreeForBuilding, {2, 2});
        count = spots.size();
        benchmark::DoNotOptimize(spots.data());
    }
    state.SetLabel(std::to_string(count) + " spots");
}
BENCHMARK(BM_FindAllFreeSpotsSlow)->Unit(benchmark::kMicrosecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: home_tools_free_placement BM_TryFindValidPosition BM_FindAllFreeSpotsSlow 1.5
