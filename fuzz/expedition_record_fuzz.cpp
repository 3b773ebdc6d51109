// Feeds arbitrary bytes as a stored Expedition module and as the payloads of its node requests,
// against a loaded expedition of two nodes: reading never crashes and raises only the system's
// exceptions, the queries answer for every node of a module that was read, and a module that was
// read writes the same bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/modules/expeditions/expedition.h"

namespace {

using tamrows::configs::ENodeFinishExpedition;
using tamrows::configs::ExpeditionData;
using tamrows::configs::ExpeditionNodeProgress;
using tamrows::modules::Expedition;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        expedition = tamrows::configs::testing::MakeItem<ExpeditionData>(0x2C0, "expedition");
        auto first = tamrows::configs::testing::MakeComponent<ENodeFinishExpedition>(1, "first");
        auto second = tamrows::configs::testing::MakeComponent<ENodeFinishExpedition>(2, "second");
        second->parents = {first};
        expedition->elements = {first, second};
        configs = std::make_unique<tamrows::configs::testing::LoadedConfigs>(
            std::vector<std::shared_ptr<korv::GameItemBase>>{expedition});
    }
    std::shared_ptr<ExpeditionData> expedition;
    std::unique_ptr<tamrows::configs::testing::LoadedConfigs> configs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    Expedition module;
    if (tamrows::fuzzing::TryRead(input, module)) {
        for (const auto& node : world.expedition->elements) {
            ExpeditionNodeProgress* progress = nullptr;
            (void)module.GetNodeState(*node, progress);
            (void)module.IsNodeUnlocked(node.get());
            (void)module.IsNodeCompleted(node.get());
        }
        (void)module.GetExpeditionState(*world.expedition);
        (void)module.AllAccessibleNodes();
        tamrows::fuzzing::RequireStableWrite(module);
    }

    Expedition::CompleteNode complete;
    if (tamrows::fuzzing::TryRead(input, complete) && complete.node && complete.node->owner() != world.expedition.get()) std::abort();
    Expedition::InteractWithNode interact;
    (void)tamrows::fuzzing::TryRead(input, interact);
    return 0;
}
