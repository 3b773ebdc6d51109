#pragma once

#include <memory>
#include <string>

#include "shared/profile/telemetry.h"

namespace tamrows {

// The backend's telemetry context (data source "shared_logic"): turns each event into an
// event-data telemetry record of the current server profile and adds it straight to that
// profile's telemetry receiver (not held until the profile is saved). Without a current server
// profile the event is dropped. The host installs it with Telemetry::SetContext before requests
// are processed; it runs on the thread of the request being handled.
class ServerTelemetryContext final : public TelemetryContext {
public:
    ServerTelemetryContext() : TelemetryContext("shared_logic") {}

    void SendEvent(const std::string& dataSource, const std::string& eventName,
                   std::shared_ptr<quarnel::FreeFormObject> eventDetail) override;
};

}  // namespace tamrows
