/*
 * Reports the start and end of offers as telemetry events. Both senders first drop an offer that
 * the telemetry config does not watch, then build an event holding the two clock readings, add
 * their own fields, and pass it on for the optional record fields and the actual send. The device
 * time is rendered as local wall-clock text with its UTC offset, which an environment hook can
 * supply instead of the system.
 */
#include "client/kernel/client_telemetry.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include <ctime>
#include <cstdlib>

#include "client/kernel/detail/client_telemetry_state.h"
#include "shared/configs/catalog/core/request_settings.h"

// The offer events of the offers the telemetry config watches.
namespace tamrows::client {
namespace {

using namespace detail::telemetry;

// The offset in force at the given moment, not today's, so daylight saving follows the date.
// Positive means east of UTC.
std::chrono::seconds SystemLocalOffset(TimePoint at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

// Adds the record's "state" and "endTime" when there is a record, and sends.
void SendWithRecord(TelemetryEvent event, const std::optional<OfferRecordFacts>& info) {
    if (info) {
        // A state without a described enumerator is sent as an empty string.
        event.P("state", std::string(boost::describe::enum_to_string(info->state, "")))
            .P("endTime", info->ends.ToString());
    }
    event.Send();
}

bool IsWatched(const configs::OfferBase& offer) { return configs::TelemetryConfig::Instance().IsWatchedOffer(&offer); }

// A shared-builder offer event with the device's and the game's time.
TelemetryEvent BeginOfferEvent(std::string name) {
    return Telemetry::EventBuilder(std::move(name))
        .P("deviceTime", ClientTelemetry::DeviceTimeText(UtcNow()))
        .P("time", korv::Timestamp::Now().ToString());
}

}  // namespace

// With an offset of +2 h, 23:30:15 UTC on 2024-03-05 becomes "2024-03-06T01:30:15Z+02": the offset
// is added first, so the date can roll over too.
std::string ClientTelemetry::DeviceTimeText(TimePoint at) {
    // An unset hook falls back to the system's time zone.
    const auto offsetOf = ReadEnv(&ClientTelemetry::Environment::localOffset);
    const std::chrono::seconds offset = offsetOf ? offsetOf(at) : SystemLocalOffset(at);
    const auto local = std::chrono::floor<std::chrono::seconds>(at) + offset;
    // Floor, not truncation, keeps the time of day non-negative before 1970: one second before the
    // epoch is 23:59:59 of the previous day.
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{local - day};
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(offset).count();
    // The sign is taken from the whole offset because the hours are truncated toward zero: at -30
    // minutes they are 0 and carry no sign.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z{}{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), offset < std::chrono::seconds::zero() ? '-' : '+',
                       std::abs(hours));
}

// The requested end time is sent even without a record; the record's own end goes out separately
// as "endTime".
void ClientTelemetry::SendStartOffer(const configs::OfferBase& offer, const std::optional<OfferRecordFacts>& info,
                                     korv::Timestamp requestedEndTime) {
    if (!IsWatched(offer)) return;
    const auto event = BeginOfferEvent("offerStart")
                           .P("requestedEndTime", requestedEndTime.ToString())
                           .P("offer", offer.name());
    SendWithRecord(event, info);
}

void ClientTelemetry::SendEndOffer(const configs::OfferBase& offer, const std::optional<OfferRecordFacts>& info,
                                   configs::LastChanceMode lastChance) {
    // Checked before the event is built, so an unwatched offer costs no clock reads or formatting.
    if (!IsWatched(offer)) return;
    const auto event = BeginOfferEvent("offerEnd")
                           .P("offer", offer.name())
                           .P("lastChance", std::string(boost::describe::enum_to_string(lastChance, "")));
    SendWithRecord(event, info);
}

}  // namespace tamrows::client
