// The condition nodes' watching: one Inventory change reaching 100 live condition nodes (each
// checks whether the player holds enough of an item) against a plain loop calling the same nodes'
// GetProgress and total. The check allocates nothing, so the change costs little beyond the
// measurement itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace {

using tamrows::client::ExpeditionWaitForCondition;
namespace configs = tamrows::configs;

constexpr int kNodes = 100;

// One profile for the run (its singletons are the process's): an inventory holding 3 shells and
// 100 live nodes each waiting for 1,000 of them.
struct Conditions {
    Conditions() : shell(configs::testing::MakeItem<configs::ItemData>(0x4440, "shell")), loaded({shell}) {
        profile.inventory.items.Set(shell, 3);
        for (int i = 0; i < kNodes; ++i) {
            auto node = configs::testing::MakeComponent<configs::ENodeHaveItems>(i + 1, "shells");
            node->items = configs::ItemStack::Item(shell.get(), 1000);
            nodes.push_back(node);
            behaviours.push_back(std::make_shared<ExpeditionWaitForCondition>(node));
        }
    }
    tamrows::client::testing::WidgetProfile profile;
    std::shared_ptr<configs::ItemData> shell;
    configs::testing::LoadedConfigs loaded;
    std::vector<std::shared_ptr<configs::ENodeHaveItems>> nodes;
    std::vector<std::shared_ptr<ExpeditionWaitForCondition>> behaviours;
};

Conditions& TheConditions() {
    static Conditions* conditions = new Conditions();
    return *conditions;
}

void BM_InventoryChangeReachesConditions(benchmark::State& state) {
    Conditions& c = TheConditions();
    for (auto _ : state) c.profile.inventory.NotifyChanges();
    if (!c.behaviours.front()->watching()) state.SkipWithError("the nodes stopped watching");
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_InventoryChangeReachesConditions);

void BM_PlainConditionLoop(benchmark::State& state) {
    Conditions& c = TheConditions();
    for (auto _ : state) {
        int met = 0;
        for (const auto& node : c.nodes) met += node->GetProgress(nullptr) >= node->total() ? 1 : 0;
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PlainConditionLoop);

}  // namespace

// pair: expeditions_conditions BM_InventoryChangeReachesConditions BM_PlainConditionLoop 1.5
