// 10,000 soak steps (each request run on the client, handled by the server and compared, the
// server's patch applied) against the same messages handled by the server profile alone, in the
// same run: what keeping the client beside the server and comparing costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/soak/soak_run.h"

namespace {

using tamrows::soak::SoakOptions;
using tamrows::soak::StreamEntry;

constexpr std::int64_t kSteps = 10'000;

SoakOptions Options() {
    SoakOptions options;
    options.seed = 7;
    options.steps = kSteps;
    // One whole-profile check, at the end.
    options.checkEvery = kSteps;
    // The shared logic's cost: both sides in this process, a test account's stream.
    options.cheater = true;
    options.serverProcess = false;
    return options;
}

// The stream of the benchmark's run, recorded once.
const std::vector<StreamEntry>& Stream() {
    static const std::vector<StreamEntry> stream = [] {
        std::vector<StreamEntry> recorded;
        SoakOptions options = Options();
        options.onRequest = [&recorded](std::int64_t, const tamrows::soak::SoakRequest& request, korv::Timestamp time) {
            recorded.push_back(StreamEntry{request, time});
        };
        (void)tamrows::soak::RunSoak(options);
        return recorded;
    }();
    return stream;
}

void BM_SoakSteps(benchmark::State& state) {
    for (auto _ : state) {
        const auto summary = tamrows::soak::RunSoak(Options());
        if (!summary.mismatches.empty()) state.SkipWithError("the soak found a mismatch");
        state.SetIterationTime(summary.seconds);
        // The generators' share of a step (at most a fifth by aim).
        state.counters["generator_share"] = summary.seconds > 0.0 ? summary.generatorSeconds / summary.seconds : 0.0;
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_SoakSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SameMessagesOnTheServerAlone(benchmark::State& state) {
    const auto& stream = Stream();
    for (auto _ : state) state.SetIterationTime(tamrows::soak::HandleOnServerAlone(Options(), stream));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_SameMessagesOnTheServerAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: soak_steps BM_SoakSteps/iterations:3/manual_time BM_SameMessagesOnTheServerAlone/iterations:3/manual_time - time
