#pragma once

#include <cstdint>
#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of a fuel-production node: a hearth on the map (`sceneRef`) turns fuel into
// the node's expedition items in slots that cool down after each product. Its `state` is the
// hearth's fuel record, the extra of the node's record; each delivery and each speed-up is one
// completion request. It sends no start: the first delivery makes the node's record on the
// server. Main thread.
class ExpeditionFuelProduction final : public ExpeditionBehaviour {
public:
    explicit ExpeditionFuelProduction(std::shared_ptr<configs::ENodeFuelProduction> fuelProduction)
        : fuelProduction(std::move(fuelProduction)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return fuelProduction; }
    // With a record, `state` from its extra (none when it has none); the base; the hearth redraws.
    // Without a record `state` stays and nothing is sent.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // Points at the hearth.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // The base, then the hearth's map object.
    void SceneChanged(GameScene& scene) override;
    // Adds the hearth's map object (FuelCraftExpeditionBehaviour) bound to this node.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // Delivers one fuel of entry `fuelIndex`: the node's completion with that index (none while
    // another is unanswered or after Stop: the task ends). When the node's progress grew, the
    // awarded stacks and the products fly from `rewardsTarget` (when it still exists) and the
    // fuel-complete sound plays. A failed request fails the task; nothing flies.
    korv::Task<void> AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget);
    // The completion that frees the hearth's first cooling slot (p -2), not sent; none while
    // another is unanswered or after Stop.
    std::shared_ptr<modules::Expedition::CompleteNode> Speedup();

    const std::shared_ptr<configs::FuelProductionBuilding>& state() const { return state_; }
    void setState(std::shared_ptr<configs::FuelProductionBuilding> value) { state_ = std::move(value); }

    const std::shared_ptr<configs::ENodeFuelProduction> fuelProduction;

private:
    std::shared_ptr<configs::FuelProductionBuilding> state_;
};

}  // namespace tamrows::client
