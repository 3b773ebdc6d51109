#pragma once

#include <cstdint>
#include <string>

#include "client/sdk/plugins/optional_plugin.h"

// The analytics records the attribution layer broadcasts to the plug-ins
// (OptionalPlugin<>::BroadcastEvent).
namespace tamrows::client {

struct LevelUpEvent : IAnalyticsEvent {
    std::int32_t level = 0;
};

struct TutorialCompletedEvent : IAnalyticsEvent {};

struct AdsRevenueAnalyticsEvent : IAnalyticsEvent {
    std::string platform;
    std::string placement;
    double revenue = 0;
    std::string currency;
    std::string network;
};

// A rewarded ad starts showing; `network` is its placement's name.
struct AdsWatchedEvent : IAnalyticsEvent {
    std::string network;
};

}  // namespace tamrows::client
