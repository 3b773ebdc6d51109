#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/simple_tween.h"
#include "bench/gui_bench_host.h"
#include "client/kernel/global_scripts.h"
#include "engine/host/host.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/silent_logger.h"

namespace {

using tamrows::bench::GuiHost;
using tamrows::client::SimpleTween;

class Owner final : public engine::core::Component {};

constexpr int kOwners = 1000;

// The lerp every tween and the plain loop call: one value kept towards its target.
std::function<void(float)> Lerp(std::vector<float>& values, int i) {
    return [&values, i](float k) { values[i] = 1 + std::clamp(k, 0.0f, 1.0f) * (values[i] - 1); };
}

// One step of 1,000 long tweens through the engine.
void BM_UpdateTweens(benchmark::State& state) {
    GuiHost gui;
    std::vector<float> values(kOwners, 0.0f);
    for (int i = 0; i < kOwners; ++i) {
        auto& owner = gui.host->Table().Create("owner").Add<Owner>();
        (void)SimpleTween::Tween(owner, Lerp(values, i), 1e9f);
    }
    gui.host->Loop().clock.Advance(1.0 / 60, 1.0 / 60);
    for (auto _ : state) SimpleTween::UpdateTweens();
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kOwners);
}

// The same lerps called from a plain loop, each with the keep factor worked out as the engine does
// (the same time, start, duration and frame length), and each owner looked up by its slot and
// generation and checked enabled and active in its hierarchy, as any tween of a live owner must
// be: what is left is the engine's bookkeeping.
void BM_PlainLerpLoop(benchmark::State& state) {
    GuiHost gui;
    std::vector<float> values(kOwners, 0.0f);
    struct Plain {
        std::function<void(float)> lerp;
        double start;
        float duration;
        const engine::core::ObjectTable* table;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    std::vector<Plain> tweens;
    for (int i = 0; i < kOwners; ++i) {
        auto& owner = gui.host->Table().Create("owner").Add<Owner>();
        tweens.push_back({Lerp(values, i), 0.0, 1e9f, &owner.Table(), owner.Slot(), owner.Generation()});
    }
    double now = 1.0 / 60;
    float delta = 1.0f / 60;
    for (auto _ : state) {
        benchmark::DoNotOptimize(now);
        benchmark::DoNotOptimize(delta);
        for (const auto& tween : tweens) {
            const float e = std::min(static_cast<float>(now - tween.start), tween.duration);
            const float t = e / tween.duration;
            const float a = t < 0.5f ? 2 * t * t : t;
            const float b = t < 0.5f ? 4 * t : 2;
            const float k = 1 - (delta / (tween.duration - e)) * (b / (1 - a));
            const auto* owner =
                static_cast<const engine::core::Component*>(tween.table->Resolve(tween.slot, tween.generation));
            if (owner != nullptr && k > 0 && owner->enabled() && owner->Owner().ActiveInHierarchy()) tween.lerp(k);
        }
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kOwners);
}

class ItemView final : public engine::core::Component, public tamrows::client::IDataView<int> {
public:
    void SetData(int data) override { value = data; }
    int value = 0;
};

constexpr int kViews = 100;

// Refilling a 100-view list that already made its views.
void BM_SimpleListRefill(benchmark::State& state) {
    GuiHost gui;
    auto& container = gui.host->Table().Create("container");
    auto& blueprint = gui.host->Table().Create("Item", &container).Add<ItemView>();
    tamrows::client::SimpleList<ItemView> list(&blueprint, nullptr);
    std::vector<int> data(kViews);
    list.SetData(data);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kViews; ++i) data[i] = round + i;
        list.SetData(data);
    }
    state.SetItemsProcessed(state.iterations() * kViews);
}

// Binding the same views directly: look each up by its slot and generation (a list must not bind a
// destroyed view), activate it and hand it its item.
void BM_DirectViewBinding(benchmark::State& state) {
    GuiHost gui;
    auto& container = gui.host->Table().Create("container");
    struct View {
        const engine::core::ObjectTable* table;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    std::vector<View> views;
    for (int i = 0; i < kViews; ++i) {
        auto& view = gui.host->Table().Create("Item", &container).Add<ItemView>();
        views.push_back({&view.Table(), view.Slot(), view.Generation()});
    }
    std::vector<int> data(kViews);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kViews; ++i) data[i] = round + i;
        for (int i = 0; i < kViews; ++i) {
            const View& key = views[i];
            auto* view = static_cast<ItemView*>(
                static_cast<engine::core::Component*>(key.table->Resolve(key.slot, key.generation)));
            if (view == nullptr) continue;
            view->Owner().SetActive(true);
            static_cast<tamrows::client::IDataView<int>&>(*view).SetData(data[i], i);
        }
    }
    state.SetItemsProcessed(state.iterations() * kViews);
}

BENCHMARK(BM_UpdateTweens);
BENCHMARK(BM_PlainLerpLoop);
BENCHMARK(BM_SimpleListRefill);
BENCHMARK(BM_DirectViewBinding);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: gui_update_tweens BM_UpdateTweens BM_PlainLerpLoop 1.5
// pair: gui_simple_list_refill BM_SimpleListRefill BM_DirectViewBinding 1.2
