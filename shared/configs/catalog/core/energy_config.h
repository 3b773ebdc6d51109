#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/economy_balance.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

class EnergyConfig;

// One face of an energy type's settings as the inventory reads them: without subscription (the
// level maximum and `restoration`) or with it (plus `subscriptionBonus`, and
// `subscriptionRestoration`). Created by its EnergyConfig, never stored. Read-only.
class EnergyConfigFace : public IEnergyTypeConfig {
public:
    EnergyConfigFace(const EnergyConfig& config, bool subscription) : config_(config), subscription_(subscription) {}
    std::int32_t max() const override;
    korv::Duration restoration() const override;
    EnergyType type() const override;
    const IEnergyConfig& GetEnergyConfig(bool subscription) const override;
    std::int32_t energyForCash() const override;
    std::shared_ptr<Icon> icon() const override;

private:
    const EnergyConfig& config_;
    bool subscription_;
};

// The regeneration settings of one energy type, held by the global configs at the position of its
// type value. The maximum depends on the player's level (the inventory's, read-only).
class EnergyConfig {
public:
    EnergyConfig() = default;
    // Copies the stored fields; the faces stay this object's own.
    EnergyConfig(const EnergyConfig& other) { CopyFields(other); }
    EnergyConfig& operator=(const EnergyConfig& other) {
        CopyFields(other);
        return *this;
    }

    // The time to regenerate one unit without subscription.
    korv::Duration restoration;
    // The time to regenerate one unit with subscription.
    korv::Duration subscriptionRestoration;
    // Extra maximum with subscription.
    std::int32_t subscriptionBonus = 0;
    std::shared_ptr<Icon> icon;
    // Units of this energy one cash buys; the cash value of an energy stack divides by it.
    std::int32_t energyForCash = 5;
    std::vector<std::shared_ptr<SimplePurchase>> energyPackages;
    // Raises the maximum by its increaseBonus while available to the player.
    std::shared_ptr<MaxEnergyAdvantage> maxEnergyAdvantage;
    // Shortens regeneration by its decreaseRestoreDuration while available to the player.
    std::shared_ptr<RestoreEnergyAdvantage> restoreEnergyAdvantage;

    // maxEnergyAdvantage's increaseBonus when it is set and available (AdvantageUtils), else 0.
    // Reads the current profile.
    std::int32_t GetAdvantageMaxBonus() const;
    // restoreEnergyAdvantage's decreaseRestoreDuration when it is set and available, else zero.
    // Reads the current profile.
    korv::Duration GetAdvantageRestorationBonus() const;
    // The maximum for a player level: maxByLevel at level - 1, clamped into the table; 0 for an
    // empty table.
    std::int32_t MaxAtLevel(std::int32_t level) const noexcept;
    // The settings the inventory reads, for the current player (its level, read-only).
    const IEnergyTypeConfig& AsEnergyType() const noexcept { return withoutSubscription_; }
    // The settings that apply: the with-subscription companion when `subscription`, else the
    // plain ones.
    const IEnergyConfig& GetEnergyConfig(bool subscription) const noexcept {
        return subscription ? static_cast<const IEnergyConfig&>(configWithSubscription) : withoutSubscription_;
    }
    EnergyType type() const noexcept { return energyType; }

private:
    friend class EnergyConfigFace;
    void CopyFields(const EnergyConfig& other);

    // The maximum per player level; entry k is level k + 1.
    std::vector<std::int32_t> maxByLevel;
    EnergyType energyType = EnergyType::Normal;
    // Run time: the faces the inventory reads.
    EnergyConfigFace withoutSubscription_{*this, false};
    EnergyConfigFace configWithSubscription{*this, true};

public:
    BOOST_DESCRIBE_CLASS(EnergyConfig, (),
                         (restoration, subscriptionRestoration, subscriptionBonus, icon, energyForCash, energyPackages,
                          maxEnergyAdvantage, restoreEnergyAdvantage),
                         (), (maxByLevel, energyType))
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyConfig)
