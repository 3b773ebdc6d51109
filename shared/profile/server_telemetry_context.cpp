/*
 * Assembles one telemetry record per event from the current server profile, its session and the
 * build version, then gives it to that profile's receiver. The profile is required, while the
 * session and the receiver are optional.
 */
#include "shared/profile/server_telemetry_context.h"

#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/framework/core/guid.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/server_profile.h"
#include "shared/profile/status.h"

namespace tamrows {

void ServerTelemetryContext::SendEvent(const std::string& dataSource, const std::string& eventName,
                                       std::shared_ptr<quarnel::FreeFormObject> eventDetail) {
    // The cast gives null both when no profile is current and when the current one is not a server
    // profile, so one check covers both.
    auto* profile = dynamic_cast<korv::ServerProfile*>(korv::Profile::current());
    if (!profile) return;
    const auto* status = dynamic_cast<const Status*>(profile->status());
    const Status::SessionInfo* session = status ? status->GetSessionInfo() : nullptr;

    auto record = std::make_shared<quarnel::ulmo::client_telemetry::v2::TelemetryEvent>();
    record->Timestamp = CurrentTimestamp();
    record->ClientVersion = session ? session->clientVersion : std::nullopt;
    record->Uuid = korv::Guid::NewGuid();
    record->DataSource = dataSource;
    // The detail object is shared, not copied: a caller that keeps its own pointer and changes the
    // object changes this record too.
    record->EventDetail = std::move(eventDetail);
    record->EventName = eventName;
    record->PlayerId = profile->id();
    record->ServerVersion = korv::BuildVersion::fullVersion;
    if (session) {
        record->ClientSessionId = session->clientSessionId;
        record->ServerSessionId = session->serverSessionId;
    }
    record->PlayerDetail = GetCurrentPlayerDetail();
    // Checked last, so without a receiver the finished record is simply released.
    if (const auto& receiver = profile->telemetryReceiver()) {
        receiver->AddEvent(quarnel::ulmo::Priority::Normal, std::move(record));
    }
}

}  // namespace tamrows
