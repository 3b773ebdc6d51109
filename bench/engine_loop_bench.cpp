#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"

namespace {

using engine::core::Component;
using engine::core::ObjectTable;
using engine::loop::FrameInput;
using engine::loop::FrameLoop;

constexpr int kObjects = 10000;

// A frame hook with a little work, so the hook call itself is not all that is measured.
struct Spinner : Component {
    std::uint64_t* sum = nullptr;
    std::uint64_t value = 1;
    void OnFrame() override { *sum += value; }
};

std::uint64_t gSum = 0;

// A full frame of the loop over kObjects objects, each with one frame hook.
void BM_FrameOfHookedObjects(benchmark::State& state) {
    ObjectTable table;
    for (int i = 0; i < kObjects; ++i) table.Create("o").Add<Spinner>().sum = &gSum;
    FrameLoop loop(table);
    const FrameInput input{1.0 / 60, 1.0 / 60, {}};
    for (auto _ : state) {
        loop.Step(input);
        benchmark::DoNotOptimize(gSum);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOfHookedObjects);

// The same callables called from a plain loop over a vector.
void BM_PlainLoopOfCallables(benchmark::State& state) {
    std::vector<std::unique_ptr<Spinner>> spinners;
    for (int i = 0; i < kObjects; ++i) {
        spinners.push_back(std::make_unique<Spinner>());
        spinners.back()->sum = &gSum;
    }
    for (auto _ : state) {
        for (const auto& s : spinners) s->OnFrame();
        benchmark::DoNotOptimize(gSum);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainLoopOfCallables);

// A frame of an empty table, with `state.range(0)` routines parked on an infinite wait.
void BM_FrameWithParkedRoutines(benchmark::State& state) {
    struct Parked : engine::loop::Routine {
        bool Step() override { return true; }
        engine::loop::Yield Current() const override {
            return engine::loop::Seconds(std::numeric_limits<double>::infinity());
        }
    };
    ObjectTable table;
    Component& host = table.Create("host").Add<Spinner>();
    static_cast<Spinner&>(host).sum = &gSum;
    FrameLoop loop(table);
    for (int i = 0; i < state.range(0); ++i) loop.routines.Start(host, std::make_shared<Parked>());
    const FrameInput input{1.0 / 60, 1.0 / 60, {}};
    for (auto _ : state) loop.Step(input);
}
BENCHMARK(BM_FrameWithParkedRoutines)->Arg(0)->Arg(10000);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: frame_of_hooks BM_FrameOfHookedObjects BM_PlainLoopOfCallables 1.5
// pair: parked_routines BM_FrameWithParkedRoutines/10000 BM_FrameWithParkedRoutines/0 1.05
