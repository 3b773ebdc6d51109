#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/screens/home/common/expedition_need_resources.h"
#include "engine/core/scene_object.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {
class ResourcesAwaiter;
}

namespace tamrows::client::expeditions {

// The node behaviour of a need-resources node: one object on a scene asks for the stacks of one
// step after another; a step pays its rewards at delivery or runs a production timer after which
// the player collects them. It binds the need-resources map object to the object, mirrors the
// current step for it and for the need-resources screens (which know it through the home screens'
// interface of the same name), sends the node's deliveries, speed-ups and collections, marks the
// object on the scene once the player holds the step's stacks and leads the player to the object.
// Main thread.
class ExpeditionNeedResources final : public client::ExpeditionNeedResources {
public:
    // The productions of the craft skin: those ready and those queued in all (the running one
    // included).
    struct State {
        std::int32_t ready = 0;
        std::int32_t total = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit ExpeditionNeedResources(std::shared_ptr<configs::ENodeNeedResources> needResources);
    ~ExpeditionNeedResources() override;

    std::shared_ptr<configs::ExpeditionNode> node() const override { return needResources; }
    // Stops watching the player's holdings, then the base stop.
    void Stop() override;
    // The base update; on a step change (the first update always is one) the awaiter follows the
    // step and the quest row refreshes; then every attached object redraws and the scene's
    // characters re-plan.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // On the home scene the home hint; elsewhere the object-pointing hint, capped at Secondary
    // while the step's production runs.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // The ghost path to the node's object.
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override;
    // The base, then the map object on the node's object.
    void SceneChanged(GameScene& scene) override;
    // Adds the need-resources map object bound to this behaviour.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // The index of the current step as last taken from the record; -1 before the first update.
    std::int32_t currentStep() const override { return step; }
    // The current step's config: the step at the index clamped into the steps (the first before
    // the first update, the last past the end); an empty step when the node has none.
    const configs::ENodeResourceStep& currentStepData() const;
    // The productions the craft skin may still queue: the steps left, at most craftSlotCount.
    std::int32_t availableSlotsCount() const;
    // Ready and queued productions for a record (none: (0, 0)).
    State GetState(const configs::ExpeditionNodeProgress* record) const;
    // Sends the node's completion with p = `step` (-1 collects the finished production, paying
    // `speedupCash` to end it early; a bit mask hands in those resource slots; 2147483647 all of
    // them) with `entity` locked until the answer; then the awarded stacks fly from `go` and, when
    // the node's progress grew, one of its expedition items. A refused request ends at once; a
    // failed one releases the lock and fails the task. Objects destroyed meanwhile are left alone.
    // Whether a request was sent and answered.
    korv::Task<bool> Complete(EntityController* entity, std::int32_t speedupCash, engine::core::SceneObject* go,
                              std::int32_t step);
    // Hands in resource slot `index` of the current step (p = 1 << index), the rewards flying
    // from the entity.
    korv::Task<void> Allocate(EntityController* entity, std::int32_t index) override;
    // The awaiter's callback: stops watching, refreshes the quest row and, unless an object of the
    // node is locked, marks the node's object on the scene when the player holds the step's stacks.
    void CheckSceneNotification();
    // The hint on a home scene: none when the object is not on the loaded scene, else the
    // object-pointing hint on it.
    std::shared_ptr<TutorialHint> NeedResourcesOnHomeScene();

    // Fields.
    const std::shared_ptr<configs::ENodeNeedResources> needResources;
    std::int32_t step = -1;
    bool isInProgress = false;

private:
    void DisposeAwaiter();
    // The node's row in the HUD quest list redraws.
    void RefreshQuestRow();

    // Shared so that a completion whose behaviour went away meanwhile holds a weak handle only.
    std::shared_ptr<ResourcesAwaiter> resourcesAwaiter_;
};

}  // namespace tamrows::client::expeditions
