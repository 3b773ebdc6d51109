#include "shared/configs/catalog/core/energy_config.h"

#include <algorithm>

#include "shared/profile/economy/inventory.h"

namespace tamrows::configs {

std::int32_t EnergyConfigFace::max() const {
    const std::int32_t level = Inventory::InstanceReadonly().level;
    return config_.MaxAtLevel(level) + (subscription_ ? config_.subscriptionBonus : 0);
}

korv::Duration EnergyConfigFace::restoration() const {
    return subscription_ ? config_.subscriptionRestoration : config_.restoration;
}

EnergyType EnergyConfigFace::type() const { return config_.type(); }

const IEnergyConfig& EnergyConfigFace::GetEnergyConfig(bool subscription) const {
    return subscription ? static_cast<const IEnergyConfig&>(config_.configWithSubscription) : config_.withoutSubscription_;
}

std::int32_t EnergyConfigFace::energyForCash() const { return config_.energyForCash; }

std::int32_t EnergyConfig::MaxAtLevel(std::int32_t level) const noexcept {
    if (maxByLevel.empty()) return 0;
    const std::int64_t last = static_cast<std::int64_t>(maxByLevel.size()) - 1;
    const std::int64_t index = std::clamp<std::int64_t>(static_cast<std::int64_t>(level) - 1, 0, last);
    return maxByLevel[static_cast<std::size_t>(index)];
}

void EnergyConfig::CopyFields(const EnergyConfig& other) {
    restoration = other.restoration;
    subscriptionRestoration = other.subscriptionRestoration;
    subscriptionBonus = other.subscriptionBonus;
    icon = other.icon;
    energyForCash = other.energyForCash;
    energyPackages = other.energyPackages;
    maxByLevel = other.maxByLevel;
    energyType = other.energyType;
}

}  // namespace tamrows::configs
