#pragma once

#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of an upgrade-building node: it puts the upgrade map object on the node's
// building, leads the player to it, and completes the node (the server spends the resources and
// awards the rewards) when the player confirms the upgrade on the upgrade screen. Main thread.
class ExpeditionUpgradeBuilding final : public ExpeditionBehaviour {
public:
    explicit ExpeditionUpgradeBuilding(std::shared_ptr<configs::ENodeUpgradeBuilding> node) : upgradeBuilding(std::move(node)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return upgradeBuilding; }
    // The object-pointing hint on the building alone.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // The base, then the upgrade map object on the building.
    void SceneChanged(GameScene& scene) override;
    // Adds an upgrade map object bound to this behaviour.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // The upgrade screen's confirmation: the node's completion (none while one is unanswered or
    // after the stop: nothing more), awaited under the screen lock; the reward screen with the
    // awarded stacks (not awaited). The lock is released on every path; a failed request opens
    // nothing and fails the task.
    korv::Task<void> DoComplete();

    const std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeBuilding;
};

}  // namespace tamrows::client
