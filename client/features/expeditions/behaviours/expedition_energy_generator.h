#pragma once

#include <memory>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of an energy-generator node: it only starts the node; once the start is
// answered the generator object (`sceneRef`) on the loaded scene redraws and its generator
// behaviour re-arms its timer. The generator's own behaviour takes the rewards through
// ExpeditionClientLogic::Complete. Main thread.
class ExpeditionEnergyGeneratorBehaviour final : public ExpeditionClientLogic {
public:
    explicit ExpeditionEnergyGeneratorBehaviour(std::shared_ptr<configs::ExpeditionNode> node)
        : ExpeditionClientLogic(node), generatorNode(std::dynamic_pointer_cast<configs::ENodeEnergyGenerator>(node)) {}

    // The base; without a record the start (not awaited by the caller), then the generator's
    // refresh once it is answered, unless this behaviour stopped meanwhile.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;

    // The node as an energy generator, or none for another kind.
    const std::shared_ptr<configs::ENodeEnergyGenerator> generatorNode;

private:
    korv::Task<void> StartAndRefresh();
};

}  // namespace tamrows::client
