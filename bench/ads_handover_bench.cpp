// Four producer threads handing actions to the main thread through the ads controller's
// RunOnGameThread and its per-frame drain, against the same actions through the engine's
// main-thread queue. The work runs partly on the producers' threads, so the pair is judged by time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "client/sdk/ads/ads_controller.h"
#include "engine/loop/main_thread_queue.h"

namespace {

constexpr int kProducers = 4;
constexpr int kActionsPerProducer = 2500;
constexpr int kActions = kProducers * kActionsPerProducer;

// Starts the producers, each posting its actions through `post`, and runs `drain` as frames do
// until every action has run.
template <class Post, class Drain>
void HandOver(Post post, Drain drain) {
    int ran = 0;
    std::vector<std::thread> producers;
    producers.reserve(kProducers);
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&post, &ran] {
            for (int i = 0; i < kActionsPerProducer; ++i) post([&ran] { ++ran; });
        });
    }
    while (ran < kActions) drain();
    for (std::thread& producer : producers) producer.join();
    benchmark::DoNotOptimize(ran);
}

void BM_AdsRunOnGameThread(benchmark::State& state) {
    tamrows::client::AdsController controller;
    for (auto _ : state) {
        HandOver([&controller](std::function<void()> action) { controller.RunOnGameThread(std::move(action)); },
                 [&controller] { controller.DrainGameThreadQueue(); });
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_AdsRunOnGameThread)->UseRealTime();

void BM_EngineMainThreadQueue(benchmark::State& state) {
    engine::loop::MainThreadQueue queue;
    for (auto _ : state) {
        HandOver([&queue](std::function<void()> action) { queue.Post(std::move(action)); }, [&queue] { queue.Drain(); });
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_EngineMainThreadQueue)->UseRealTime();

}  // namespace

// pair: ads_handover BM_AdsRunOnGameThread/real_time BM_EngineMainThreadQueue/real_time 1.5 time
