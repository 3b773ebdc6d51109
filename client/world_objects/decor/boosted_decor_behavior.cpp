/*
 * Switches a chargeable decoration between two pairs of rewards and cooldown, depending on whether
 * charges are left in `extra`. The base class does the collecting, the recharge request and the
 * overhead UI and calls these overrides, so its ready count already runs on the cooldown chosen
 * here. The choice is made anew on each call, so nothing has to be switched over when the last
 * charge is used. From spawn to despawn an inventory subscription redraws the overhead UI.
 */
#include "client/world_objects/decor/boosted_decor_behavior.h"

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

configs::BoostedDecorData* BoostedDecorBehavior::boostedData() const { return dynamic_cast<configs::BoostedDecorData*>(data.get()); }

std::vector<configs::ItemStack> BoostedDecorBehavior::Rewards() const {
    const configs::BoostedDecorData* boosted = boostedData();
    if (boosted == nullptr) return DecorEntityBehaviour::Rewards();
    return IsBoosted() ? boosted->chargeRewards : boosted->unchargedRewards;
}

korv::Duration BoostedDecorBehavior::ChargeCooldown() const {
    const configs::BoostedDecorData* boosted = boostedData();
    if (boosted == nullptr) return DecorEntityBehaviour::ChargeCooldown();
    return IsBoosted() ? boosted->chargeCooldown : boosted->unchargedCooldown;
}

std::optional<std::string> BoostedDecorBehavior::GetBaseViewState() const {
    return IsBoosted() ? boostedStateName : defaultStateName;
}

korv::localization::LStringPtr BoostedDecorBehavior::speedupSubtext() const {
    if (IsBoosted()) return DecorEntityBehaviour::speedupSubtext();
    return std::make_shared<korv::localization::Lkey<>>(speedupUnchargedText, speedupUnchargedText);
}

// UpdateOverheadUi clears the icons before it calls this, so returning without setting any leaves
// the space above the decoration empty.
void BoostedDecorBehavior::SetTooltipIcon(WorldUIHolder& ui, std::int32_t ready) {
    if (ready >= 1) {
        DecorEntityBehaviour::SetTooltipIcon(ui, ready);
        return;
    }
    const configs::BoostedDecorData* boosted = boostedData();
    // An empty price has no first stack, so it has to be ruled out before front() is called below.
    if (IsBoosted() || boosted == nullptr || boosted->rechargePrice.empty()) return;
    if (UserGlobal::Enough(&boosted->rechargePrice)) ui.SetIcons(boosted->rechargePrice.front(), IconTooltipSkin::DefaultBlack);
}

EnergyFoxScreenData BoostedDecorBehavior::GetScreenData() const {
    EnergyFoxScreenData screen;
    if (const configs::BoostedDecorData* boosted = boostedData()) {
        screen.chargedRewards = ItemStackExtensions::GetMainStack(boosted->chargeRewards);
        screen.chargedCost = ItemStackExtensions::GetMainStack(boosted->rechargePrice);
        screen.chargesCount = boosted->charges;
    }
    // Follows the current state: the charge rewards again while boosted, the uncharged ones
    // otherwise.
    const std::vector<configs::ItemStack> nearest = Rewards();
    screen.nearestRewards = ItemStackExtensions::GetMainStack(nearest);
    screen.nextTimer = endTime();
    screen.duration = ChargeCooldown();
    return screen;
}

korv::Task<bool> BoostedDecorBehavior::ShowRechargeScreen() {
    const EnergyFoxScreenData screen = GetScreenData();
    co_return co_await HomeObjectServices::Current().energyFoxScreen(screen);
}

korv::Task<void> BoostedDecorBehavior::TryRecharge() {
    // The decoration can go away while the screen or the request is pending, so the reference is
    // checked before a member is used again.
    const engine::core::ObjectRef<BoostedDecorBehavior> self(this);
    co_await DecorEntityBehaviour::TryRecharge();
    if (self.Get() == nullptr) co_return;
    const configs::BoostedDecorData* boosted = boostedData();
    // The base also returns normally when the player declines, so the tooltip follows a declined
    // screen too; a refused request throws and skips it.
    if (boosted != nullptr && boosted->CanRecharge(extra ? &*extra : nullptr)) (void)DecorEntityTooltip::Show(*this);
}

void BoostedDecorBehavior::UpdateTooltip() {
    if (EntityController* entity = controller()) UpdateOverheadUi(entity->ui());
}

void BoostedDecorBehavior::OnSpawn() {
    DecorEntityBehaviour::OnSpawn();
    // The callback captures `this`, so the subscription must not outlive the spawned state;
    // OnDespawn drops it before the base tears down.
    inventorySubscription_ = Inventory::Changed([this] { UpdateTooltip(); });
}

void BoostedDecorBehavior::OnDespawn() {
    inventorySubscription_ = korv::Subscription();
    DecorEntityBehaviour::OnDespawn();
}

}  // namespace tamrows::client
