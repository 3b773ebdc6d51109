/*
 * Runs a node whose goal is to find the listed objects on a scene. SceneChanged attaches a
 * FindObjectsBehaviour to them, and ObjectFound sends a completion for the tapped one.
 * UpdateProgress reads the finds as bits of the record's p and sends the closing completion when
 * no bit is missing. When a find ends, UpdateTargets makes the scene's attractors and highlights
 * re-evaluate the node.
 */
#include "client/features/expeditions/behaviours/expedition_find_objects.h"

#include <cstdint>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/find_objects_behaviour.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/guidance/quest_highlight_registry.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

ExpeditionFindObjects::ExpeditionFindObjects(std::shared_ptr<configs::ENodeFindObjects> data) : findObjects(std::move(data)) {}

void ExpeditionFindObjects::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // Passed as a copy instead of being moved, because p is still read below.
    ExpeditionBehaviour::UpdateProgress(nodeProgress);
    if (nodeProgress == nullptr) return;
    // The list holds at most 31 objects; a longer one can never show all its bits in p.
    const std::size_t count = findObjects->list.size();
    if (count > 31) return;
    // One bit stands for one object: three objects give the mask 7, so p = 5 still lacks bit 1 and
    // p = 7 closes the node. With 31 objects the unsigned arithmetic gives 0x7FFFFFFF without
    // signed overflow. An empty list gives the mask 0, which passes with any record.
    const std::uint32_t all = (std::uint32_t{1} << count) - 1;
    if ((static_cast<std::uint32_t>(nodeProgress->p) & all) != all) return;
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    SendCompleteRequest(request, 0, 0);
}

std::shared_ptr<TutorialHint> ExpeditionFindObjects::GetTutorial() {
    std::vector<configs::SceneIdRef> left;
    for (const configs::SceneIdRef& object : findObjects->list) {
        if (findObjects->CanFindObject(object)) left.push_back(object);
    }
    return std::make_shared<TutorialHintFixedObjects>(std::move(left), true, nullptr);
}

std::optional<std::vector<ClientCloud*>> ExpeditionFindObjects::GetGhostPath() {
    return QuestGuidance::GetGhostPath(findObjects->list);
}

void ExpeditionFindObjects::SceneChanged(GameScene& scene) {
    ExpeditionBehaviour::SceneChanged(scene);
    for (const configs::SceneIdRef& object : findObjects->list) TryAddBehaviour(object);
}

EntityBehaviour* ExpeditionFindObjects::CreateEntityBehaviour(EntityController& controller) {
    return &FindObjectsBehaviour::Base::Attach<FindObjectsBehaviour>(controller, *this);
}

bool ExpeditionFindObjects::IsActivated(const configs::SceneIdRef& id) const { return !findObjects->CanFindObject(id); }

void ExpeditionFindObjects::UpdateTargets() const {
    GameScene* scene = detail::CurrentScene();
    // A find can end when no scene is loaded any more, since this runs after the wait for the
    // answer.
    if (scene == nullptr) return;
    CharacterAttractorRegistry::Of(*scene).UpdateExcavate(*findObjects);
    scene->highlightRegistry().UpdateHighlight(*findObjects);
}

korv::Task<void> ExpeditionFindObjects::ObjectFound(FindObjectsBehaviour& behaviour) {
    // The closing answer stops this behaviour and destroys its objects: only locals after the wait.
    const std::shared_ptr<ExpeditionFindObjects> self = SharedAs<ExpeditionFindObjects>();
    // The scene's targets are re-evaluated when the find ends, on every path.
    struct TargetsUpdate {
        const ExpeditionFindObjects& node;
        ~TargetsUpdate() { node.UpdateTargets(); }
    };
    // Destroyed before self, being declared after it, so the node it refers to is still alive when
    // the destructor updates the targets.
    const TargetsUpdate update{*self};
    const engine::core::ObjectRef<FindObjectsBehaviour> from(&behaviour);
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!SendCompleteRequest(request, 0, 0, behaviour.controller())) co_return;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    FindObjectsBehaviour* source = from.Get();
    // A map object destroyed during the wait ends the find without flying rewards; the targets are
    // updated all the same.
    if (source == nullptr) co_return;
    if (response != nullptr) RewardIcons::SpawnRewards(*response, source->Owner(), RewardSpawnAnimation::Drop);
    RewardSpawnPlan plan;
    // The count is fixed at 1 because one call handles one tapped object, so no progress
    // difference is needed.
    RewardSpawner::SpawnRewards(*self->findObjects, SceneUtils::GetScreenPos(source->Owner()), 1, RewardSpawnAnimation::Drop, plan);
    RewardIcons::Show(plan);
}

}  // namespace tamrows::client
