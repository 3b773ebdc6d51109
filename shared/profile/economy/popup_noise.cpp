/*
 * Limits how often popups appear by recording times in the profile: the two requests stamp the
 * current time, and CanShowBatch compares the latest batch time with the installed cooldown.
 */
#include "shared/profile/economy/popup_noise.h"

#include <algorithm>

#include "shared/profile/economy/detail/installed_slot.h"

namespace tamrows {

using NoiseSlot = detail::InstalledSlot<IPopupNoiseData>;

const IPopupNoiseData& IPopupNoiseData::Current() {
    return NoiseSlot::Require("The popup noise settings are not installed");
}

void IPopupNoiseData::SetCurrent(std::shared_ptr<const IPopupNoiseData> data) noexcept { NoiseSlot::Slot() = std::move(data); }

bool PopupNoise::CanShowBatch(korv::Timestamp localLastBatchTime) const {
    // The later of the stored and the caller's local time counts, so either one can hold a batch
    // back.
    const korv::Timestamp last(std::max(lastBatchTime.value, localLastBatchTime.value));
    if (last == korv::Timestamp::Null) return true;
    // The comparison is strict: with a last batch at 100 and a cooldown of 30, 130 still refuses
    // and 131 allows.
    return (korv::Timestamp::Now() - last).value > IPopupNoiseData::Current().shownBatchCooldown().value;
}

void PopupNoise::CheatClear() {
    lastShowTime.Clear();
    lastBatchTime = korv::Timestamp::Null;
}

void PopupNoise::ScreenOpened::Process(PopupNoise& noise) {
    if (screenConfig) noise.lastShowTime.Set(screenConfig, korv::Timestamp::Now());
}

void PopupNoise::BatchShown::Process(PopupNoise& noise) { noise.lastBatchTime = korv::Timestamp::Now(); }

}  // namespace tamrows
