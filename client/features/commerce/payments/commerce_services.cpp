/*
 * Holds the single set of commerce function slots and the logging default for administrator
 * start-ups; Reset overwrites that set in place, so references from Current stay valid.
 */
#include "client/features/commerce/payments/commerce_services.h"

#include <string>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

CommerceServices& CommerceServices::Current() {
    static CommerceServices services;
    return services;
}

void CommerceServices::Reset() { Current() = CommerceServices(); }

std::function<void(std::vector<std::shared_ptr<const AdminEventStartup>>)> CommerceServices::DroppedAdminEventStartups() {
    // Copies of the returned function share this flag, so copying cannot repeat the message. Reset
    // makes a new flag.
    auto logged = std::make_shared<bool>(false);
    return [logged](std::vector<std::shared_ptr<const AdminEventStartup>> startups) {
        if (startups.empty() || *logged) return;
        *logged = true;
        korv::Logger::Current().Log("[AdminStartupSystem] No game event system takes administrator event start-ups: " +
                                    std::to_string(startups.size()) + " dropped");
    };
}

}  // namespace tamrows::client
