/*
 * Runs the clearing of a scene object, from the checks before it to the rewards and effects after
 * it. Clear is the main path: it tests progress and prerequisites, confirms the cost, works out
 * the energy to spend, locks the entity, plays the queue animation, sends the request and then
 * reports a full or partial clear. Subclasses change single steps through the hooks it calls, such
 * as ConfirmClearingCost, GetClearVfx and OnCleared. The other methods decide whether the object
 * is shown, keep its navigation blocker in step with spawning and play the tap bounce.
 */
#include "client/world_objects/clearing/clearable_entity_behaviour.h"

#include <algorithm>
#include <utility>

#include "client/gui/core/gui_context.h"
#include "client/kernel/connection.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/simple_animation.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/detail/engine_wait.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/clearing/navigation_blockers.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "client/world_objects/world_object_services.h"
#include "engine/loop/routine_task.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

namespace {

// The source of the energy bank opened by a clear without energy.
class ObstacleClearSource final : public ISourceTag {
public:
    ObstacleClearSource(std::int32_t scene, std::int32_t entity) : scene_(scene), entity_(entity) {}
    std::optional<std::string> sourceType() const override { return "ObstacleClear"; }
    std::int32_t sourceId() const override { return scene_; }
    std::int32_t sourceExtra() const override { return entity_; }

private:
    std::int32_t scene_;
    std::int32_t entity_;
};

// Holds the entity lock and the energy reservation of one clear until it ends, on every path.
struct ClearHold {
    std::shared_ptr<LockInstance> lock;
    std::unique_ptr<ResourceFake> reservation;
    // Runs at each exit of Clear once the hold exists, so a cancelled animation or a failed
    // request cannot leave the entity locked. Members not yet set are skipped.
    ~ClearHold() {
        if (reservation) reservation->Dispose();
        if (lock) lock->Dispose();
    }
};

// The config is taken by value because the routine runs on over later frames, after the caller's
// parameters pointer is gone. The object is only referenced and must outlive the routine.
engine::loop::RoutineTask Bounce(engine::core::SceneObject& object, engine::math::Vector3 original, const ObstacleClearConfig config) {
    const auto end = [](const engine::math::Curve& curve) { return curve.keys().empty() ? 0.0f : curve.keys().back().time; };
    // The longer curve sets the duration: with last keys at 0.3 and 0.5 the bounce runs for 0.5.
    // Two empty curves give 0, and the loop is skipped.
    const float length = std::max(end(config.bounceScaleX), end(config.bounceScaleY));
    float t = 0;
    while (t < length) {
        // An empty curve leaves its axis unscaled. The z axis follows the x curve, so the object
        // widens evenly.
        const float sx = config.bounceScaleX.keys().empty() ? 1 : config.bounceScaleX.Evaluate(t);
        const float sy = config.bounceScaleY.keys().empty() ? 1 : config.bounceScaleY.Evaluate(t);
        object.localScale = {original.x * sx, original.y * sy, original.z * sx};
        co_yield engine::loop::NextFrame{};
        t += GuiContext::Existing() != nullptr ? GuiContext::Existing()->clock().frameDuration : 1.0f / 60;
    }
    // The last sampled frame rarely falls on the curve's end, so the exact scale is put back here.
    object.localScale = original;
}

}  // namespace

std::shared_ptr<configs::SceneObjectData> PrerequisiteRecord(SceneId id, std::shared_ptr<configs::ExpeditionNode> prerequisite) {
    auto extra = std::make_shared<configs::SceneObstacleExtraData>();
    extra->id = id;
    extra->prerequisite = std::move(prerequisite);
    return extra;
}

ClearableEntityBehaviour::ClearableEntityBehaviour(const ClearableEntityBehaviour& other)
    : EntityBehaviour(other),
      activateWith(other.activateWith),
      clearSound(other.clearSound),
      effectType(other.effectType),
      clearAnimationClip(other.clearAnimationClip),
      originalScale(other.originalScale) {}

