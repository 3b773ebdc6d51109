#pragma once

#include <functional>

#include "client/kernel/ads_types.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

class AdsController;

// Where a mediator reports: an ad has loaded (the controller's AdsAvailable) and a show has
// ended (its OnResult). A mediator's Init binds them to its controller; tests bind recorders.
// Main thread.
struct AdsMediatorReports {
    std::function<void()> adsAvailable = [] {};
    std::function<void(WatchedAdInfo, AdsType)> result = [](WatchedAdInfo, AdsType) {};

    // The controller's two calls.
    static AdsMediatorReports Of(AdsController& controller);
};

}  // namespace tamrows::client
