/*
 * Holds one process-wide set of handlers and passes a deferred deep link to the installed one, or
 * else to the log.
 */
#include "client/sdk/plugins/attribution/attribution_services.h"

#include <boost/json/serialize.hpp>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

AttributionServices& AttributionServices::Current() {
    static AttributionServices services;
    return services;
}

void AttributionServices::DeferredDeepLinkReceived(const boost::json::object& parameters) {
    // Looked up on each call; a link logged earlier is not replayed.
    auto& handler = Current().deferredDeepLinkReceived;
    if (handler) {
        handler(parameters);
        return;
    }
    korv::Logger::Current().Log("Deferred deep link with no handler: " + boost::json::serialize(parameters));
}

}  // namespace tamrows::client
