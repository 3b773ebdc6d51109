#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/versioning/version.h"

namespace korv {

// A version whose value is free text, such as the shared-logic package version "1.45.0-1203".
// Ordered by pipeline.
class StringVersion final : public Version<std::string> {
public:
    // Throws ArgumentException naming "value" when value is empty or white space.
    StringVersion(std::string value, std::optional<std::string> prefix = std::nullopt,
                  std::int32_t pipeline = 0, std::optional<std::string> alias = std::nullopt);

    // Parses "value-pipeline", "prefix-value-pipeline" or "prefix-va-lue-pipeline"; an absent, empty
    // or white-space text gives nullopt. Throws FormatException for a text without "-" or with a
    // pipeline that is not a decimal integer, ArgumentException for a blank value part.
    static std::optional<StringVersion> FromString(std::string_view text);
    static std::optional<StringVersion> FromNullable(const std::optional<std::string>& text);
};

// The text form of a version, or nullopt for an absent one.
std::optional<std::string> ToText(const std::optional<StringVersion>& version);

}  // namespace korv
