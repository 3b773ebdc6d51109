/*
 * Reports a commerce window action as a Status::SendEvent request, adding the package and the
 * source when they are given.
 */
#include "client/features/commerce/payments/window_events.h"

#include <exception>
#include <memory>

#include "shared/framework/core/logger.h"
#include "shared/profile/source_tag.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

void SendCommerceWindowEvent(const char* action, const std::string& detail, const std::string& packageId,
                             const ISourceTag* source) {
    // The event is sent on behalf of a profile, so without one it is dropped silently.
    if (korv::Profile::current() == nullptr) return;
    try {
        auto event = std::make_shared<Status::SendEvent>();
        event->action = action;
        event->detail = detail;
        // An empty id leaves the field untouched instead of sending an empty string.
        if (!packageId.empty()) event->packageId = packageId;
        if (source != nullptr) {
            event->sourceType = source->sourceType();
            event->sourceId = static_cast<korv::ItemId>(source->sourceId());
            event->sourceExtraId = source->sourceExtra();
        }
        korv::RequestClientExtensions::Run(*event);
    } catch (const std::exception& error) {
        // A std::exception thrown while the event is built or started ends here, so reporting
        // doesn't interrupt the caller's own work.
        korv::Logger::Current().LogException(error);
    }
}

}  // namespace tamrows::client
