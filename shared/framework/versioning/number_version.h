#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/versioning/version.h"

namespace korv {

// A version whose value is a signed 32-bit number. Ordered by value.
class NumberVersion final : public Version<std::int32_t> {
public:
    explicit NumberVersion(std::int32_t value, std::optional<std::string> prefix = std::nullopt,
                           std::int32_t pipeline = 0, std::optional<std::string> alias = std::nullopt)
        : Version<std::int32_t>(value, std::move(prefix), pipeline, std::move(alias)) {}

    int CompareTo(const Version<std::int32_t>& other) const override {
        return Value() < other.Value() ? -1 : (Value() > other.Value() ? 1 : 0);
    }
    using Version<std::int32_t>::CompareTo;

    // Parses as Version; the value part must be a decimal integer (FormatException otherwise). A
    // blank text gives nullopt.
    static std::optional<NumberVersion> FromString(std::string_view text);
};

}  // namespace korv
