#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/versioning/dotted_version.h"
#include "shared/framework/versioning/version.h"

namespace korv {

// A version whose value is a dotted version number. Ordered by value, component by component.
class SemanticVersion final : public Version<DottedVersion> {
public:
    explicit SemanticVersion(DottedVersion value, std::optional<std::string> prefix = std::nullopt,
                             std::int32_t pipeline = 0, std::optional<std::string> alias = std::nullopt)
        : Version<DottedVersion>(value, std::move(prefix), pipeline, std::move(alias)) {}

    int CompareTo(const Version<DottedVersion>& other) const override { return Value().CompareTo(other.Value()); }
    using Version<DottedVersion>::CompareTo;

    // Parses as Version; the value part must be a dotted version of two to four numbers
    // (FormatException otherwise). A blank text gives nullopt.
    static std::optional<SemanticVersion> FromString(std::string_view text);
};

}  // namespace korv
