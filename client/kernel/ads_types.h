#pragma once

#include <cstdint>

namespace tamrows::client {

// The kind of an ad show: Fake marks the mediators that show no ad, which telemetry leaves out.
enum class AdsType : std::int32_t { Fake = 0, Rewarded = 1, Interstitial = 2 };
// How an ad show ended.
enum class AdsRewardResult : std::int32_t { Failure = 0, UnavailableWithReward = 1, Success = 2, Skip = 3 };

}  // namespace tamrows::client
