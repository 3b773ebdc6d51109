/*
 * Computes the energy maximum and regeneration interval that apply to the current player. A face
 * holds just a reference to its EnergyConfig and a subscription flag, and works out each answer on
 * request from the stored fields, the inventory's level and the available advantages. Nothing is
 * cached, so a change of level or advantage shows in the next call.
 */
#include "shared/configs/catalog/core/energy_config.h"

#include <algorithm>

#include "shared/framework/core/arithmetic.h"

#include "shared/economy/inventory.h"

namespace tamrows::configs {

std::int32_t EnergyConfigFace::max() const {
    const std::int32_t level = Inventory::InstanceReadonly().level;
    // With a table of 20, 22, 25, level 2, an advantage of 5 and a subscription bonus of 10, the
    // result is 22 + 5 + 10 = 37.
    return korv::WrapAdd(korv::WrapAdd(config_.MaxAtLevel(level), config_.GetAdvantageMaxBonus()),
                         subscription_ ? config_.subscriptionBonus : 0);
}

korv::Duration EnergyConfigFace::restoration() const {
    const korv::Duration configured = subscription_ ? config_.subscriptionRestoration : config_.restoration;
    const korv::Duration bonus = config_.GetAdvantageRestorationBonus();
    // A zero or negative bonus is ignored, so it cannot lengthen the interval.
    if (bonus <= korv::Duration::Zero) return configured;
    // An advantage at least as long as the interval would stop regeneration (a zero or negative
    // interval restores nothing); it shortens the interval to one second at most.
    const korv::Duration shortened = configured - bonus;
    // From 300 seconds, a bonus of 120 gives 180 and a bonus of 300 gives 1. The min keeps an
    // interval configured below one second as it is instead of raising it.
    return shortened < korv::Duration::Seconds(1) ? std::min(configured, korv::Duration::Seconds(1)) : shortened;
}

EnergyType EnergyConfigFace::type() const { return config_.type(); }

// Goes back to the owner, so either face can return the other.
const IEnergyConfig& EnergyConfigFace::GetEnergyConfig(bool subscription) const { return config_.GetEnergyConfig(subscription); }

std::int32_t EnergyConfigFace::energyForCash() const { return config_.energyForCash; }

std::shared_ptr<Icon> EnergyConfigFace::icon() const { return config_.icon; }

std::int32_t EnergyConfig::MaxAtLevel(std::int32_t level) const noexcept {
    // Must come first: with an empty table the upper bound below would be -1, under the lower
    // bound of the clamp.
    if (maxByLevel.empty()) return 0;
    const std::int64_t last = static_cast<std::int64_t>(maxByLevel.size()) - 1;
    // With three entries, level 0 gives index 0 and level 9 gives index 2. The 64-bit subtraction
    // cannot overflow.
    const std::int64_t index = std::clamp<std::int64_t>(static_cast<std::int64_t>(level) - 1, 0, last);
    return maxByLevel[static_cast<std::size_t>(index)];
}

std::int32_t EnergyConfig::GetAdvantageMaxBonus() const {
    return AdvantageUtils::IsAvailable(maxEnergyAdvantage.get()) ? maxEnergyAdvantage->increaseBonus : 0;
}

korv::Duration EnergyConfig::GetAdvantageRestorationBonus() const {
    return AdvantageUtils::IsAvailable(restoreEnergyAdvantage.get()) ? restoreEnergyAdvantage->decreaseRestoreDuration
                                                                      : korv::Duration::Zero;
}

// A new stored field must be added here, or copies will miss it. The pointers are shared with the
// source, not cloned.
void EnergyConfig::CopyFields(const EnergyConfig& other) {
    restoration = other.restoration;
    subscriptionRestoration = other.subscriptionRestoration;
    subscriptionBonus = other.subscriptionBonus;
    icon = other.icon;
    energyForCash = other.energyForCash;
    energyPackages = other.energyPackages;
    maxEnergyAdvantage = other.maxEnergyAdvantage;
    restoreEnergyAdvantage = other.restoreEnergyAdvantage;
    maxByLevel = other.maxByLevel;
    energyType = other.energyType;
}

}  // namespace tamrows::configs
