/*
 * Turns event records into boost::json objects through overloads picked by each field's static
 * type. Each ToJson starts from an empty object and adds its keys one by one; boost::json keeps
 * insertion order, so the order of the calls is the order of the keys in the text. Optional and
 * pointer fields go through Put, which may add nothing, while plain numbers are assigned directly
 * and always appear. The records are only read, and no state is kept between calls.
 */
#include "shared/contracts/event_data_json.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace quarnel::ulmo {
namespace {

// Writes the key only when the value is present.
void Put(boost::json::object& out, const char* key, const std::optional<std::string>& value) {
    // Tests presence, not content: a present but empty text is still written, as "".
    if (value) out[key] = *value;
}
void Put(boost::json::object& out, const char* key, const std::optional<std::int32_t>& value) {
    // A player_level holding 0 is written as 0; only nullopt drops the key.
    if (value) out[key] = *value;
}
void Put(boost::json::object& out, const char* key, const std::optional<korv::Guid>& value) {
    if (value) out[key] = value->ToString();
}
void Put(boost::json::object& out, const char* key, const std::shared_ptr<FreeFormObject>& value) {
    // Has to return before out[key] is touched, because operator[] inserts a null entry for a key
    // it does not find.
    if (!value) return;
    boost::json::value json;
    value->WriteJson(json);
    out[key] = std::move(json);
}
void Put(boost::json::object& out, const char* key, const std::shared_ptr<StringDictionary>& value) {
    if (!value) return;
    boost::json::value json;
    value->WriteJson(json);
    out[key] = std::move(json);
}

// A template because the two DeviceId structs are unrelated types that merely share these four
// member names; renaming a member in just one of them stops this from compiling.
template <class Device>
void PutDevice(boost::json::object& out, const Device& device) {
    Put(out, "advertising_id", device.advertising_id);
    Put(out, "android_id", device.android_id);
    Put(out, "idfa", device.idfa);
    Put(out, "idfv", device.idfv);
}

// The two generations of the analytics record share field names and order.
template <class Model>
boost::json::object AnalyticJson(const Model& value) {
    boost::json::object out;
    Put(out, "uuid", value.uuid);
    Put(out, "initiator", value.initiator);
    Put(out, "app", value.app);
    Put(out, "event_name", value.event_name);
    // Assigned without a test, so a record left at its default still carries event_version 0.
    out["event_version"] = value.event_version;
    Put(out, "timestamp", value.timestamp);
    Put(out, "session_id", value.session_id);
    Put(out, "event_location", value.event_location);
    Put(out, "player_id", value.player_id);
    Put(out, "platform", value.platform);
    Put(out, "player_level", value.player_level);
    Put(out, "server_version", value.server_version);
    Put(out, "app_version", value.app_version);
    Put(out, "client_ip", value.client_ip);
    // The pointee type selects the ToJson overload of the right generation. A present DeviceId
    // without identifiers gives an empty nested object, an absent one gives no key.
    if (value.device_id) out["device_id"] = ToJson(*value.device_id);
    Put(out, "player_params", value.player_params);
    Put(out, "event_detail", value.event_detail);
    return out;
}

}  // namespace

boost::json::object ToJson(const DeviceId& value) {
    boost::json::object out;
    PutDevice(out, value);
    return out;
}

boost::json::object ToJson(const client::DeviceId& value) {
    boost::json::object out;
    PutDevice(out, value);
    return out;
}

boost::json::object ToJson(const UlmoAnalyticEventModel& value) { return AnalyticJson(value); }
boost::json::object ToJson(const client::UlmoEventModel& value) { return AnalyticJson(value); }

boost::json::object ToJson(const client_telemetry::TelemetryEvent& value) {
    boost::json::object out;
    Put(out, "Uuid", value.Uuid);
    out["Timestamp"] = value.Timestamp;
    Put(out, "App", value.App);
    Put(out, "EventName", value.EventName);
    Put(out, "DeviceId", value.DeviceId);
    // The session and activation numbers are plain integers here, so zeros are written as well.
    out["SessionId"] = value.SessionId;
    out["ActivationNum"] = value.ActivationNum;
    out["SessionNum"] = value.SessionNum;
    Put(out, "ClientIp", value.ClientIp);
    Put(out, "ClientVersion", value.ClientVersion);
    Put(out, "PlayerId", value.PlayerId);
    Put(out, "ServerVersion", value.ServerVersion);
    Put(out, "EventDetail", value.EventDetail);
    return out;
}

boost::json::object ToJson(const client_telemetry::v2::TelemetryEvent& value) {
    boost::json::object out;
    // Uuid is a GUID and not an optional in this version, so its key is written for every event.
    out["Uuid"] = value.Uuid.ToString();
    out["Timestamp"] = value.Timestamp;
    Put(out, "DataSource", value.DataSource);
    Put(out, "EventName", value.EventName);
    Put(out, "ClientSessionId", value.ClientSessionId);
    Put(out, "ServerSessionId", value.ServerSessionId);
    Put(out, "PlayerId", value.PlayerId);
    Put(out, "ClientVersion", value.ClientVersion);
    Put(out, "ServerVersion", value.ServerVersion);
    // The pointee's virtual WriteJson decides the shape of this value and of PlayerDetail.
    Put(out, "EventDetail", value.EventDetail);
    Put(out, "PlayerDetail", value.PlayerDetail);
    return out;
}

std::string ToJsonText(const UlmoAnalyticEventModel& value) { return boost::json::serialize(ToJson(value)); }
std::string ToJsonText(const client_telemetry::v2::TelemetryEvent& value) {
    return boost::json::serialize(ToJson(value));
}

}  // namespace quarnel::ulmo
