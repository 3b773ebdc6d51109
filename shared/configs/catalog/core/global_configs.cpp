#include "shared/configs/catalog/core/global_configs.h"

#include <string>

#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

std::int32_t CashToCurrencyConversion::operator[](CurrencyType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    if (index >= conversionRatios.size()) {
        throw korv::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return conversionRatios[index];
}

bool GlobalConfigsBalance::GetLevelData(std::int32_t level, LevelData& data) const {
    return configs_.GetLevelData(level, data);
}

const IEnergyTypeConfig* GlobalConfigsBalance::GetEnergyType(EnergyType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    return index < configs_.energyTypes.size() ? &configs_.energyTypes[index].AsEnergyType() : nullptr;
}

std::int32_t GlobalConfigsBalance::cashToCurrencyConversion(CurrencyType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    return index < configs_.cashToCurrencyConversion.size() ? configs_.cashToCurrencyConversion[index] : 0;
}

const SpeedupTypeInfo& GlobalConfigs::GetSpeedupInfo(SpeedupType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    if (index >= speedupTypes.size()) {
        throw korv::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return speedupTypes[index];
}

const std::vector<SpeedupDynamicPrice>& GlobalConfigs::GetSpeedupPrices(SpeedupType type) const {
    const SpeedupTypeInfo& info = GetSpeedupInfo(type);
    return info.overridePrices.empty() ? speedupPrices : info.overridePrices;
}

bool GlobalConfigs::GetLevelData(std::int32_t level, LevelData& data) const {
    const std::int64_t index = static_cast<std::int64_t>(level) - 1;
    if (index >= static_cast<std::int64_t>(levels.size())) {
        data = LevelData{};
        return false;
    }
    data = levels[static_cast<std::size_t>(index < 0 ? 0 : index)];
    return true;
}

void GlobalConfigs::Init() {
    GameItemSingleton<GlobalConfigs>::Init();
    // The balance lives as long as this object: owned through it when it is held by a shared
    // pointer (as every loaded config is), so a later load never leaves a dangling balance.
    // An object outside a shared pointer (a test's local) is installed without ownership.
    IEconomyBalance::SetCurrent(std::shared_ptr<const IEconomyBalance>(weak_from_this().lock(), &balance_));
}

}  // namespace tamrows::configs
