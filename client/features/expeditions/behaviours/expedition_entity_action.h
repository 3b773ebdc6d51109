#pragma once

#include <cstdint>
#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The base of the node behaviours bound to one production object on the map (`production`, the
// node's `sceneRef`): it starts the node when the server holds no record, redraws the object on
// every progress, attaches its entity behaviour on each scene change and completes the node from
// the object with the rewards flying from it. Main thread.
class ExpeditionEntityAction : public ExpeditionBehaviour {
public:
    // The node as a production node bound to one object, or null.
    std::shared_ptr<configs::ENodeAbstractProduction> production() const {
        return std::dynamic_pointer_cast<configs::ENodeAbstractProduction>(node());
    }
    // The cap on the priority of the object-pointing hint; Primary (3) unless a kind lowers it.
    virtual std::int32_t tutorialPriority() const { return 3; }

    // Without a record the node's start first; then the base; then every attached object redraws.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // Points at the production object, capped at tutorialPriority.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // The ghost path to the production object; none while it is not hidden.
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override;
    // The base, then the entity behaviour on the production object.
    void SceneChanged(GameScene& scene) override;
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override = 0;

    // The base completion without extra.
    bool SendCompleteRequest(std::shared_ptr<modules::Expedition::CompleteNode>& request, std::int32_t p, std::int32_t cash,
                             EntityController* target) {
        return ExpeditionBehaviour::SendCompleteRequest(request, p, cash, target);
    }
    // Completes the node from the object (p 0, the cash, no target) unless refused, awaits the
    // answer, lets the awarded stacks fly from the behaviour's object (Drop) and then as many of the
    // node's expedition items as its progress grew. A failed request fails the task; nothing flies.
    korv::Task<void> Complete(std::int32_t speedupCash, EntityBehaviour& behaviour);
};

}  // namespace tamrows::client
