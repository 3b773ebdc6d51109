// The party board's release of a six-dot chain on the 6 × 6 board: the chain's dots to the pool,
// the gravity refill with new colours from the bag, and the possible-move check (with its shuffle
// on the rare board that has no pair), against copying the board's grid once. Both run on the
// same board of the tests' world, so the ratio is what the rules add over touching the grid.
#include <benchmark/benchmark.h>

#include <vector>

#include "client/features/retention/party/tests/support/party_world.h"

namespace {

using tamrows::client::PartyScreen;
using tamrows::client::testing::PartyWorld;

PartyWorld& Board() {
    static PartyWorld* world = [] {
        auto* made = new PartyWorld();
        made->Start();
        return made;
    }();
    return *world;
}

// One release of the bottom-left column as a plain chain; the refill's movement routine is left
// unstarted, so the board is at rest again for the next release.
void BM_PartyRelease(benchmark::State& state) {
    PartyScreen& screen = *Board().screen;
    const std::vector<PartyScreen::Cell> column = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    for (auto _ : state) {
        screen.currentConnection = column;
        screen.looped = false;
        benchmark::DoNotOptimize(screen.RemoveChainDots());
        {
            engine::loop::RoutineTask fall = screen.DoGravityFilling(true);
            benchmark::DoNotOptimize(fall);
        }
        screen.IsDotsMoving = false;
        screen.ValidatePossibleMoves();
        screen.score = 0;
    }
}
BENCHMARK(BM_PartyRelease);

void BM_CopyBoardGrid(benchmark::State& state) {
    PartyScreen& screen = *Board().screen;
    for (auto _ : state) {
        std::vector<PartyScreen::DotRef> copy = screen.dots;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBoardGrid);

}  // namespace

// pair: retention_party_release BM_PartyRelease BM_CopyBoardGrid 4
