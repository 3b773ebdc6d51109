#pragma once

#include <memory>

#include "client/features/expeditions/behaviours/expedition_entity_action.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"

namespace tamrows::client {

// The behaviour of a roulette node: one roulette object on the map (the node's `sceneRef`), which
// the family base starts, binds, points at (Primary) and redraws; its map object
// (ExpeditionRouletteBehaviour) sends each spin as the node's completion and the roulette screen
// handles the answer. Main thread.
class ExpeditionRoulette final : public ExpeditionEntityAction {
public:
    explicit ExpeditionRoulette(std::shared_ptr<configs::ENodeRoulette> node) : roulette(std::move(node)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return roulette; }
    // Adds an ExpeditionRouletteBehaviour bound to this node.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    const std::shared_ptr<configs::ENodeRoulette> roulette;
};

}  // namespace tamrows::client
