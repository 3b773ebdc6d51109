#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/contracts/free_form_object.h"
#include "shared/contracts/memory_stream.h"
#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/guid.h"

// The records of the event-data service: analytics events (one per statistics event of the game
// logic) and telemetry events. Plain data: a default-constructed record holds absent texts, maps
// and objects and zero numbers; nothing checks the content. The newer records are values: equality
// field by field (maps and free-form objects by identity, nested records by value), a hash code
// consistent with it, a log text "TypeName { field = value, ... }" and a shallow copy (the copy
// constructor: maps and nested objects are shared with the source). A producer fills a record,
// hands it over and never changes it afterwards; a sender may then read it on another thread.
namespace quarnel::ulmo {

// The device identifiers of an analytics event. An identifier the platform lacks stays absent.
struct DeviceId {
    std::optional<std::string> advertising_id;
    std::optional<std::string> android_id;
    std::optional<std::string> idfa;
    std::optional<std::string> idfv;

    friend bool operator==(const DeviceId&, const DeviceId&) = default;
    std::size_t GetHashCode() const;
    std::string ToString() const;
};

// One analytics event, fields in wire order (the field names are the JSON keys).
struct UlmoAnalyticEventModel {
    std::optional<std::string> uuid;
    std::optional<std::string> initiator;
    std::optional<std::string> app;
    std::optional<std::string> event_name;
    std::int32_t event_version = 0;
    std::optional<std::string> timestamp;
    std::optional<std::string> session_id;
    std::optional<std::string> event_location;
    std::optional<std::string> player_id;
    std::optional<std::string> platform;
    std::optional<std::int32_t> player_level;
    std::optional<std::string> server_version;
    std::optional<std::string> app_version;
    std::optional<std::string> client_ip;
    std::shared_ptr<DeviceId> device_id;
    std::shared_ptr<StringDictionary> player_params;
    std::shared_ptr<StringDictionary> event_detail;

    friend bool operator==(const UlmoAnalyticEventModel& a, const UlmoAnalyticEventModel& b);
    std::size_t GetHashCode() const;
    std::string ToString() const;
};

// Writes the event's serialized bytes to the end of a memory stream.
class IStreamSerializable {
public:
    virtual ~IStreamSerializable() = default;
    virtual void Serialize(MemoryStream& stream) const = 0;
};

// Marks the game's own flat-format statistics event; its byte layout belongs to the event.
class IProjectEvent : public IStreamSerializable {};

namespace client_telemetry {

// The first-version telemetry record (no producer in this system). All fields but PlayerId and
// ServerVersion are required at construction.
struct TelemetryEvent {
    TelemetryEvent(std::optional<std::string> uuid, std::int64_t timestamp, std::optional<std::string> app,
                   std::optional<std::string> eventName, std::optional<std::string> deviceId, std::int64_t sessionId,
                   std::int32_t activationNum, std::int32_t sessionNum, std::optional<std::string> clientIp,
                   std::optional<std::string> clientVersion, std::shared_ptr<StringDictionary> eventDetail,
                   std::optional<std::string> playerId = std::nullopt,
                   std::optional<std::string> serverVersion = std::nullopt);

    std::optional<std::string> Uuid;
    std::int64_t Timestamp = 0;
    std::optional<std::string> App;
    std::optional<std::string> EventName;
    std::optional<std::string> DeviceId;
    std::int64_t SessionId = 0;
    std::int32_t ActivationNum = 0;
    std::int32_t SessionNum = 0;
    std::optional<std::string> ClientIp;
    std::optional<std::string> ClientVersion;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ServerVersion;
    std::shared_ptr<StringDictionary> EventDetail;

    friend bool operator==(const TelemetryEvent& a, const TelemetryEvent& b);
    std::size_t GetHashCode() const;
    std::string ToString() const;
};

namespace v2 {

// One telemetry event of the client or of the shared logic on the backend.
struct TelemetryEvent {
    // Producers draw a fresh random GUID.
    korv::Guid Uuid;
    // Unix milliseconds, UTC.
    std::int64_t Timestamp = 0;
    // The producing component; the shared logic on the backend names itself "shared_logic".
    std::optional<std::string> DataSource;
    std::optional<std::string> EventName;
    std::optional<korv::Guid> ClientSessionId;
    std::optional<korv::Guid> ServerSessionId;
    // Absent when no profile is loaded; then the JSON form has no "PlayerId" key.
    std::optional<std::string> PlayerId;
    std::optional<std::string> ClientVersion;
    std::optional<std::string> ServerVersion;
    // The event's fields; producers pass a StringDictionary.
    std::shared_ptr<FreeFormObject> EventDetail;
    // The producer's current description of the player; may be absent.
    std::shared_ptr<FreeFormObject> PlayerDetail;

    friend bool operator==(const TelemetryEvent& a, const TelemetryEvent& b);
    std::size_t GetHashCode() const;
    std::string ToString() const;
};

}  // namespace v2
}  // namespace client_telemetry

// Equality of two possibly absent records: two absent ones are equal, an absent and a present one
// are not, two present ones compare by value.
template <class T>
bool RecordEquals(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (a == b) return true;
    return a && b && *a == *b;
}

}  // namespace quarnel::ulmo

template <>
struct std::hash<quarnel::ulmo::DeviceId> {
    std::size_t operator()(const quarnel::ulmo::DeviceId& value) const { return value.GetHashCode(); }
};
template <>
struct std::hash<quarnel::ulmo::UlmoAnalyticEventModel> {
    std::size_t operator()(const quarnel::ulmo::UlmoAnalyticEventModel& value) const { return value.GetHashCode(); }
};
template <>
struct std::hash<quarnel::ulmo::client_telemetry::v2::TelemetryEvent> {
    std::size_t operator()(const quarnel::ulmo::client_telemetry::v2::TelemetryEvent& value) const {
        return value.GetHashCode();
    }
};
