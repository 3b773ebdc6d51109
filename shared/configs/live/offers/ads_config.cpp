/*
 * Answers the questions the ads code asks of its configuration: whether a device, country or exit
 * history rules ads out, and what limits, wait and icon a placement has. The tables are scanned in
 * order and the first match wins, except the packed device keys, which are searched by halving and
 * so must be sorted. Placement answers combine these tables with the current profile, and a
 * placement's icon also depends on the global singleton. Both Init methods must run before the
 * queries, since one fills the run-time reward list and the other ends in the base call that
 * publishes the singleton.
 */
#include "shared/configs/live/offers/ads_config.h"

#include <algorithm>
#include <limits>

#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/framework/versioning/number_text.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

namespace {

bool Lists(const std::vector<Country>& countries, Country country) {
    return std::find(countries.begin(), countries.end(), country) != countries.end();
}

// The result points into the given vector, so it holds only while that vector is unchanged. If a
// reason is listed twice, the first entry counts.
const AdsGlobalConfig::ExitInfoScoreConversion* ConversionOf(
    const std::vector<AdsGlobalConfig::ExitInfoScoreConversion>& conversions, AppExitReason reason) {
    const auto it = std::find_if(conversions.begin(), conversions.end(),
                                 [reason](const AdsGlobalConfig::ExitInfoScoreConversion& entry) { return entry.reason == reason; });
    return it == conversions.end() ? nullptr : &*it;
}

std::int32_t ParseMemBound(std::string_view bound, std::string_view text) {
    try {
        return korv::ParseInt32(bound);
    } catch (const korv::FormatException&) {
        // The error quotes the whole range text and not just the failing bound, so that the faulty
        // config value can be found.
        throw korv::FormatException("Invalid range value: " + std::string(text));
    }
}

}  // namespace

// Country code 2, maker 1, SDK 31 and band 0 give 0x02011F00. Since each part is cut to 8 bits, a
// maker at position 256 would share its key with the one at position 0.
std::int32_t AdDeviceFilter::PackKey(Country country, std::int32_t maker, std::int32_t sdkVersion,
                                     std::int32_t band) noexcept {
    const auto low = [](std::int32_t part) { return static_cast<std::uint32_t>(part) & 0xFFu; };
    // A country code of 128 or more sets bit 31 and makes the key negative, so such keys come
    // first in the ascending order of rawFilters.
    return static_cast<std::int32_t>(low(static_cast<std::int32_t>(country)) << 24 | low(maker) << 16 |
                                     low(sdkVersion) << 8 | low(band));
}

bool AdDeviceFilter::HasMatchingFilter(Country country, std::string_view manufacturer, std::int32_t sdkVersion,
                                       std::int32_t memory) const {
    const auto maker = std::find(manufacturers.begin(), manufacturers.end(), manufacturer);
    if (maker == manufacturers.end()) return false;
    // Where bands overlap, the first one holding the size decides the key; a key packed with a
    // later band is not tried.
    const auto band = std::find_if(memoryRanges.begin(), memoryRanges.end(),
                                   [memory](const IntRange& range) { return range.Contains(memory); });
    if (band == memoryRanges.end()) return false;
    const std::int32_t key = PackKey(country, static_cast<std::int32_t>(maker - manufacturers.begin()), sdkVersion,
                                     static_cast<std::int32_t>(band - memoryRanges.begin()));
    // The search relies on rawFilters being in ascending signed order; in an unsorted list it
    // could miss a key that is there.
    return std::binary_search(rawFilters.begin(), rawFilters.end(), key);
}

IntRange AdDeviceFilter::ParseMemRange(std::string_view text) {
    // Searching from index 1 leaves a leading minus sign to the lower bound: "-5-10" splits into
    // -5 and 10.
    const std::size_t dash = text.find('-', 1);
    if (!text.empty() && dash != std::string_view::npos) {
        return {ParseMemBound(text.substr(0, dash), text), ParseMemBound(text.substr(dash + 1), text)};
    }
    const std::size_t plus = text.find('+', 1);
    if (!text.empty() && plus != std::string_view::npos) {
        return {ParseMemBound(text.substr(0, plus), text), std::numeric_limits<std::int32_t>::max()};
    }
    throw korv::FormatException("Invalid range value: " + std::string(text));
}

std::vector<std::int32_t> AdDeviceFilter::OsVersionToSdkVersion(std::int32_t osVersion) {
    // Android 12 spans two SDK levels, which is why the offset grows from 19 to 20 after it: 11
    // gives 30, 13 gives 33.
    if (osVersion == 12) return {31, 32};
    // Wrapping addition: a version near the top of the range must not overflow.
    const auto shifted = [osVersion](std::uint32_t by) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(osVersion) + by);
    };
    // The braces build a list holding this one value, not a list of that length.
    return {osVersion > 12 ? shifted(20) : shifted(19)};
}

void AdvertisementData::Init() {
    GameItem::Init();
    // Clearing first keeps a repeated Init from adding the rewards twice. The weights are dropped
    // and the order is kept, because the order fixes which show gives which reward.
    rewards.clear();
    rewards.reserve(weightedRewards.size());
    for (const auto& weighted : weightedRewards) rewards.push_back(weighted.item);
}

std::int32_t AdvertisementData::GetCountPerDay() const {
    // This count comes from the list built by Init and is 0 before it has run. Three weighted
    // rewards mean three shows a day, and countPerDay is then ignored.
    if (rewardPerShowCount) return static_cast<std::int32_t>(rewards.size());
    return BinarySearch::AtCurrentLevel(std::span<const Dependency<std::int32_t>>(countPerDay)).value;
}

