#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "shared/economy/shared_utils.h"

namespace {

using tamrows::client::Action;
using tamrows::client::FrameSchedule;

constexpr int kEntries = 10000;

struct NoOp {
    int calls = 0;
    void Run() { benchmark::DoNotOptimize(++calls); }
};

FrameSchedule& FreshSchedule() {
    tamrows::SharedUtils::mainThread = std::this_thread::get_id();
    tamrows::client::GlobalScripts::Destroy();
    return *FrameSchedule::Instance();
}

std::vector<Action> NoOpActions(std::vector<NoOp>& targets) {
    std::vector<Action> actions;
    for (auto& target : targets) actions.push_back(Action::Of<&NoOp::Run>(&target));
    return actions;
}

// One frame step that queues and runs 10,000 no-op actions...
void BM_FrameStepWithNoOpActions(benchmark::State& state) {
    FrameSchedule& schedule = FreshSchedule();
    std::vector<NoOp> targets(kEntries);
    const auto actions = NoOpActions(targets);
    for (auto _ : state) {
        for (const auto& action : actions) schedule.ScheduleNextFrame(action);
        schedule.Update();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_FrameStepWithNoOpActions);

// ...against a plain loop over the same callables.
void BM_PlainLoopOverNoOpActions(benchmark::State& state) {
    std::vector<NoOp> targets(kEntries);
    const auto actions = NoOpActions(targets);
    for (auto _ : state) {
        for (const auto& action : actions) action();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PlainLoopOverNoOpActions);

// A frame step with 10,000 engine-time entries that are not yet due...
void BM_FrameStepWithNotDueEntries(benchmark::State& state) {
    FrameSchedule& schedule = FreshSchedule();
    std::vector<NoOp> targets(kEntries);
    const auto actions = NoOpActions(targets);
    for (int i = 0; i < kEntries; ++i) schedule.realTimeSchedule.Schedule(actions[static_cast<std::size_t>(i)], 1e6f + static_cast<float>(i));
    for (auto _ : state) schedule.Update();
}
BENCHMARK(BM_FrameStepWithNotDueEntries);

// ...against a frame step with an empty schedule.
void BM_FrameStepWithEmptySchedule(benchmark::State& state) {
    FrameSchedule& schedule = FreshSchedule();
    for (auto _ : state) schedule.Update();
}
BENCHMARK(BM_FrameStepWithEmptySchedule);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: frame_step_no_op_actions BM_FrameStepWithNoOpActions BM_PlainLoopOverNoOpActions 1.5
// pair: frame_step_not_due_entries BM_FrameStepWithNotDueEntries BM_FrameStepWithEmptySchedule 1.05