// Without activateWith there is no expedition condition, and the object shows until it is cleared.
bool ClearableEntityBehaviour::shouldSpawn() const {
    // A node counts as started once it is completed or targeted by the expeditions.
    const bool active = activateWith == nullptr || WorldServices::Current().expeditionNodeCompletedOrTargeted(*activateWith, controller());
    return active && !cleared();
}

void ClearableEntityBehaviour::AddNavigationBlocker() { AddBehaviourNavigationBlocker(*this); }

korv::Task<bool> ClearableEntityBehaviour::ConfirmClearingCost(std::vector<configs::ItemStack> cost) {
    if (WorldController* world = WorldController::Instance()) world->CloseTooltips();
    EntityController* entity = controller();
    if (entity == nullptr) co_return false;
    // The confirmation text depends on the subclass's needResourcesLogic(); a missing key or text
    // becomes an empty string.
    const auto* key = configs::ENodeNeedResources::buildKeys[needResourcesLogic()];
    const std::string text = key != nullptr ? key->Text().value_or(std::string()) : std::string();
    co_return co_await WorldObjectServices::Current().showNeedResources(cost, text, *entity);
}

void ClearableEntityBehaviour::OnCleared(bool) { AudioUtils::PlayWorld(clearSound, position(), false); }

void ClearableEntityBehaviour::OnRespawned() {
    if (clearAnimationClip && animation.Get() != nullptr) animation.Get()->ResetAnimation(clearAnimationClip);
}

bool ClearableEntityBehaviour::cleared() const {
    const GameScene* game = scene();
    // An object without an id or a scene counts as not cleared, so shouldSpawn() does not hide it
    // for that reason.
    if (id() == SceneId::None || game == nullptr) return false;
    return game->clouds().ObstacleCleared(id());
}

void ClearableEntityBehaviour::NotifyCleared(bool isManualClear) {
    // The recorded state decides which hook runs, so progress must be updated before this is
    // called.
    if (cleared()) {
        OnCleared(isManualClear);
    } else {
        OnPartialClear();
    }
}

bool ClearableEntityBehaviour::HasExtraBlockers(std::shared_ptr<configs::ExpeditionNode>& prerequisite) const {
    prerequisite = nullptr;
    const GameScene* game = scene();
    const std::shared_ptr<configs::SceneData> data = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    if (!data) return false;
    for (const configs::SceneObstacleExtraData& extra : data->obstacleExtras) {
        // The first record with this id settles the answer; later duplicates are not read. A
        // record without a prerequisite, or with a completed one, blocks nothing.
        if (extra.id != id()) continue;
        if (extra.prerequisite == nullptr || WorldServices::Current().expeditionNodeCompleted(*extra.prerequisite)) return false;
        prerequisite = extra.prerequisite;
        return true;
    }
    return false;
}

// Returns true when clearing may go on. When blocked, it returns false after at most one reaction:
// the first matching modifier's action, else the prerequisite's own text if it has a key.
bool ClearableEntityBehaviour::CheckAndShowExtraBlockers() {
    std::shared_ptr<configs::ExpeditionNode> prerequisite;
    if (!HasExtraBlockers(prerequisite)) return true;
    if (GameScene* game = scene()) {
        for (auto* modifier : game->GetEntitiesRaw<MassPrerequisiteModifier<configs::SceneObstacleExtraData>>(true)) {
            // Prerequisites are compared by pointer, so the modifier must hold the same node
            // object as the scene record.
            if (modifier == nullptr || !modifier->IsAffected(*this) || modifier->prerequisite != prerequisite) continue;
            modifier->Action(*this);
            return false;
        }
    }
    if (const auto key = prerequisite->text.key(); key && !key->empty()) ShowMessage(prerequisite->text, false);
    return false;
}

