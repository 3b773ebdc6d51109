/*
 * Paces automatic popups from two records in the module: a last show time per screen config and
 * the time of the last batch. The two requests stamp these records with the current time, and the
 * const queries compare them with cooldowns installed from outside, the batch pause through the
 * settings and the per-screen pause through a source function. A query that finds nothing recorded
 * answers without needing either of them.
 */
#include "shared/economy/popup_noise.h"

#include <algorithm>
#include <memory>

#include "shared/economy/detail/installed_slot.h"

namespace tamrows {

using NoiseSlot = detail::InstalledSlot<IPopupNoiseData>;

const IPopupNoiseData& IPopupNoiseData::Current() {
    return NoiseSlot::Require("The popup noise settings are not installed");
}

void IPopupNoiseData::SetCurrent(std::shared_ptr<const IPopupNoiseData> data) noexcept { NoiseSlot::Slot() = std::move(data); }

bool PopupNoise::CanShowBatch(korv::Timestamp localLastBatchTime) const {
    const korv::Timestamp last(std::max(lastBatchTime.value, localLastBatchTime.value));
    if (last == korv::Timestamp::Null) return true;
    // The comparison is strict: with a last batch at 100 and a cooldown of 60, a new batch is
    // refused at 160 and allowed at 161.
    return (korv::Timestamp::Now() - last).value > IPopupNoiseData::Current().shownBatchCooldown().value;
}

namespace {

PopupNoise::ScreenCooldownSource& CooldownSource() {
    static PopupNoise::ScreenCooldownSource source;
    return source;
}

}  // namespace

void PopupNoise::SetScreenCooldownSource(ScreenCooldownSource source) { CooldownSource() = std::move(source); }

namespace {

// The config as a key of lastShowTime, sharing nothing: entries are found by the config's item id
// without looking the id up among the loaded configs (the caller holds a loaded config).
std::shared_ptr<configs::GameItem> PopupNoiseKeyOf(const configs::GameItem& offer) {
    // Aliasing an empty shared_ptr gives a pointer that owns nothing and deletes nothing. Such a
    // key is fit for a lookup during the call but must not be stored, since it would not keep the
    // config alive.
    return std::shared_ptr<configs::GameItem>(std::shared_ptr<void>(), const_cast<configs::GameItem*>(&offer));
}

}  // namespace

bool PopupNoise::WasShownBefore(const configs::GameItem& offer) const { return lastShowTime.ContainsKey(PopupNoiseKeyOf(offer)); }

bool PopupNoise::TryGetLastShowTime(const configs::GameItem& offer, korv::Timestamp& shown) const {
    if (lastShowTime.TryGetValue(PopupNoiseKeyOf(offer), shown)) return true;
    shown = korv::Timestamp::Null;
    return false;
}

korv::Timestamp PopupNoise::GetNextShow(const configs::GameItem& offer) const {
    korv::Timestamp shown;
    // Checked before the source, so an offer that was never shown gets Null even while no source
    // is installed.
    if (!TryGetLastShowTime(offer, shown)) return korv::Timestamp::Null;
    const ScreenCooldownSource& source = CooldownSource();
    if (!source) throw korv::InvalidOperationException("The offer screen cooldowns are not installed");
    return shown + source(offer);
}

void PopupNoise::CheatClear() {
    lastShowTime.Clear();
    lastBatchTime = korv::Timestamp::Null;
}

void PopupNoise::ScreenOpened::Process(PopupNoise& noise) {
    // The request's own owning pointer becomes the key here, unlike the borrowed keys of the
    // lookups.
    if (screenConfig) noise.lastShowTime.Set(screenConfig, korv::Timestamp::Now());
}

void PopupNoise::BatchShown::Process(PopupNoise& noise) { noise.lastBatchTime = korv::Timestamp::Now(); }

}  // namespace tamrows
