/*
 * Runs the charge cycle of a decoration around `extra`, a local copy of the charge state in the
 * player map record. GetReadyCount derives the ready charges from that copy, and the tap, the
 * overhead icons and the end time all build on it. Collecting and recharging send a request under
 * the entity lock and then copy the record again, so `extra` changes only on attach and after a
 * completed request. Derived decorations change the outcome by overriding Rewards, ChargeCooldown,
 * SetTooltipIcon or the recharge screen.
 */
#include "client/world_objects/decor/decor_entity_behaviour.h"

#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/modules/home/player_map.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

// Null both when there is no config and when it is of another type, so callers check the result
// before using it.
configs::PlayerDecorData* DecorEntityBehaviour::decorData() const { return dynamic_cast<configs::PlayerDecorData*>(data.get()); }

std::vector<configs::ItemStack> DecorEntityBehaviour::Rewards() const {
    const configs::PlayerDecorData* decor = decorData();
    return decor != nullptr ? decor->chargeRewards : std::vector<configs::ItemStack>();
}

korv::Duration DecorEntityBehaviour::ChargeCooldown() const {
    const configs::PlayerDecorData* decor = decorData();
    return decor != nullptr ? decor->chargeCooldown : korv::Duration::Zero;
}

std::int32_t DecorEntityBehaviour::GetReadyCount(korv::Timestamp& next) const {
    // Set before the early return, so a caller always gets a defined time, even without config or
    // charge state.
    next = korv::Timestamp::Never;
    const configs::PlayerDecorData* decor = decorData();
    if (decor == nullptr || !extra) return 0;
    // ChargeCooldown is virtual and is called here instead of reading the config field, so a
    // derived class with another cooldown gets a matching count.
    return configs::RecipesUtils::SimpleAmountReady(ChargeCooldown(), extra->time, decor->GetChargesCount(*extra), next);
}

std::optional<configs::PlayerMapObjectExtra> DecorEntityBehaviour::RecordExtra() const {
    const configs::PlayerMapObject* record = playerMapData();
    if (record == nullptr || !record->extra) return std::nullopt;
    return *record->extra;
}

void DecorEntityBehaviour::OnAttach(GameScene& attached) {
    // The charge state and the construction node are in place before the base attach runs, so
    // anything it triggers already sees them.
    extra = RecordExtra();
    if (!constructionNode && !constructionNodeId.empty()) {
        constructionNode = FindAttachedNode(constructionNodeId, [](const configs::ExpeditionNode&) { return true; });
    }
    PlayerNonPersistentEntityBehaviour::OnAttach(attached);
}

void DecorEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    // The order of the checks decides the tap: a ready charge is collected even if a recharge
    // would be allowed as well. Both flows are coroutines handed to Eat, so the tap itself does
    // not wait for them.
    korv::Timestamp next;
    if (GetReadyCount(next) >= 1) {
        AwaitableExtensions::Eat(CollectRewards());
        return;
    }
    const configs::PlayerDecorData* decor = decorData();
    if (decor != nullptr && decor->CanRecharge(extra ? &*extra : nullptr)) {
        AwaitableExtensions::Eat(TryRecharge());
        return;
    }
    // Reached for example with 3 charges left, none ready yet and no recharge allowed: the player
    // gets the tooltip instead of the empty reaction.
    if (extra && extra->charges > 0) {
        EntityBehaviour::Tap(pointer);
        (void)DecorEntityTooltip::Show(*this);
        return;
    }
    TapEmpty();
}

void DecorEntityBehaviour::TapEmpty() {
    if (const configs::PlayerDecorData* decor = decorData(); decor != nullptr && !decor->tapText.empty()) {
        ShowMessage(decor->tapText, false);
    }
    PlayEffects();
}

korv::Task<void> DecorEntityBehaviour::CollectRewards() {
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    // The locks are a local of the coroutine, so they are released on every way out, including an
    // exception from the request.
    home_detail::FlowLocks locks;
    locks.entity = entity->Lock(false);
    auto request = std::make_shared<modules::PlayerMap::CollectDecorAward>();
    request->id = id();
    // A refusal propagates before the copy, so `extra` stays as it was.
    const bool collected = co_await home_detail::CollectRewards(*this, request);
    if (!collected) co_return;
    CopyChargeState();
}

void DecorEntityBehaviour::CopyChargeState() {
    // Reads the record instead of counting down locally, so `extra` cannot drift from it. If the
    // record no longer has a charge state, `extra` becomes empty, and canStore stops refusing on
    // its account.
    extra = RecordExtra();
    if (EntityController* owner = controller()) owner->UpdateState(UpdateViewMode::Animate);
}

