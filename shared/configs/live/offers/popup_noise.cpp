#include "shared/configs/live/offers/popup_noise.h"

#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

korv::Duration PopupNoiseSettings::shownBatchCooldown() const { return data_.shownBatchCooldown; }

void PopupNoiseData::Init() {
    GameItemSingleton<PopupNoiseData>::Init();
    // An object outside a shared pointer (a test's local) is installed without ownership.
    IPopupNoiseData::SetCurrent(std::shared_ptr<const IPopupNoiseData>(weak_from_this().lock(), &settings_));
}

std::int32_t ActiveObstacleDiscount::SpentEnergyToActualEnergy(std::int32_t amount, const ClearableObjectData*) const {
    if (amount == 0 || energyBonus <= 0) return amount;
    // In 64 bits, so the largest bonus does not overflow the divisor.
    const std::int64_t divisor = static_cast<std::int64_t>(energyBonus) + 1;
    return static_cast<std::int32_t>(amount - amount / divisor);
}

std::int32_t ActiveObstacleDiscount::ActualEnergyToSpentEnergy(std::int32_t amount, const ClearableObjectData*) const {
    if (amount == 0 || energyBonus <= 0) return amount;
    return korv::WrapAdd(amount, amount / energyBonus);
}

}  // namespace tamrows::configs
