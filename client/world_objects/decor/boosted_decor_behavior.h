#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world_objects/decor/decor_entity_behaviour.h"
#include "client/world_objects/home/home_object_services.h"
#include "shared/framework/core/event.h"

namespace tamrows::configs {
class BoostedDecorData;
}

namespace tamrows::client {

// A chargeable decoration that always yields something: while boosted (charges left from a paid
// recharge) its charge rewards on its charge cooldown, otherwise its uncharged rewards on the
// uncharged cooldown. With nothing ready and not boosted it invites to boost (the price's first
// icon) while the player holds the whole price, following inventory changes. Never storable.
// Main thread.
class BoostedDecorBehavior : public DecorEntityBehaviour {
public:
    // Authored: the view state while boosted, and the tooltip subtext key while not.
    std::string boostedStateName;
    std::string speedupUnchargedText;

    BoostedDecorBehavior() = default;
    BoostedDecorBehavior(const BoostedDecorBehavior& other)
        : DecorEntityBehaviour(other), boostedStateName(other.boostedStateName), speedupUnchargedText(other.speedupUnchargedText) {}

    configs::BoostedDecorData* boostedData() const;
    // Charges are left.
    bool IsBoosted() const { return extra && extra->charges > 0; }
    std::vector<configs::ItemStack> Rewards() const override;
    korv::Duration ChargeCooldown() const override;
    std::optional<std::string> GetBaseViewState() const override;
    korv::localization::LStringPtr speedupSubtext() const override;
    bool canStore() const override { return false; }

    void SetTooltipIcon(WorldUIHolder& ui, std::int32_t ready) override;
    // The fox screen with GetScreenData: true when the player chose to boost.
    korv::Task<bool> ShowRechargeScreen() override;
    EnergyFoxScreenData GetScreenData() const;
    // The recharge; afterwards, when the config still allows one, the decoration tooltip.
    korv::Task<void> TryRecharge() override;
    // The overhead UI again (the invitation follows the inventory).
    void UpdateTooltip();

    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(BoostedDecorBehavior, (DecorEntityBehaviour), (boostedStateName, speedupUnchargedText), (), ())

private:
    korv::Subscription inventorySubscription_;
};

}  // namespace tamrows::client
