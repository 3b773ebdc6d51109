#pragma once

#include <functional>
#include <string>

#include <boost/json/object.hpp>

namespace tamrows::client {

// Where the attribution layer hands what it receives to the rest of the client. The deep-link
// system installs its handler for deferred deep links; until then a received link is only logged.
// Process-wide; main thread.
struct AttributionServices {
    // A deferred deep link's parameters (the inner click-event map when the link carries one).
    std::function<void(const boost::json::object&)> deferredDeepLinkReceived;
    // The player's id for the ads controller, sent on every initialisation of the attribution
    // layer; the ads front installs it (default: nothing).
    std::function<void(const std::string&)> adsUserId;

    static AttributionServices& Current();
    // Calls the installed handler, or logs the link when none is installed.
    static void DeferredDeepLinkReceived(const boost::json::object& parameters);
};

}  // namespace tamrows::client
