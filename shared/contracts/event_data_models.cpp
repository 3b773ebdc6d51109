/*
 * Implements equality, hash code and log text for the event records, plus the constructor of the
 * first telemetry version. For each record the three functions list the fields by hand, so a new
 * field has to be added to each list. Equality and hash are a pair: whatever makes two records
 * equal must also give them equal hashes, because the std::hash specializations in the header
 * forward to GetHashCode. How a pointer field is compared therefore decides how, or whether, it is
 * hashed.
 */
#include "shared/contracts/event_data_models.h"

#include "shared/contracts/detail/record_text.h"

namespace quarnel::ulmo {
namespace {

// Free-form objects and maps compare by their own equality, which is identity unless overridden.
bool SameObject(const std::shared_ptr<FreeFormObject>& a, const std::shared_ptr<FreeFormObject>& b) {
    // Covers two null pointers as well as one shared object, without asking Equals.
    if (a == b) return true;
    // Both pointers are tested before b is dereferenced, so one absent and one present object
    // compare unequal. The left object's Equals decides.
    return a && b && a->Equals(*b);
}

}  // namespace

// Covers the same four identifiers as the defaulted operator== in the header. That operator picks
// up a new member by itself; this chain and ToString do not.
std::size_t DeviceId::GetHashCode() const {
    return detail::RecordHash("DeviceId").Add(advertising_id).Add(android_id).Add(idfa).Add(idfv).Done();
}

std::string DeviceId::ToString() const {
    return detail::RecordText("DeviceId")
        .Field("advertising_id", advertising_id)
        .Field("android_id", android_id)
        .Field("idfa", idfa)
        .Field("idfv", idfv)
        .Done();
}

// The device ids are compared through RecordEquals, the two maps by pointer. Two events with
// separately allocated but equal DeviceIds can thus be equal, while two with separately built
// player_params maps are unequal even if the entries match. A copy of an event equals its source,
// since it shares the source's maps.
bool operator==(const UlmoAnalyticEventModel& a, const UlmoAnalyticEventModel& b) {
    return a.uuid == b.uuid && a.initiator == b.initiator && a.app == b.app && a.event_name == b.event_name &&
           a.event_version == b.event_version && a.timestamp == b.timestamp && a.session_id == b.session_id &&
           a.event_location == b.event_location && a.player_id == b.player_id && a.platform == b.platform &&
           a.player_level == b.player_level && a.server_version == b.server_version &&
           a.app_version == b.app_version && a.client_ip == b.client_ip && RecordEquals(a.device_id, b.device_id) &&
           a.player_params == b.player_params && a.event_detail == b.event_detail;
}

std::size_t UlmoAnalyticEventModel::GetHashCode() const {
    // Each pointer field is hashed the way operator== compares it: device_id by its content, with
    // 0 standing for an absent one, and the maps by identity. Hashing the device_id pointer
    // instead would give equal events different hashes. Since the fields feed the hash, an event
    // used as a key in a hash container must not be changed while it is there.
    return detail::RecordHash("UlmoAnalyticEventModel")
        .Add(uuid)
        .Add(initiator)
        .Add(app)
        .Add(event_name)
        .Add(event_version)
        .Add(timestamp)
        .Add(session_id)
        .Add(event_location)
        .Add(player_id)
        .Add(platform)
        .Add(player_level)
        .Add(server_version)
        .Add(app_version)
        .Add(client_ip)
        .Add(device_id ? device_id->GetHashCode() : std::size_t{0})
        .AddIdentity(player_params)
        .AddIdentity(event_detail)
        .Done();
}

// The names are string literals, so renaming a member leaves its old name in the log text until
// the literal is changed too.
std::string UlmoAnalyticEventModel::ToString() const {
    return detail::RecordText("UlmoAnalyticEventModel")
        .Field("uuid", uuid)
        .Field("initiator", initiator)
        .Field("app", app)
        .Field("event_name", event_name)
        .Field("event_version", event_version)
        .Field("timestamp", timestamp)
        .Field("session_id", session_id)
        .Field("event_location", event_location)
        .Field("player_id", player_id)
        .Field("platform", platform)
        .Field("player_level", player_level)
        .Field("server_version", server_version)
        .Field("app_version", app_version)
        .Field("client_ip", client_ip)
        .Object("device_id", device_id)
        .Object("player_params", player_params)
        .Object("event_detail", event_detail)
        .Done();
}

namespace client_telemetry {

// The parameter order differs from the member order: eventDetail comes before playerId and
// serverVersion because those two have default arguments and must stand last. The initializers
// follow the declaration order, in which members are initialized anyway. Many neighbouring
// parameters have the same type, so swapped arguments such as app and eventName still compile. The
// texts are moved in; the eventDetail map stays shared with any other holder of the pointer.
TelemetryEvent::TelemetryEvent(std::optional<std::string> uuid, std::int64_t timestamp, std::optional<std::string> app,
                               std::optional<std::string> eventName, std::optional<std::string> deviceId,
                               std::int64_t sessionId, std::int32_t activationNum, std::int32_t sessionNum,
                               std::optional<std::string> clientIp, std::optional<std::string> clientVersion,
                               std::shared_ptr<StringDictionary> eventDetail, std::optional<std::string> playerId,
                               std::optional<std::string> serverVersion)
    : Uuid(std::move(uuid)),
      Timestamp(timestamp),
      App(std::move(app)),
      EventName(std::move(eventName)),
      DeviceId(std::move(deviceId)),
      SessionId(sessionId),
      ActivationNum(activationNum),
      SessionNum(sessionNum),
      ClientIp(std::move(clientIp)),
      ClientVersion(std::move(clientVersion)),
      PlayerId(std::move(playerId)),
      ServerVersion(std::move(serverVersion)),
      EventDetail(std::move(eventDetail)) {}

// EventDetail is compared as a pointer, so two events match only if they share one map or both
// have none.
bool operator==(const TelemetryEvent& a, const TelemetryEvent& b) {
    return a.Uuid == b.Uuid && a.Timestamp == b.Timestamp && a.App == b.App && a.EventName == b.EventName &&
           a.DeviceId == b.DeviceId && a.SessionId == b.SessionId && a.ActivationNum == b.ActivationNum &&
           a.SessionNum == b.SessionNum && a.ClientIp == b.ClientIp && a.ClientVersion == b.ClientVersion &&
           a.PlayerId == b.PlayerId && a.ServerVersion == b.ServerVersion && a.EventDetail == b.EventDetail;
}

// AddIdentity mirrors the pointer comparison of EventDetail in operator==.
std::size_t TelemetryEvent::GetHashCode() const {
    return detail::RecordHash("TelemetryEvent")
        .Add(Uuid)
        .Add(Timestamp)
        .Add(App)
        .Add(EventName)
        .Add(DeviceId)
        .Add(SessionId)
        .Add(ActivationNum)
        .Add(SessionNum)
        .Add(ClientIp)
        .Add(ClientVersion)
        .Add(PlayerId)
        .Add(ServerVersion)
        .AddIdentity(EventDetail)
        .Done();
}

std::string TelemetryEvent::ToString() const {
    return detail::RecordText("TelemetryEvent")
        .Field("Uuid", Uuid)
        .Field("Timestamp", Timestamp)
        .Field("App", App)
        .Field("EventName", EventName)
        .Field("DeviceId", DeviceId)
        .Field("SessionId", SessionId)
        .Field("ActivationNum", ActivationNum)
        .Field("SessionNum", SessionNum)
        .Field("ClientIp", ClientIp)
        .Field("ClientVersion", ClientVersion)
        .Field("PlayerId", PlayerId)
        .Field("ServerVersion", ServerVersion)
        .Object("EventDetail", EventDetail)
        .Done();
}

namespace v2 {

// Unlike the first version, the detail objects go through SameObject, so a subclass's own Equals
// counts. They stand last because && stops at the first difference, which spares the virtual calls
// when a simpler field already differs.
bool operator==(const TelemetryEvent& a, const TelemetryEvent& b) {
    return a.Uuid == b.Uuid && a.Timestamp == b.Timestamp && a.DataSource == b.DataSource &&
           a.EventName == b.EventName && a.ClientSessionId == b.ClientSessionId &&
           a.ServerSessionId == b.ServerSessionId && a.PlayerId == b.PlayerId && a.ClientVersion == b.ClientVersion &&
           a.ServerVersion == b.ServerVersion && SameObject(a.EventDetail, b.EventDetail) &&
           SameObject(a.PlayerDetail, b.PlayerDetail);
}

// Two events that differ only in EventDetail or PlayerDetail get the same hash; a hash container
// then tells them apart through operator==.
std::size_t TelemetryEvent::GetHashCode() const {
    // The free-form objects stay out of the hash: their equality may be a subclass's own, which a
    // hash of identity would contradict.
    return detail::RecordHash("TelemetryEvent")
        .Add(Uuid)
        .Add(Timestamp)
        .Add(DataSource)
        .Add(EventName)
        .Add(ClientSessionId)
        .Add(ServerSessionId)
        .Add(PlayerId)
        .Add(ClientVersion)
        .Add(ServerVersion)
        .Done();
}

// The log text does include the two detail objects that the hash omits, so equal hashes do not
// imply equal texts.
std::string TelemetryEvent::ToString() const {
    return detail::RecordText("TelemetryEvent")
        .Field("Uuid", Uuid)
        .Field("Timestamp", Timestamp)
        .Field("DataSource", DataSource)
        .Field("EventName", EventName)
        .Field("ClientSessionId", ClientSessionId)
        .Field("ServerSessionId", ServerSessionId)
        .Field("PlayerId", PlayerId)
        .Field("ClientVersion", ClientVersion)
        .Field("ServerVersion", ServerVersion)
        .Object("EventDetail", EventDetail)
        .Object("PlayerDetail", PlayerDetail)
        .Done();
}

}  // namespace v2
}  // namespace client_telemetry
}  // namespace quarnel::ulmo