void ClearableEntityBehaviour::PlayBounceAnim() {
    GuiContext* context = GuiContext::Existing();
    const auto parameters = detail::LoadedSingleton<GameFeelParameters>();
    if (context == nullptr || !parameters) return;
    // Each bounce starts from the stored scale, not the current one, so a tap during a bounce
    // cannot make the object grow or shrink for good.
    context->routines().Start(*this, Bounce(Owner(), originalScale, parameters->obstacleClearConfig));
}

void ClearableEntityBehaviour::RefreshVisible() {
    if (EntityController* entity = controller()) entity->UpdateState();
}

void ClearableEntityBehaviour::OnCreated() {
    // Must be read before the first bounce changes the scale, since Bounce restores this value.
    originalScale = Owner().localScale;
    EntityBehaviour::OnCreated();
}

void ClearableEntityBehaviour::OnAttach(GameScene& scene) {
    // Only objects gated by a node depend on expedition progress for shouldSpawn(), so only they
    // ask for a state update when it changes.
    if (activateWith != nullptr) {
        if (EntityController* entity = controller()) entity->UpdateStateOnChange<modules::Expedition>();
    }
    EntityBehaviour::OnAttach(scene);
}

void ClearableEntityBehaviour::OnSpawn() { AddNavigationBlocker(); }

void ClearableEntityBehaviour::OnDespawn() { RemoveBehaviourNavigationBlocker(*this); }

