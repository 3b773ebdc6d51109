#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "shared/contracts/free_form_object.h"
#include "shared/framework/core/slot_map.h"

namespace tamrows {

// One telemetry parameter value: a text, a 32- or 64-bit integer, a double or a bool (enumerations
// are carried as their number).
using TelemetryValue = std::variant<std::string, std::int32_t, std::int64_t, double, bool>;

// The detail of one telemetry event: parameter name to value, in insertion order (a repeated name
// replaces the value in place). Shared by every copy of its TelemetryEvent; one thread fills it
// before the event is sent and nobody changes it afterwards.
class TelemetryParameters final : public quarnel::FreeFormObject {
public:
    // Adds the parameter or replaces the value of a present one.
    void Set(std::string name, TelemetryValue value);
    // The value of a parameter, or null.
    const TelemetryValue* Find(std::string_view name) const;
    std::size_t Count() const noexcept { return values_.size(); }

    // A JSON object of the parameters in insertion order.
    void WriteJson(boost::json::value& out) const override;
    // "{name: value, name: value}" in insertion order.
    std::string ToString() const override;

private:
    korv::SlotMap<std::string, TelemetryValue> values_;
};

}  // namespace tamrows
