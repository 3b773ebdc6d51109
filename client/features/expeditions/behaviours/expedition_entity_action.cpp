/*
 * Ties a node to one production object on the map, from the start request to the flying rewards.
 * UpdateProgress starts a node that has no record and redraws the attached objects, SceneChanged
 * attaches the entity behaviour, and Complete sends the completion and shows what it brought.
 * Where production() gives null, the hint, the ghost path and the attachment are skipped.
 */
#include "client/features/expeditions/behaviours/expedition_entity_action.h"

#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

std::shared_ptr<TutorialHint> ExpeditionEntityAction::GetTutorial() {
    const std::shared_ptr<configs::ENodeAbstractProduction> bound = production();
    if (bound == nullptr) return nullptr;
    auto hint = std::make_shared<TutorialHintFixedObjects>(bound->sceneRef);
    hint->maxPriority = static_cast<HintPriority>(tutorialPriority());
    return hint;
}

std::optional<std::vector<ClientCloud*>> ExpeditionEntityAction::GetGhostPath() {
    const std::shared_ptr<configs::ENodeAbstractProduction> bound = production();
    if (bound == nullptr) return std::nullopt;
    return QuestGuidance::GetGhostPath(std::vector<configs::SceneIdRef>{bound->sceneRef});
}

void ExpeditionEntityAction::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    if (nodeProgress == nullptr) {
        std::shared_ptr<modules::Expedition::StartNode> start;
        // Nothing waits for the answer here, so the base update below still runs with the null
        // record.
        SendStartRequest(start);
    }
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
    for (EntityBehaviour* behaviour : ActiveBehaviours<EntityBehaviour>()) {
        if (EntityController* controller = behaviour->controller()) controller->UpdateState();
    }
}

void ExpeditionEntityAction::SceneChanged(GameScene& scene) {
    ExpeditionBehaviour::SceneChanged(scene);
    if (const auto node = production()) TryAddBehaviour(node->sceneRef);
}

korv::Task<void> ExpeditionEntityAction::Complete(std::int32_t speedupCash, EntityBehaviour& behaviour) {
    const std::shared_ptr<configs::ENodeAbstractProduction> node = production();
    // Read before the request goes out, because the progress gained is measured against it after
    // the answer.
    const std::int32_t before = node != nullptr ? node->GetProgress() : 0;
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!SendCompleteRequest(request, 0, speedupCash, nullptr)) co_return;
    // The map object can be destroyed during the wait; the reference then gives null and nothing
    // is spawned, although the completion has been sent.
    const engine::core::ObjectRef<EntityBehaviour> from(&behaviour);
    // The node behaviour may stop while the answer is awaited: only locals are used after it.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    EntityBehaviour* source = from.Get();
    if (source == nullptr) co_return;
    if (response != nullptr) RewardIcons::SpawnRewards(*response, source->Owner(), RewardSpawnAnimation::Drop);
    if (node == nullptr) co_return;
    RewardSpawnPlan plan;
    // Only the growth flies: with progress 2 before and 5 after the answer, three expedition items
    // leave the object.
    RewardSpawner::SpawnRewards(*node, SceneUtils::GetScreenPos(source->Owner()), node->GetProgress() - before,
                                RewardSpawnAnimation::Drop, plan);
    RewardIcons::Show(plan);
}

}  // namespace tamrows::client