korv::Task<void> DecorEntityBehaviour::TryRecharge() {
    const engine::core::ObjectRef<DecorEntityBehaviour> self(this);
    const bool confirmed = co_await ShowRechargeScreen();
    // Nothing is locked while the screen is open; the entity is fetched and locked only after a
    // yes, once the decoration is known to still exist. The same check is repeated after the
    // request, the second point where it can disappear.
    if (!confirmed || self.Get() == nullptr) co_return;
    EntityController* entity = controller();
    if (entity == nullptr) co_return;
    home_detail::FlowLocks locks;
    locks.entity = entity->Lock(false);
    auto request = std::make_shared<modules::PlayerMap::RechargeDecor>();
    request->id = id();
    request->data = nonPersistentData();
    co_await *request;
    if (self.Get() == nullptr) co_return;
    CopyChargeState();
}

korv::Task<bool> DecorEntityBehaviour::ShowRechargeScreen() {
    const NeedResourcesData screen = GetNeedResourceData();
    co_return co_await DecorObjectServices::Current().needResourcesScreen(screen);
}

NeedResourcesData DecorEntityBehaviour::GetNeedResourceData() {
    NeedResourcesData screen;
    const configs::PlayerDecorData* decor = decorData();
    if (decor != nullptr) screen.list = decor->rechargePrice;
    screen.buttonText = RechargeText.Text().value_or(std::string());
    // May be null; the default resources screen then answers false, which ends the recharge
    // without a request.
    screen.entity = controller();
    screen.source = decor;
    return screen;
}

void DecorEntityBehaviour::SetTooltipIcon(WorldUIHolder& ui, std::int32_t ready) {
    // Besides hiding the icons, this keeps a negative count from becoming a huge size in the cast
    // below.
    if (ready < 1) return;
    const std::vector<configs::ItemStack> rewards = Rewards();
    const configs::ItemStack main = ItemStackExtensions::GetMainStack(rewards);
    ui.SetIcons(std::vector<configs::ItemStack>(static_cast<std::size_t>(ready), main), IconTooltipSkin::DefaultBlack);
}

void DecorEntityBehaviour::PlayEffects() {
    for (const auto& handler : vfxHandlers) {
        if (VFXHandler* effect = handler.Get()) effect->PlayEffect();
    }
}

bool DecorEntityBehaviour::canStore() const {
    // The server refuses to store an object with any charge state, also one with no charges left.
    return PlayerNonPersistentEntityBehaviour::canStore() && !extra;
}

bool DecorEntityBehaviour::constructionCompleted() const {
    // A decoration without a construction node counts as completed, so rotation and the view
    // handler are not held back.
    return !constructionNode || SharedUtils::IsCompleted(constructionNode.get());
}

bool DecorEntityBehaviour::canRotate() const { return constructionCompleted() && rotationMode != RotationMode::None; }

void DecorEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    ui.ClearContent();
    if (!extra || decorData() == nullptr) return;
    korv::Timestamp next;
    const std::int32_t ready = GetReadyCount(next);
    // Never means no further charge is due, so no update is scheduled; otherwise the update at
    // that time lets the next charge appear without a tap.
    if (next != korv::Timestamp::Never) {
        if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(next);
    }
    SetTooltipIcon(ui, ready);
}

configs::ItemStack DecorEntityBehaviour::decorTooltipReward() const {
    const std::vector<configs::ItemStack> rewards = Rewards();
    return rewards.empty() ? configs::ItemStack::None : rewards.front();
}

korv::Timestamp DecorEntityBehaviour::endTime() const {
    korv::Timestamp next;
    // Null and Never differ here: Null means a charge can be collected now, Never that none is
    // ready and none is coming.
    return GetReadyCount(next) >= 1 ? korv::Timestamp::Null : next;
}

void DecorEntityBehaviour::Speedup(std::int32_t) { throw korv::NotSupportedException("Decorations cannot be sped up"); }

korv::localization::LStringPtr DecorEntityBehaviour::speedupHeader() const { return entityName(); }

korv::localization::LStringPtr DecorEntityBehaviour::speedupSubtext() const {
    const configs::PlayerDecorData* decor = decorData();
    // With 2 of 5 charges left this passes 2 and 5 to Relative; a missing charge state or config
    // counts as 0.
    const float left = extra ? static_cast<float>(extra->charges) : 0.0f;
    const float charges = decor != nullptr ? static_cast<float>(decor->charges) : 0.0f;
    return GlobalKeys::Remaining[GlobalKeys::Relative(left, charges)];
}

const ISourceTag* DecorEntityBehaviour::source() const { return decorData(); }

}  // namespace tamrows::client