// Spends energy on one stage and, if that finishes the last stage, clears the object. An early
// exit reports nothing to the caller; a caller that needs the outcome must look at cleared().
korv::Task<void> ClearableEntityBehaviour::Clear(bool lastStage, ClearAnimationMode mode, std::vector<configs::ItemStack> cost) {
    const SceneId entityId = id();
    if (entityId == SceneId::None) co_return;
    GameScene* game = scene();
    const std::shared_ptr<configs::SceneData> sceneData = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    const configs::SceneProgress* progress = game != nullptr ? game->progress() : nullptr;
    if (!sceneData || progress == nullptr) co_return;
    std::int32_t spent = 0;
    // Progress may already hold the clear while the object is still shown; then only the view is
    // brought up to date and nothing is sent.
    if (progress->IsCleared(entityId, spent)) {
        RefreshVisible();
        co_return;
    }
    const configs::EnergyType energyType = sceneData->energyType;
    const StageAndEnergy step = GetStageAndEnergy();
    const std::int32_t energyBeforeDiscount = step.energyBeforeDiscount;
    const std::int32_t energyLeft = step.energy;
    // Prerequisites come before the cost, so the player is not asked to pay for an object that is
    // still blocked.
    if (!CheckAndShowExtraBlockers()) co_return;

    // Every await below may outlive the object: it is looked up again after each one, and a
    // destroyed object is left alone.
    const engine::core::ObjectRef<ClearableEntityBehaviour> self(this);
    if (!cost.empty()) {
        const bool confirmed = co_await ConfirmClearingCost(cost);
        if (!confirmed || self.Get() == nullptr) co_return;
    }

    const configs::ItemStack spendStack = configs::ItemStack::Energy(energyType, energyLeft);
    // An object that needs no energy skips this check. Otherwise an empty balance opens the energy
    // bank and ends this attempt; energy gained there does not resume it.
    if (energyLeft >= 1 && UserGlobal::InventoryCount(spendStack, false) == 0) {
        const auto source = std::make_shared<ObstacleClearSource>(static_cast<std::int32_t>(sceneData->itemId),
                                                                  static_cast<std::int32_t>(entityId));
        korv::Task<void> bank = UserGlobal::Screens().showEnergyBank(energyType, source.get());
        // The source lives as long as the bank is open.
        bank.OnCompleted([source] {});
        co_return;
    }
    const std::int32_t shown = UserGlobal::InventoryCount(spendStack, true);
    if (energyLeft >= 1 && shown == 0) co_return;
    bool fullClear = false;
    std::int32_t energyToSpend = shown;
    // With 10 energy left to pay and 4 shown, 4 are spent and the clear stays partial. With 12
    // shown, 10 are spent, and the clear is full only if this is the last stage.
    if (shown >= energyLeft) {
        energyToSpend = energyLeft;
        fullClear = lastStage;
    }

    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    // Taken only after the checks and dialogs above, so those exits leave the entity unlocked.
    ClearHold hold;
    hold.lock = entity->Lock(true);
    hold.reservation = std::make_unique<ResourceFake>(spendStack);

    CloudId playerMovePosition = CloudId::None;
    bool isManualClear = true;
    // In Skipped mode the clear counts as manual and carries no avatar position.
    if (mode != ClearAnimationMode::Skipped) {
        ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance();
        const ObstacleQueueOutcome outcome =
            queue != nullptr ? co_await queue->PerformObstacleClearingAnimation(*this) : ObstacleQueueOutcome{};
        if (outcome.result == ObstacleQueueResult::Canceled || self.Get() == nullptr) co_return;
        playerMovePosition = outcome.cloud;
        isManualClear = outcome.result == ObstacleQueueResult::ManualCleared;
    }

    if (const std::shared_ptr<Connection> connection = Connection::Instance()) {
        (void)co_await connection->WaitForAllRequests();
        if (self.Get() == nullptr) co_return;
    }

    auto request = std::make_shared<modules::Scenes::Clear>();
    request->scene = sceneData;
    request->obstacle = entity->objectWithGroup();
    request->avatarPos = playerMovePosition;
    request->energy = energyToSpend;
    // Only a full clear opens the cloud groups locked by this object; a partial one leaves the
    // list unset.
    if (fullClear) request->clearGroups = game->clouds().GetLockedGroups(entityId);
    // True when the discount lowered the price, for example 8 energy instead of 10.
    request->discountActive = energyLeft < energyBeforeDiscount;
    request->adsChest = opensWithAd();
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // On failure no rewards or effects are shown, and the hold releases the lock and the
    // reservation.
    if (self.Get() == nullptr || !response || !response->success()) co_return;

    // Rewards are shown for partial clears too, so this stands outside the full-clear branch.
    RewardIcons::SpawnRewards(*response, Owner(), rewardSpawnAnimation());
    if (fullClear) {
        if (const ObjectTemplateReference* vfx = GetClearVfx(); vfx != nullptr && vfx->IsSet()) {
            engine::core::SceneObject* effect = co_await BundlerImageUtils::InstantiateAsync(*vfx, Owner().Parent(), true);
            if (self.Get() == nullptr) co_return;
            if (effect != nullptr) effect->SetPosition(position());
        }
        if (clearAnimationClip) {
            // The player component is added on first need, with autoPlay off so that only the
            // explicit Play below starts the clip.
            if (animation.Get() == nullptr) {
                auto& added = Owner().Add<SimpleAnimation>();
                added.autoPlay = false;
                animation = &added;
            }
            const float length = animation.Get()->Play(clearAnimationClip, {}, false);
            // OnCleared and the final refresh wait for the clip to end; refreshing earlier could
            // hide the object in the middle of its animation.
            co_await detail::WaitEngineSeconds(*this, length);
            if (self.Get() == nullptr) co_return;
        }
        OnCleared(isManualClear);
    } else {
        OnPartialClear();
    }

    // Offers more energy when this clear used up the last of it. The amount test keeps free clears
    // from raising the offer.
    if (spendStack.amount >= 1 && UserGlobal::InventoryCount(spendStack, false) == 0) {
        const bool bought = co_await UserGlobal::Screens().energyForCash();
        if (!bought) WorldObjectServices::Current().showEnergySourceOffers(energyType);
        if (self.Get() == nullptr) co_return;
    }
    // Released before the refresh so that UpdateState runs on an unlocked entity.
    hold.reservation->Dispose();
    hold.lock->Dispose();
    RefreshVisible();
}

}  // namespace tamrows::client
