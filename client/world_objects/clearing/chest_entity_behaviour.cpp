/*
 * Runs chests on the map: a first tap opens the tooltip, a second one pays the cost and clears the
 * chest, and clearing spawns extra drops and reports the event. ConfirmClearingCost stands between
 * the tap and the clearing and offers the player a way to cover a shortage. A pooled highlight is
 * shown while the chest is visible and uncleared. Two variants build on this: one that reopens
 * after a cooldown, kept current by a wait that renews itself, and one that appears once a linked
 * obstacle is no longer available.
 */
#include "client/world_objects/clearing/chest_entity_behaviour.h"

#include <algorithm>
#include <exception>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/game_scene_object_pool.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/clearing/chest_ghost_path.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/tooltips/chest_tooltip.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// An empty list counts as enough, so a chest without a cost never meets the shortage path.
bool EnoughOfAll(const std::vector<configs::ItemStack>& stacks) {
    return std::all_of(stacks.begin(), stacks.end(), [](const configs::ItemStack& stack) { return UserGlobal::Enough(stack, false); });
}

// The shortage screen keeps its chest by shared pointer, the scene keeps the chest: the source
// forwards while the chest lives and lists nothing once it is gone.
class ChestShortageSource final : public IChestShortageSource {
public:
    explicit ChestShortageSource(ChestEntityBehaviour& chest) : chest_(&chest) {}
    std::vector<configs::ItemStack> rewards() const override {
        const ChestEntityBehaviour* chest = chest_.Get();
        return chest != nullptr ? chest->rewards() : std::vector<configs::ItemStack>();
    }
    std::vector<configs::ItemStack> cost() const override {
        const ChestEntityBehaviour* chest = chest_.Get();
        return chest != nullptr ? chest->cost() : std::vector<configs::ItemStack>();
    }

private:
    engine::core::ObjectRef<ChestEntityBehaviour> chest_;
};

// The payment group's entry of the list, the index clamped into it; null for an empty list.
std::shared_ptr<configs::OfferPurchaseData> FlashOfferFor(const std::vector<std::shared_ptr<configs::OfferPurchaseData>>& offers) {
    if (offers.empty()) return nullptr;
    // Required by the call as an output; the choice of offer does not use it.
    bool sleeping = false;
    const std::int32_t group = korv::Profile::current() != nullptr ? modules::Payments::GetPaymentsGroup(sleeping) : 0;
    const auto last = static_cast<std::int32_t>(offers.size()) - 1;
    // With 3 offers, group 5 gives the last entry (index 2) and a negative group the first. The
    // empty list has to be handled above, since its upper bound would be -1.
    return offers[static_cast<std::size_t>(std::clamp(group, 0, last))];
}

}  // namespace

// Copies the authored fields and leaves highlightInstance out: a copy sharing it would hand the
// original's highlight back to the pool.
ChestEntityBehaviour::ChestEntityBehaviour(const ChestEntityBehaviour& other)
    : CommonClearableEntityBehaviour(other),
      IChestShortageSource(other),
      chest(other.chest),
      sceneRewards(other.sceneRewards),
      showRewardInTooltip(other.showRewardInTooltip),
      logic(other.logic),
      highlightBlueprint(other.highlightBlueprint),
      clearVfx(other.clearVfx) {}

bool ChestEntityBehaviour::HasOpenTooltip() const {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr) return false;
    for (IWorldTooltip* tooltip : world->allTooltips()) {
        // The list holds tooltips of every kind, so it takes both the cast and the comparison with
        // this chest; a tooltip open on a neighbouring chest does not count.
        const auto* entityTooltip = dynamic_cast<const EntityTooltip<>*>(tooltip);
        if (entityTooltip != nullptr && entityTooltip->boundEntity() == this) return true;
    }
    return false;
}

// The open tooltip is the only memory of the first tap: if it closes in between, the next tap
// shows it again instead of spending anything. Subclasses replace ShowTooltip and CollectClick and
// keep this two-step order.
void ChestEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    if (cleared() || !canOpen()) {
        CommonClearableEntityBehaviour::Tap(pointer);
        return;
    }
    if (!HasOpenTooltip()) {
        EntityBehaviour::Tap(ObjectClickSound(), false);
        PlayBounceAnim();
        ShowTooltip();
        return;
    }
    CollectClick();
}

void ChestEntityBehaviour::ShowTooltip() { (void)ChestTooltip::Show(*this); }

