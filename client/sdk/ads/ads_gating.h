#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/live/offers/ads_config.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

namespace tamrows::client {

// The platforms the ads gating tells apart.
enum class AdsDevicePlatform : std::int32_t { Other = 0, Android = 1, IPhone = 2 };

// What the gating reads of the device: its platform, total system memory in MB, the Android SDK
// level, model and manufacturer.
struct AdsDeviceFacts {
    AdsDevicePlatform platform = AdsDevicePlatform::Other;
    std::int32_t ramMb = 0;
    float sdkVersion = 0;
    std::string model;
    std::string manufacturer;
};

// The three blocks of the device gating, each evaluated; the device may show ads when none holds.
struct AdsGating {
    bool blockedByExitScore = false;
    bool blockedByRestriction = false;
    // The restriction set's details: "Device excluded", or "Disabled,Low RAM,Low SDK" with each
    // piece present or empty; empty when the restriction lets the device through.
    std::string restrictionDetails;
    bool blockedByDetailFilter = false;

    bool available() const { return !blockedByExitScore && !blockedByRestriction && !blockedByDetailFilter; }
};

using AdsExitHistory = std::vector<std::pair<configs::AppExitReason, std::int32_t>>;

// The gating of a device for a store and a country: the exit score over the history, the country's
// restriction set (or the fallback listing Unknown; with neither, nothing blocks) and, for Google
// Play only, the detail filters.
AdsGating EvaluateAdsGating(const configs::AdsGlobalConfig& config, PlatformStore store, Country country,
                            const AdsDeviceFacts& device, const AdsExitHistory& history);

}  // namespace tamrows::client
