/*
 * Leads a delivery node through its steps: it mirrors the step from the server record, sends
 * deliveries and collections, and tells the player when the current step can be paid.
 * UpdateProgress is the centre: a step change either stops the resources awaiter, while a
 * production runs, or points it at the new step's stacks. The awaiter then calls
 * CheckSceneNotification, which marks the object on the scene. Complete is a coroutine that can
 * outlive the behaviour, so it works on locals once it has suspended.
 */
#include "client/features/expeditions/behaviours/expedition_need_resources.h"

#include <algorithm>
#include <optional>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/need_resources_behaviour.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/quest_hub_system.h"
#include "client/kernel/resources_awaiter.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world_objects/features/scene_object_notification_system.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/modules/home/player_map.h"
#include "shared/runtime/profile.h"

namespace tamrows::client::expeditions {

namespace {

bool IsHomeScene(const configs::SceneData* scene) { return dynamic_cast<const configs::HomeSceneData*>(scene) != nullptr; }

}  // namespace

ExpeditionNeedResources::ExpeditionNeedResources(std::shared_ptr<configs::ENodeNeedResources> needResources)
    : needResources(std::move(needResources)) {}

// The awaiter's callback names this object: it goes with it.
ExpeditionNeedResources::~ExpeditionNeedResources() { DisposeAwaiter(); }

// The pointer is kept after disposal: UpdateProgress reuses the same awaiter and arms it again
// through SetResources.
void ExpeditionNeedResources::DisposeAwaiter() {
    if (resourcesAwaiter_ != nullptr) resourcesAwaiter_->Dispose();
}

void ExpeditionNeedResources::Stop() {
    DisposeAwaiter();
    client::ExpeditionNeedResources::Stop();
}

const configs::ENodeResourceStep& ExpeditionNeedResources::currentStepData() const { return needResources->GetStep(step); }

// With 10 steps, the current index 8 and 3 slots, min(2, 3) leaves 2 slots.
std::int32_t ExpeditionNeedResources::availableSlotsCount() const {
    return std::min(needResources->stepCount() - step, needResources->craftSlotCount);
}

// `t` is when the first production ends and `c` counts those queued behind it, so the total is c +
// 1. Take c = 3, a duration of 10 minutes and `t` 25 minutes ago: 2 more have ended since, so 3 of
// 4 are ready. After 60 minutes the quotient 6 is cut to 3, giving 4 of 4.
ExpeditionNeedResources::State ExpeditionNeedResources::GetState(const configs::ExpeditionNodeProgress* record) const {
    if (record == nullptr || record->t.IsNull()) return {0, 0};
    if (!record->t.Passed()) return {0, record->c + 1};
    if (record->c == 0) return {1, 1};
    // The test against Zero also keeps the division below from dividing by zero.
    const korv::Duration duration = currentStepData().duration;
    // A step without production time has every queued production done at once.
    const std::int32_t done = duration > korv::Duration::Zero ? (korv::Timestamp::Now() - record->t) / duration : record->c;
    return {std::min(done, record->c) + 1, record->c + 1};
}

void ExpeditionNeedResources::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    client::ExpeditionNeedResources::UpdateProgress(nodeProgress);
    bool changed = false;
    if (nodeProgress != nullptr) {
        if (nodeProgress->p != step) {
            step = nodeProgress->p;
            isInProgress = !nodeProgress->t.IsNull();
            changed = true;
        }
    } else if (step != 0) {
        // No record reads as step 0 with nothing running. Further updates without a record then
        // find `step` at 0 and change nothing.
        isInProgress = false;
        step = 0;
        changed = true;
    }
    if (changed) {
        // While a production runs the player's holdings do not matter, so watching stops until a
        // later step change.
        if (isInProgress) {
            DisposeAwaiter();
        } else if (needResources->showHintWhenEnough) {
            // Created once, by the first step that needs it; later steps only swap the stacks it
            // watches.
            if (resourcesAwaiter_ == nullptr) {
                resourcesAwaiter_ = std::make_shared<ResourcesAwaiter>(Action([this] { CheckSceneNotification(); }), false);
            }
            resourcesAwaiter_->SetResources(&currentStepData().resources);
        }
        RefreshQuestRow();
    }
    // Done on every update, not just on a step change: the timer or the queue can differ while `p`
    // stays the same.
    for (EntityBehaviour* behaviour : ActiveBehaviours<NeedResourcesBehaviour>()) {
        if (EntityController* entity = behaviour->controller()) entity->UpdateState();
    }
    if (GameScene* scene = detail::CurrentScene()) CharacterAttractorRegistry::Of(*scene).NotifyAttractorsChanged();
}

void ExpeditionNeedResources::RefreshQuestRow() {
    if (QuestHubSystem* hub = QuestHubSystem::Instance()) hub->RefreshQuest(*needResources);
}