void ChestEntityBehaviour::CollectClick() {
    if (WorldController* world = WorldController::Instance()) world->CloseTooltips();
    // The clearing is started and not awaited, so the hint towards the next chest below is queued
    // whether or not the player ends up paying.
    AwaitableExtensions::Eat(Clear(true, ClearAnimationMode::Normal, cost()));
    const auto parameters = detail::LoadedSingleton<GameFeelParameters>();
    if (parameters &&
        parameters->obstacleClearConfig.ShouldPointOnNearbyObstacle(WorldObjectServices::Current().nearbyObstacleStepAllows())) {
        AutoScreens::ShowLater(ShowNextChestAround(*this), true, false);
    }
}

// Returns whether the clearing may go on. The stacks are a copy because the coroutine may wait on
// a screen for as long as the player keeps it open.
korv::Task<bool> ChestEntityBehaviour::ConfirmClearingCost(std::vector<configs::ItemStack> stacks) {
    const bool enough = EnoughOfAll(stacks);
    if (chest && !enough) {
        if (const auto offer = FlashOfferFor(chest->flashOfferIfNotEnoughSegmented);
            offer && WorldObjectServices::Current().tryShowFlashOffer(offer)) {
            // A shown flash offer ends this attempt at once, and the player has to tap again after
            // buying. Without an offer, or if it is not shown, the shortage screen follows.
            co_return false;
        }
    }
    if (!enough) {
        const GUIPromise<NotEnoughForChestsScreen> screen = NotEnoughForChestsScreen::Show(std::make_shared<ChestShortageSource>(*this));
        co_await screen.CloseTask();
    }
    // Counted again, because the player may have gained items while the screen was open: with a
    // cost of 5 and 3 held, gaining 2 there turns the answer to true. Nothing after the wait reads
    // the chest, which may be gone by then.
    co_return EnoughOfAll(stacks);
}

