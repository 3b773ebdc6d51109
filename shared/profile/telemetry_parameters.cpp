/*
 * Stores the parameters of one event and renders them as a JSON object or as readable text. Both
 * forms walk values_ in its own order and let std::visit pick the overload for the type a value
 * holds, so a new alternative in TelemetryValue calls for an overload in each visitor.
 */
#include "shared/profile/telemetry_parameters.h"

#include <boost/json/value.hpp>

#include "shared/profile/detail/invariant_number.h"

namespace tamrows {
namespace {

struct ToJson {
    boost::json::value operator()(const std::string& value) const { return boost::json::value(value); }
    boost::json::value operator()(std::int32_t value) const { return boost::json::value(value); }
    boost::json::value operator()(std::int64_t value) const { return boost::json::value(value); }
    boost::json::value operator()(double value) const { return boost::json::value(value); }
    boost::json::value operator()(bool value) const { return boost::json::value(value); }
};

struct ToText {
    std::string operator()(const std::string& value) const { return value; }
    std::string operator()(std::int32_t value) const { return std::to_string(value); }
    std::string operator()(std::int64_t value) const { return std::to_string(value); }
    std::string operator()(double value) const { return detail::InvariantNumberText(value); }
    std::string operator()(bool value) const { return value ? "True" : "False"; }
};

}  // namespace

void TelemetryParameters::Set(std::string name, TelemetryValue value) {
    values_.insert_or_assign(std::move(name), std::move(value));
}

const TelemetryValue* TelemetryParameters::Find(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void TelemetryParameters::WriteJson(boost::json::value& out) const {
    boost::json::object object;
    for (const auto& [name, value] : values_) object[name] = std::visit(ToJson{}, value);
    // The object is built aside and moved in last, so out keeps its old value if a step before
    // throws.
    out = std::move(object);
}

std::string TelemetryParameters::ToString() const {
    std::string text = "{";
    for (const auto& [name, value] : values_) {
        // The opening brace makes the size 1, so a larger size means an entry is already there: a
        // = 1 and b = true give "{a: 1, b: True}".
        if (text.size() > 1) text += ", ";
        text += name + ": " + std::visit(ToText{}, value);
    }
    return text + "}";
}

}  // namespace tamrows
