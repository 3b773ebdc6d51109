/*
 * Derives all that the map fox shows and does from the player's fox record and the shared fox
 * config, read again at each use, so no cached state can grow stale. The count of ready units
 * drives both the overhead icons and the tap, which therefore follow the same order: ready rewards
 * first, then the charged state, then the offer to recharge. After a successful collect or
 * recharge the tap flow asks the entity to update its state.
 */
#include "client/world_objects/home/player_map_fox_entity_behaviour.h"

#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/tooltips/decor_entity_tooltip.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/player_map.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

// The pointer does not own the record; fetch it again after a wait instead of keeping it.
const configs::PlayerMapFox* PlayerMapFoxEntityBehaviour::info() const {
    if (korv::Profile::current() == nullptr) return nullptr;
    return modules::PlayerMap::InstanceReadonly().fox.get();
}

bool PlayerMapFoxEntityBehaviour::boosted() const {
    const configs::PlayerMapFox* fox = info();
    return fox != nullptr && fox->charges > 0;
}

// Without a config or record the result keeps its defaults, with 0 slots and a zero cooldown.
FoxInfo PlayerMapFoxEntityBehaviour::GetCurrentInfo() const {
    FoxInfo current;
    const configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance();
    const configs::PlayerMapFox* fox = info();
    if (data != nullptr && fox != nullptr) data->GetCurrentInfo(*fox, current.slots, current.cooldown, current.rewards);
    return current;
}

std::int32_t PlayerMapFoxEntityBehaviour::SimpleAmountReady(korv::Timestamp& next) const {
    // Set first, so the early return also leaves a defined value; UpdateOverheadUi relies on Never
    // to skip scheduling.
    next = korv::Timestamp::Never;
    const configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance();
    const configs::PlayerMapFox* fox = info();
    if (data == nullptr || fox == nullptr) return 0;
    return configs::RecipesUtils::SimpleAmountReady(GetCurrentInfo().cooldown, fox->timer, data->charges, next);
}

// Without a config the charged fields keep their defaults. SimpleAmountReady is called only for
// the time it writes to nextTimer; its count is dropped.
EnergyFoxScreenData PlayerMapFoxEntityBehaviour::GetScreenData() const {
    EnergyFoxScreenData screen;
    const FoxInfo current = GetCurrentInfo();
    if (const configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance()) {
        screen.chargedRewards = data->chargedRewards;
        screen.chargedCost = data->bonusChargeCost;
        screen.chargesCount = data->bonusChargeAmount;
    }
    screen.nearestRewards = current.rewards;
    (void)SimpleAmountReady(screen.nextTimer);
    screen.duration = current.cooldown;
    return screen;
}

configs::ItemStack PlayerMapFoxEntityBehaviour::decorTooltipReward() const {
    const configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance();
    if (data == nullptr) return configs::ItemStack::None;
    return boosted() ? data->chargedRewards : data->defaultRewards;
}

std::optional<std::string> PlayerMapFoxEntityBehaviour::GetOverriddenViewState() const {
    return boosted() ? stateCharged : stateNormal;
}

void PlayerMapFoxEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const FoxInfo current = GetCurrentInfo();
    korv::Timestamp next;
    const std::int32_t ready = SimpleAmountReady(next);
    EntityController* entity = controller();
    // Nothing else in this class refreshes the icons as time passes, so an update is scheduled for
    // the moment the next unit is ready.
    if (next != korv::Timestamp::Never && entity != nullptr) entity->ScheduleUpdateViewState(next);
    if (ready >= 1) {
        // One icon per ready unit: with 2 ready, the same reward appears twice.
        ui.SetIcons(std::vector<configs::ItemStack>(static_cast<std::size_t>(ready), current.rewards), IconTooltipSkin::DefaultBlack);
    } else if (boosted()) {
        // A charged fox that is still waiting shows nothing, since it needs no recharge yet; an
        // uncharged one shows the recharge cost.
        ui.ClearContent();
    } else if (const configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance()) {
        ui.SetIcons(data->bonusChargeCost, IconTooltipSkin::DefaultBlack);
    } else {
        ui.ClearContent();
    }
}

void PlayerMapFoxEntityBehaviour::Tap(engine::ui::PointerData* pointer) { AwaitableExtensions::Eat(TapFlow(pointer)); }

korv::Task<void> PlayerMapFoxEntityBehaviour::TapFlow(engine::ui::PointerData* pointer) {
    const engine::core::ObjectRef<PlayerMapFoxEntityBehaviour> self(this);
    EntityBehaviour::Tap(pointer);
    EntityController* entity = controller();
    korv::Timestamp next;
    // Only the count matters here; next is there because the call requires it.
    if (SimpleAmountReady(next) >= 1) {
        if (entity == nullptr) co_return;
        home_detail::FlowLocks locks;
        // The lock lives in the coroutine's frame, so it covers the whole collect request and ends
        // when this block is left.
        locks.entity = entity->Lock(false);
        const bool collected = co_await home_detail::CollectRewards(*this, std::make_shared<modules::PlayerMap::CollectFox>());
        // Without a successful collect there is nothing new to show, so the update is skipped.
        if (!collected) co_return;
        if (EntityController* owner = controller()) owner->UpdateState();
        co_return;
    }
    if (boosted()) {
        (void)DecorEntityTooltip::Show(*this);
        co_return;
    }
    const bool charge = co_await HomeObjectServices::Current().energyFoxScreen(GetScreenData());
    // The fox may have been destroyed while the screen was open, so self is checked before the
    // request is sent.
    if (!charge || self.Get() == nullptr) co_return;
    auto recharge = std::make_shared<modules::PlayerMap::RechargeFox>();
    // A failure leaves the flow here, before the state update.
    co_await *recharge;
    // Checked again because this was another wait; the controller is also read afresh instead of
    // using the one from the start.
    if (PlayerMapFoxEntityBehaviour* fox = self.Get()) {
        if (EntityController* owner = fox->controller()) owner->UpdateState();
    }
}

korv::Duration PlayerMapFoxEntityBehaviour::duration() const {
    const configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance();
    if (data == nullptr) return korv::Duration::Zero;
    return boosted() ? data->chargedCooldown : data->defaultCooldown;
}

// Covers one cooldown from the record's timer: a timer at 10:00 with a cooldown of 2 hours ends at
// 12:00. Without a config the duration is zero and the timer itself is returned.
korv::Timestamp PlayerMapFoxEntityBehaviour::endTime() const {
    const configs::PlayerMapFox* fox = info();
    return fox != nullptr ? fox->timer + duration() : korv::Timestamp::Null;
}

korv::localization::LStringPtr PlayerMapFoxEntityBehaviour::speedupHeader() const {
    configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance();
    if (data == nullptr) return nullptr;
    return std::make_shared<korv::localization::Lkey<>>(data->caption);
}

// Compares the charges left with the amount one recharge gives, such as 3 against 10. A missing
// record or config counts as 0.
korv::localization::LStringPtr PlayerMapFoxEntityBehaviour::speedupSubtext() const {
    const configs::PlayerMapFoxData* data = configs::PlayerMapFoxData::Instance();
    const configs::PlayerMapFox* fox = info();
    const float charges = fox != nullptr ? static_cast<float>(fox->charges) : 0.0f;
    const float bonus = data != nullptr ? static_cast<float>(data->bonusChargeAmount) : 0.0f;
    return GlobalKeys::Remaining[GlobalKeys::Relative(charges, bonus)];
}

}  // namespace tamrows::client