void ChestEntityBehaviour::OnCleared(bool isManualClear) {
    CommonClearableEntityBehaviour::OnCleared(isManualClear);
    HideHighlight();
    for (const configs::ItemStack& stack : WorldObjectServices::Current().chestExpeditionDrops(*this)) {
        RewardIcons::SpawnReward(stack, Owner(), nullptr, rewardSpawnAnimation());
    }
    const GameScene* game = scene();
    const auto data = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    // The chest is already cleared, so a failure to send the report is logged and goes no further.
    try {
        auto request = std::make_shared<Status::SendEvent>();
        request->action = "ChestOpened";
        request->detail = Owner().name;
        if (data) request->item = data->itemId;
        request->itemExtra = static_cast<std::int32_t>(id());
        korv::RequestClientExtensions::Run(*request);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

std::shared_ptr<configs::SceneObjectData> ChestEntityBehaviour::GetSceneData() const {
    // The cast is unchecked and relies on the base class creating a SceneObstacleExtraData; a base
    // returning another record type would break it.
    auto extra = std::static_pointer_cast<configs::SceneObstacleExtraData>(CommonClearableEntityBehaviour::GetSceneData());
    extra->rewards = sceneRewards;
    return extra;
}

// A bound config wins even if its reward list is empty; the scene's rewards serve chests without
// one.
std::vector<configs::ItemStack> ChestEntityBehaviour::rewards() const { return chest ? chest->rewards : sceneRewards; }

// The flag tells whether the player has enough. A reward icon or a free chest reports true; for a
// cost, the icon shows the main stack while the flag covers all of them, so it is false if any
// other stack is short.
std::pair<configs::ItemStack, bool> ChestEntityBehaviour::GetTooltipIcon() const {
    if (showRewardInTooltip && chest) return {ItemStackExtensions::GetMainStack(chest->rewards), true};
    if (chest && !chest->cost.empty()) return {ItemStackExtensions::GetMainStack(chest->cost), EnoughOfAll(chest->cost)};
    return {configs::ItemStack::None, true};
}

void ChestEntityBehaviour::ShowHighlight() {
    GameScene* game = scene();
    engine::core::SceneObject* blueprint = highlightBlueprint.Get();
    EntityController* entity = controller();
    // The check for an existing instance makes repeated calls harmless: without it a second call
    // would allocate another highlight and lose track of the first.
    if (blueprint == nullptr || highlightInstance.Get() != nullptr || game == nullptr || entity == nullptr || cleared()) return;
    GameSceneObjectPool* pool = game->objectPool();
    engine::core::SceneObject* instance = pool != nullptr ? pool->Allocate(blueprint, &Owner()) : nullptr;
    if (instance == nullptr) return;
    EntityInteractionPoint point;
    // A point named highlight on the entity decides the place, and the UI pivot stands in when
    // there is none.
    instance->SetPosition(entity->GetInteractionPoint("highlight", point) ? point.Resolve(*entity) : entity->uiPivot());
    highlightInstance = instance;
}

void ChestEntityBehaviour::HideHighlight() {
    engine::core::SceneObject* instance = highlightInstance.Get();
    // Forgotten before the early return, so a highlight destroyed elsewhere does not linger as a
    // stale reference and ShowHighlight can allocate a new one.
    highlightInstance = nullptr;
    if (instance == nullptr) return;
    // Returned together with the blueprint it was allocated from. Changing highlightBlueprint
    // while a highlight is shown would return it under the wrong one.
    if (GameScene* game = scene(); game != nullptr && game->objectPool() != nullptr) game->objectPool()->Return(highlightBlueprint.Get(), instance);
}

void ChestEntityBehaviour::OnBecameVisible() {
    CommonClearableEntityBehaviour::OnBecameVisible();
    ShowHighlight();
}

void ChestEntityBehaviour::OnBecameInvisible() {
    CommonClearableEntityBehaviour::OnBecameInvisible();
    HideHighlight();
}

void ChestEntityBehaviour::OnDisabled() {
    HideHighlight();
    CommonClearableEntityBehaviour::OnDisabled();
}

void ChestEntityBehaviour::OnAttach(GameScene& scene) {
    // A chest config that is already set wins over the scene's entry for this id. The lookup comes
    // before the base attachment, so code running there already sees rewards and cost.
    if (!chest) {
        if (const auto data = scene.attachedSceneData.Get()) chest = data->GetEntityData<configs::MapChestData>(static_cast<std::int32_t>(id()));
    }
    CommonClearableEntityBehaviour::OnAttach(scene);
}

korv::Duration RespawnableChestBehaviour::timeout() const {
    const configs::RespawnableChestData* config = respawnableChest();
    return config != nullptr ? config->timeout : korv::Duration::Hours(2);
}

std::optional<std::string> RespawnableChestBehaviour::GetOverriddenViewState() const {
    // Computed from the cooldown on each call; nothing is stored, so the view changes only when a
    // state update asks again, which is what Refresh arranges.
    return Cooldown().Passed() ? activeState : inactiveState;
}

// Taps during the cooldown are dropped entirely: no sound, bounce or tooltip.
void RespawnableChestBehaviour::Tap(engine::ui::PointerData* pointer) {
    if (Cooldown().Passed()) ChestEntityBehaviour::Tap(pointer);
}

korv::Task<void> RespawnableChestBehaviour::Refresh() {
    const engine::core::ObjectRef<RespawnableChestBehaviour> self(this);
    // The callback calls Refresh again, so each finished wait sets up the next one. It holds an
    // ObjectRef, which ends the chain once the chest is destroyed.
    return wait_.Refresh(*this, [self] {
        if (RespawnableChestBehaviour* behaviour = self.Get()) AwaitableExtensions::Eat(behaviour->Refresh());
    }, "RespawnableChestBehaviour");
}

void RespawnableChestBehaviour::OnCleared(bool isManualClear) {
    ChestEntityBehaviour::OnCleared(isManualClear);
    // Comes after the base handling, so the wait is renewed once the chest counts as cleared.
    AwaitableExtensions::Eat(Refresh());
}

void RespawnableChestBehaviour::OnSpawn() {
    ChestEntityBehaviour::OnSpawn();
    AwaitableExtensions::Eat(Refresh());
}

void RespawnableChestBehaviour::OnDespawn() {
    ChestEntityBehaviour::OnDespawn();
    // Stops the pending wait, which would otherwise keep renewing itself for a despawned chest;
    // OnSpawn starts it anew.
    wait_.Cancel();
}

bool SecretChestEntityBehaviour::shouldSpawn() const {
    if (!ChestEntityBehaviour::shouldSpawn()) return false;
    // The chest stays hidden while its obstacle is still available and appears once it is not.
    // Without a current profile the module is not asked and the chest rule alone decides.
    return korv::Profile::current() == nullptr || !modules::Scenes::Instance().Availible(obstacle);
}

void SecretChestEntityBehaviour::OnAttach(GameScene& scene) {
    // An authored reference is kept; otherwise a non-zero obstacleId is resolved against the
    // attached scene. shouldSpawn reads the result, so this precedes the base attachment.
    if (obstacle.empty() && obstacleId != 0) {
        if (auto data = scene.attachedSceneData.Get()) obstacle = configs::SceneIdRef(std::move(data), obstacleId);
    }
    ChestEntityBehaviour::OnAttach(scene);
    // Clearing the obstacle changes the Scenes module and not this chest, so without this the
    // chest would not notice that it may appear.
    if (EntityController* entity = controller()) entity->UpdateStateOnChange<modules::Scenes>();
}

}  // namespace tamrows::client
