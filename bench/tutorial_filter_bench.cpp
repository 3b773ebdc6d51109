#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "client/features/tutorials/tutorial_system.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "engine/core/object_table.h"

namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;
using tamrows::client::InputEvent;

constexpr int kEvents = 1000;

// The step's filters: seven that let one other object through, and an eighth that lets through
// everything below the screen root (so it is the one that accepts each event).
struct AllowObject {
    ObjectRef<SceneObject> allowed;
    InputEvent events;
    bool operator()(SceneObject* target, InputEvent inputEvent) const {
        return target != nullptr && target == allowed.Get() && tamrows::client::HasInputEvent(events, inputEvent);
    }
};
struct AllowBelow {
    ObjectRef<SceneObject> root;
    bool operator()(SceneObject* target, InputEvent) const {
        const SceneObject* below = root.Get();
        for (const SceneObject* at = target; at != nullptr; at = at->Parent()) {
            if (at == below) return true;
        }
        return false;
    }
};

tamrows::client::DelayedTask AwaitStep(std::shared_ptr<tamrows::client::TutorialSystemStep>& step,
                                       const std::vector<AllowObject>& others, const AllowBelow& last) {
    step = tamrows::client::TutorialSystemStep::Start(true);
    for (const AllowObject& filter : others) step->AddUiFilter(filter);
    step->AddUiFilter(last);
    co_await *step;
}

// A table with the tutorial layer running a tutorial whose one step holds the eight filters, and
// 1,000 events (a click or a press) on 1,000 buttons below the screen root.
struct Stage {
    engine::core::ObjectTable table;
    std::vector<AllowObject> others;
    AllowBelow last;
    std::vector<SceneObject*> targets;
    std::vector<InputEvent> kinds;
    tamrows::client::TutorialSystem* layer = nullptr;
    std::shared_ptr<tamrows::client::TutorialSystemStep> step;
    korv::Task<tamrows::client::TutorialSystem::Result> running;

    Stage() {
        SceneObject& root = table.Create("Screen");
        for (int i = 0; i < 7; ++i) others.push_back({&table.Create("Other"), InputEvent::Click});
        last.root = &root;
        for (int i = 0; i < kEvents; ++i) {
            SceneObject& panel = table.Create("Panel", &root);
            targets.push_back(&table.Create("Button", &panel));
            kinds.push_back(i % 2 == 0 ? InputEvent::Click : InputEvent::Down);
        }
        layer = &table.Create("Tutorial").Add<tamrows::client::TutorialSystem>();
        running = tamrows::client::TutorialSystem::StartTutorial(AwaitStep(step, others, last));
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

// The layer's verdict on each event: the skip button and cheats checks, then the step's eight
// filters in order.
void BM_TutorialLayerFilter(benchmark::State& state) {
    Stage& stage = TheStage();
    if (stage.layer->currentStep() == nullptr) state.SkipWithError("no step is current");
    for (auto _ : state) {
        int passed = 0;
        for (int i = 0; i < kEvents; ++i) passed += stage.layer->Filter(stage.targets[i], stage.kinds[i]) ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_TutorialLayerFilter);

// The same eight predicates called directly, in the same order.
void BM_EightPredicatesDirect(benchmark::State& state) {
    Stage& stage = TheStage();
    for (auto _ : state) {
        int passed = 0;
        for (int i = 0; i < kEvents; ++i) {
            SceneObject* target = stage.targets[i];
            const InputEvent kind = stage.kinds[i];
            bool pass = false;
            for (const AllowObject& filter : stage.others) {
                if (filter(target, kind)) {
                    pass = true;
                    break;
                }
            }
            passed += (pass || stage.last(target, kind)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_EightPredicatesDirect);

}  // namespace

// pair: tutorial_filter BM_TutorialLayerFilter BM_EightPredicatesDirect 2
