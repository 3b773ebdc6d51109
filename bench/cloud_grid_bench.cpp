// Walking every neighbour of every cell of a 300 x 300 cloud grid through cursors and neighbour
// iterators, beside a loop over the same neighbour ids precomputed into flat arrays. Both sum the
// ids they visit; the walks count the heap allocations made while they run (expected: none).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/framework/core/tests/support/allocation_counter.h"

namespace {

using tamrows::CloudId;
using tamrows::configs::CloudCursor;
using tamrows::configs::CloudGrid;

constexpr std::int32_t kSide = 300;

// A 300 x 300 six-neighbour grid with the default connection bits and a gateway every 97 cells.
const CloudGrid& Grid() {
    static const CloudGrid grid = [] {
        CloudGrid g;
        g.countX = kSide;
        g.countY = kSide;
        g.clouds.resize(static_cast<std::size_t>(g.Length()));
        for (std::int32_t id = 0; id < g.Length(); ++id) {
            auto flags = static_cast<std::int32_t>(g.GetDefaultCloudFlagsForCloud(g.CloudIdToCloudPos(id)));
            if (id % 97 == 0) {
                flags |= static_cast<std::int32_t>(tamrows::configs::BasicCloudFlags::HasGateway);
                g.links.push_back({CloudId{id}, CloudId{(id * 7 + 13) % g.Length()}});
            }
            g.clouds[static_cast<std::size_t>(id)].flags = static_cast<tamrows::configs::BasicCloudFlags>(flags);
        }
        return g;
    }();
    return grid;
}

// The neighbour ids of every cell in compressed rows: the neighbours of cell i are
// ids[starts[i] .. starts[i + 1]).
struct Precomputed {
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ids;
};

const Precomputed& Flat() {
    static const Precomputed flat = [] {
        Precomputed p;
        for (const CloudCursor cell : Grid()) {
            p.starts.push_back(static_cast<std::int32_t>(p.ids.size()));
            for (const CloudId id : cell.neighbourIter()) p.ids.push_back(static_cast<std::int32_t>(id));
        }
        p.starts.push_back(static_cast<std::int32_t>(p.ids.size()));
        return p;
    }();
    return flat;
}

// Times `walk` (one full walk, answering the sum of the ids it visited), counting the allocations
// made inside the timed walks.
template <class Walk>
void RunWalks(benchmark::State& state, Walk walk) {
    Flat();
    long allocated = 0;
    for (auto _ : state) {
        const long before = korv::testing::Allocations();
        const std::int64_t sum = walk();
        allocated += korv::testing::Allocations() - before;
        benchmark::DoNotOptimize(sum);
    }
    const auto steps = static_cast<double>(Flat().ids.size()) * static_cast<double>(state.iterations());
    state.counters["neighbours_per_walk"] = static_cast<double>(Flat().ids.size());
    state.counters["allocations_per_step"] = static_cast<double>(allocated) / steps;
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
}

void BM_NeighboursThroughCursors(benchmark::State& state) {
    RunWalks(state, [&grid = Grid()] {
        std::int64_t sum = 0;
        for (const CloudCursor cell : grid) {
            CloudCursor::NeighbourIterator walk = cell.GetNeighbours();
            while (walk.MoveNext()) sum += static_cast<std::int32_t>(walk.Current().index());
        }
        return sum;
    });
}
BENCHMARK(BM_NeighboursThroughCursors)->Unit(benchmark::kMillisecond);

void BM_NeighbourIdsRange(benchmark::State& state) {
    RunWalks(state, [&grid = Grid()] {
        std::int64_t sum = 0;
        for (const CloudCursor cell : grid) {
            for (const CloudId id : cell.neighbourIter()) sum += static_cast<std::int32_t>(id);
        }
        return sum;
    });
}
BENCHMARK(BM_NeighbourIdsRange)->Unit(benchmark::kMillisecond);

void BM_PrecomputedNeighbourIds(benchmark::State& state) {
    RunWalks(state, [&flat = Flat()] {
        std::int64_t sum = 0;
        const std::size_t cells = flat.starts.size() - 1;
        for (std::size_t cell = 0; cell < cells; ++cell) {
            const auto end = static_cast<std::size_t>(flat.starts[cell + 1]);
            for (auto i = static_cast<std::size_t>(flat.starts[cell]); i < end; ++i) sum += flat.ids[i];
        }
        return sum;
    });
}
BENCHMARK(BM_PrecomputedNeighbourIds)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: cloud_grid_cursors BM_NeighboursThroughCursors BM_PrecomputedNeighbourIds -
// pair: cloud_grid_id_ranges BM_NeighbourIdsRange BM_PrecomputedNeighbourIds -
