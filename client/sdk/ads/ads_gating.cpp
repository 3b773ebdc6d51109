/*
 * Evaluates the three blocks independently of one another, so the result carries every reason that
 * applies and not just the first.
 */
#include "client/sdk/ads/ads_gating.h"

namespace tamrows::client {

AdsGating EvaluateAdsGating(const configs::AdsGlobalConfig& config, PlatformStore store, Country country,
                            const AdsDeviceFacts& device, const AdsExitHistory& history) {
    AdsGating gating;
    gating.blockedByExitScore = config.IsAdBlockedByExitScore(configs::AdsGlobalConfig::ExitHistory(history));
    if (const auto* restrictions = config.GetDeviceRestrictions(country)) {
        // IsEnable tells whether the device passes, hence the negation; the details go straight
        // into the result.
        gating.blockedByRestriction = !restrictions->IsEnable(store, device.ramMb, static_cast<std::int32_t>(device.sdkVersion),
                                                              device.model, gating.restrictionDetails);
    }
    // For another store, or without a detailedFilter, this block stays false.
    if (store == PlatformStore::GooglePlay && config.detailedFilter) {
        gating.blockedByDetailFilter = config.detailedFilter->HasMatchingFilter(
            country, device.manufacturer, static_cast<std::int32_t>(device.sdkVersion), device.ramMb);
    }
    return gating;
}

}  // namespace tamrows::client