korv::Duration AdvertisementData::GetCooldown(std::int32_t showCount) const {
    const std::span<const Dependency<korv::Duration>> table(cooldown);
    // showCount matters only with cooldownPerShowCount; otherwise the argument is ignored.
    return cooldownPerShowCount ? BinarySearch::At(table, showCount).value : BinarySearch::AtCurrentLevel(table).value;
}

std::shared_ptr<Icon> AdvertisementData::GetIcon() const {
    const AdsGlobalConfig* ads = AdsGlobalConfig::Instance();
    // Until a global config is published, the placement's own icon is used. skipAdsIcon is
    // returned as it is, even when null.
    return ads != nullptr && ads->CanSkip() ? skipAdsIcon : icon;
}

bool AdvertisementData::IsAvailable() const {
    korv::Profile* profile = korv::Profile::current();
    if (!profile) return false;
    const Status& status = profile->GetModule<Status>(true);
    // Stores are compared as bit flags: a mask of 6 admits store 2 but not store 1. The default
    // mask of 0 admits no store, so a placement stays unavailable until its stores are configured.
    return (static_cast<std::int32_t>(status.pstore) & static_cast<std::int32_t>(enableForStores)) != 0 &&
           IInventoryFacts::Of(*profile).Level() >= minLevel;
}

bool AdsGlobalConfig::DeviceRestrictions::IsEnable(PlatformStore store, std::int32_t ram, std::int32_t sdkVersion,
                                                   std::string_view deviceModel, std::string& details) const {
    details.clear();
    // The model check comes before the store lookup, so an excluded device is refused even when
    // its store has no entry.
    if (std::find(excludeDevices.begin(), excludeDevices.end(), deviceModel) != excludeDevices.end()) {
        details = "Device excluded";
        return false;
    }
    const auto entry = std::find_if(restrictions.begin(), restrictions.end(),
                                    [store](const Restrictions& candidate) { return candidate.platform == store; });
    if (entry == restrictions.end()) return true;
    // Both minimums are inclusive: a device with exactly minRam passes.
    const bool lowRam = ram < entry->minRam;
    const bool lowSdk = sdkVersion < entry->minSdk;
    if (entry->enabled && !lowRam && !lowSdk) return true;
    // Both commas are written whichever parts are empty: a disabled entry on a device short of
    // memory gives "Disabled,Low RAM,", and a low SDK alone gives ",,Low SDK".
    details = std::string(entry->enabled ? "" : "Disabled") + "," + (lowRam ? "Low RAM" : "") + "," +
              (lowSdk ? "Low SDK" : "");
    return false;
}

void AdsGlobalConfig::Init() {
    const bool hasDefault = std::any_of(adsRestrictions.begin(), adsRestrictions.end(),
                                        [](const DeviceRestrictions& entry) { return Lists(entry.countries, Country::Unknown); });
    if (!hasDefault) {
        korv::Logger::Current().LogWarning("[Ads] " + id() +
                                         ": no adsRestrictions entry lists Unknown; countries without an entry get no restrictions");
    }
    // Runs with or without the warning, so a missing default does not stop the load;
    // GetDeviceRestrictions then returns null for an unlisted country.
    GameItemSingleton<AdsGlobalConfig>::Init();
}

bool AdsGlobalConfig::CanSkip() const {
    if (!adSkipItem) return false;
    korv::Profile* profile = korv::Profile::current();
    return profile != nullptr && IInventoryFacts::Of(*profile).ItemCount(adSkipItem->itemId) >= 1;
}

// CanSkip is true only when adSkipItem is set, so the item needs no null check here.
std::shared_ptr<Icon> AdsGlobalConfig::GetAdsIcon() const { return CanSkip() ? adSkipItem->icon : defaultIcon; }

const AdsGlobalConfig::DeviceRestrictions* AdsGlobalConfig::GetDeviceRestrictions(Country country) const {
    for (const DeviceRestrictions& entry : adsRestrictions) {
        if (Lists(entry.countries, country)) return &entry;
    }
    // The default needs a second pass: in a single loop, an Unknown entry placed ahead of the
    // country's own entry would win.
    for (const DeviceRestrictions& entry : adsRestrictions) {
        if (Lists(entry.countries, Country::Unknown)) return &entry;
    }
    return nullptr;
}

// With Crash at 0.5 and Anr at 0.25, the history Crash 2, Anr 1, Crash 5 scores 1.0 + 0.25 = 1.25;
// the second Crash pair is skipped.
float AdsGlobalConfig::GetExitScore(ExitHistory history) const {
    float score = 0.0f;
    std::vector<AppExitReason> seen;
    for (const auto& [reason, count] : history) {
        if (std::find(seen.begin(), seen.end(), reason) != seen.end()) continue;
        seen.push_back(reason);
        if (const ExitInfoScoreConversion* conversion = ConversionOf(exitInfoScoreConversions, reason)) {
            score += conversion->score * static_cast<float>(count);
        }
    }
    return score;
}

bool AdsGlobalConfig::IsAdBlockedByExitScore(ExitHistory history) const {
    // The threshold itself already blocks. With a threshold of 0 even an empty history does, as
    // its score is 0.
    return GetExitScore(history) >= badExitScoreThreshold;
}

std::int32_t AdsGlobalConfig::GetBadExitsCount(ExitHistory history) const {
    // Unlike GetExitScore, repeated reasons are added up: Crash 2, Anr 1, Crash 5 gives 8 when
    // both have positive scores. The unsigned total wraps on overflow, where a signed sum would be
    // undefined.
    std::uint32_t total = 0;
    for (const auto& [reason, count] : history) {
        const ExitInfoScoreConversion* conversion = ConversionOf(exitInfoScoreConversions, reason);
        if (conversion != nullptr && conversion->score > 0.0f) total += static_cast<std::uint32_t>(count);
    }
    return static_cast<std::int32_t>(total);
}

}  // namespace tamrows::configs
