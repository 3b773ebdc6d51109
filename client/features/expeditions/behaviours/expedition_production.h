#pragma once

#include <cstdint>
#include <memory>

#include "client/features/expeditions/behaviours/expedition_entity_action.h"
#include "shared/configs/live/expeditions/production_nodes.h"

namespace tamrows::client {

// The node behaviour of a production node: one production object handled by the entity-action
// base; this kind only names its map object and its hint's priority cap. The record's `t` is the
// start of the running production. Main thread.
class ExpeditionProduction final : public ExpeditionEntityAction {
public:
    explicit ExpeditionProduction(std::shared_ptr<configs::ENodeProduction> production) : config_(std::move(production)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return config_; }
    // The node as a production node (its duration, slots, ready view).
    const std::shared_ptr<configs::ENodeProduction>& productionNode() const { return config_; }
    // Adds the production object's map object (ExpeditionProductionBehaviour) bound to this node.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;
    // Primary (3) once the running product is ready (`t` + duration passed), else Secondary (2),
    // also without a record.
    std::int32_t tutorialPriority() const override;

private:
    std::shared_ptr<configs::ENodeProduction> config_;
};

}  // namespace tamrows::client
