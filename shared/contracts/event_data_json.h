#pragma once

#include <string>

#include <boost/json/object.hpp>

#include "shared/contracts/event_data_legacy.h"
#include "shared/contracts/event_data_models.h"

// The JSON wire form of the event records, as the client's telemetry sender writes it: one object
// per record, keyed by the field names exactly as declared; every key whose value is absent is
// left out (not written as null). GUIDs are the lower-case hyphenated 36-character text, optional
// numbers are numbers when present, device ids nested objects, maps objects of strings, and
// free-form objects whatever JSON they write.
namespace quarnel::ulmo {

boost::json::object ToJson(const DeviceId& value);
boost::json::object ToJson(const UlmoAnalyticEventModel& value);
boost::json::object ToJson(const client_telemetry::TelemetryEvent& value);
boost::json::object ToJson(const client_telemetry::v2::TelemetryEvent& value);
boost::json::object ToJson(const client::DeviceId& value);
boost::json::object ToJson(const client::UlmoEventModel& value);

// The compact JSON text of ToJson(value).
std::string ToJsonText(const UlmoAnalyticEventModel& value);
std::string ToJsonText(const client_telemetry::v2::TelemetryEvent& value);

}  // namespace quarnel::ulmo
