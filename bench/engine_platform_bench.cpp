#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/memory.h"
#include "engine/platform/platform_runner.h"

namespace {

using engine::platform::Memory;

constexpr int kFrames = 1000;

// A frame hook with a little work, so a frame holds something beside the loop's own steps.
struct Spinner : engine::core::Component {
    std::uint64_t* sum = nullptr;
    void OnFrame() override { *sum += 1; }
};

std::uint64_t gSum = 0;

// 1,000 headless frames over `objects` objects with a frame hook each; with `read`, each frame
// reads the allocated bytes once in its last phase, as a performance collector sampling memory does.
void RunFrames(benchmark::State& state, bool read) {
    engine::core::ObjectTable table;
    for (int i = 0; i < state.range(0); ++i) table.Create("o").Add<Spinner>().sum = &gSum;
    engine::loop::FrameLoop loop(table);
    engine::platform::HeadlessPlatform host;
    engine::platform::PlatformRunner runner(loop, host);
    std::uint64_t largest = 0;
    auto sampler = loop.Attach(engine::loop::Phase::Destroy, [&] {
        if (read) largest = std::max(largest, Memory::AllocatedBytes());
    });
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) runner.Step();
        benchmark::DoNotOptimize(largest);
        benchmark::DoNotOptimize(gSum);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_HeadlessFramesReadingMemory(benchmark::State& state) { RunFrames(state, true); }
void BM_HeadlessFrames(benchmark::State& state) { RunFrames(state, false); }

// Frames of 1,000 objects: a small scene's share of the read. (Empty frames are so short that they
// time the runner's own steps, not a frame's work.)
BENCHMARK(BM_HeadlessFramesReadingMemory)->Arg(1000);
BENCHMARK(BM_HeadlessFrames)->Arg(1000);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: memory_read_per_frame BM_HeadlessFramesReadingMemory/1000 BM_HeadlessFrames/1000 1.05
