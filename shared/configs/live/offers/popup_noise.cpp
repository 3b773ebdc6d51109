#include "shared/configs/live/offers/popup_noise.h"

namespace tamrows::configs {

korv::Duration PopupNoiseSettings::shownBatchCooldown() const { return data_.shownBatchCooldown; }

void PopupNoiseData::Init() {
    GameItemSingleton<PopupNoiseData>::Init();
    // An object outside a shared pointer (a test's local) is installed without ownership.
    IPopupNoiseData::SetCurrent(std::shared_ptr<const IPopupNoiseData>(weak_from_this().lock(), &settings_));
}

}  // namespace tamrows::configs