void ExpeditionNeedResources::CheckSceneNotification() {
    // Watching ends with this call, so a step gives one notice at most from the awaiter; the next
    // step change arms it again.
    DisposeAwaiter();
    RefreshQuestRow();
    for (EntityBehaviour* behaviour : ActiveBehaviours<NeedResourcesBehaviour>()) {
        const EntityController* entity = behaviour->controller();
        // Complete keeps its entity locked while an answer is awaited, and a marker set then could
        // ask for stacks that are just being handed in.
        if (entity != nullptr && entity->locked()) return;
    }
    // Holdings are tested again here, since the method is public and need not be called by the
    // awaiter.
    if (!needResources->showHintWhenEnough || !UserGlobal::Enough(&currentStepData().resources)) return;
    if (SceneObjectNotificationSystem* notifications = SceneObjectNotificationSystem::Instance()) {
        notifications->AddTargetableObject(needResources->sceneRef);
    }
}

// The parameter `step` hides the member of that name: in here it is the value sent as `p`, not the
// index of the current step.
korv::Task<bool> ExpeditionNeedResources::Complete(EntityController* entity, std::int32_t speedupCash, engine::core::SceneObject* go,
                                                   std::int32_t step) {
    // The behaviour may stop and go while the answer is awaited: only locals are used after it.
    const std::shared_ptr<configs::ENodeNeedResources> config = needResources;
    // Read before the request is sent, so that the comparison after the answer shows whether this
    // completion moved the node on.
    const std::int32_t before = config->GetProgress();
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!SendCompleteRequest(request, step, speedupCash)) co_return false;
    const std::weak_ptr<ResourcesAwaiter> awaiter = resourcesAwaiter_;
    // The scene object may be destroyed during the wait; the reference then yields null and the
    // reward flights are skipped.
    const engine::core::ObjectRef<engine::core::SceneObject> from(go);
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The lock ends with this block, also when the await throws, so a failed request does not
        // leave the entity locked.
        const EntityLockHold lock(entity);
        response = co_await *request;
        if (engine::core::SceneObject* source = from.Get()) {
            if (response != nullptr) RewardIcons::SpawnRewards(*response, *source, RewardSpawnAnimation::Drop);
            if (config->GetProgress() > before) {
                RewardSpawnPlan plan;
                RewardSpawner::SpawnRewards(*config, SceneUtils::GetScreenPos(*source), 1, RewardSpawnAnimation::Drop, plan);
                RewardIcons::Show(plan);
            }
        }
        if (const std::shared_ptr<ResourcesAwaiter> watching = awaiter.lock()) watching->Dispose();
    }
    co_return true;
}

// The slot becomes one bit of the mask: index 0 sends 1, index 3 sends 8. The index must lie in 0
// to 31, as a shift by more is undefined; shifting an unsigned value keeps bit 31 from
// overflowing.
korv::Task<void> ExpeditionNeedResources::Allocate(EntityController* entity, std::int32_t index) {
    engine::core::SceneObject* go = entity != nullptr ? &entity->Owner() : nullptr;
    (void)co_await Complete(entity, 0, go, static_cast<std::int32_t>(1u << static_cast<std::uint32_t>(index)));
}

std::shared_ptr<TutorialHint> ExpeditionNeedResources::GetTutorial() {
    const GameScene* loaded = detail::CurrentScene();
    // The home hint resolves the object on the loaded scene, so both the node's scene and the
    // loaded one must be home scenes.
    if (IsHomeScene(needResources->sceneRef.scene.get()) && loaded != nullptr && IsHomeScene(loaded->attachedSceneData.Get().get())) {
        return NeedResourcesOnHomeScene();
    }
    auto hint = std::make_shared<TutorialHintFixedObjects>(needResources->sceneRef);
    const std::shared_ptr<configs::ExpeditionNodeProgress>& record = progress();
    const bool producing = record != nullptr && !record->t.Passed();
    hint->maxPriority = producing ? HintPriority::Secondary : HintPriority::Primary;
    return hint;
}

std::shared_ptr<TutorialHint> ExpeditionNeedResources::NeedResourcesOnHomeScene() {
    EntityController* entity = SceneUtils::TryResolve(needResources->sceneRef);
    if (entity == nullptr) return nullptr;
    // A placeable object the player does not own yet, that the shop sells: lead to the shop.
    if (const auto* placeable = entity->GetBehaviour<PlayerEntityBehaviour>();
        placeable != nullptr && korv::Profile::current() != nullptr && modules::PlayerMap::InstanceReadonly().Find(entity->id) == nullptr) {
        // When no walk to the shop can be built, control falls through to the hint that points at
        // the object itself.
        if (std::optional<DelayedTask> walk = QuestGuidance::BuildEntityTutorial(placeable->data.get())) {
            return std::make_shared<TutorialHintHardTutorial>(std::move(*walk), true);
        }
    }
    return std::make_shared<TutorialHintFixedObjects>(static_cast<configs::SceneIdRef>(*entity));
}

std::optional<std::vector<ClientCloud*>> ExpeditionNeedResources::GetGhostPath() {
    return QuestGuidance::GetGhostPath(std::vector<configs::SceneIdRef>{needResources->sceneRef});
}

void ExpeditionNeedResources::SceneChanged(GameScene& scene) {
    client::ExpeditionNeedResources::SceneChanged(scene);
    TryAddBehaviour(needResources->sceneRef);
}

EntityBehaviour* ExpeditionNeedResources::CreateEntityBehaviour(EntityController& controller) {
    return &NeedResourcesBehaviour::Base::Attach<NeedResourcesBehaviour>(controller, *this);
}

}  // namespace tamrows::client::expeditions
