/*
 * Builds text-valued versions and guarantees that each one constructed here has a non-blank value.
 * FromString filters blank input, then lets the base class split the text and call back into the
 * constructor. The blank-value check therefore covers parsed and directly constructed versions
 * alike.
 */
#include "shared/framework/versioning/string_version.h"

namespace korv {

StringVersion::StringVersion(std::string value, std::optional<std::string> prefix, std::int32_t pipeline,
                             std::optional<std::string> alias)
    : Version<std::string>(std::move(value), std::move(prefix), pipeline, std::move(alias)) {
    // Tests Value() rather than the parameter, which has already been moved from.
    if (IsNullOrWhiteSpace(Value())) {
        throw ArgumentException("value", "String version can not be null or empty.");
    }
}

std::optional<StringVersion> StringVersion::FromString(std::string_view text) {
    if (IsNullOrWhiteSpace(text)) {
        return std::nullopt;
    }
    // The base must be named explicitly, since this class's own one-argument FromString hides it.
    // The pipeline is parsed before the constructor runs, so a bad pipeline is reported ahead of a
    // blank value.
    return Version<std::string>::FromString(
        text,
        [](std::string value, std::optional<std::string> prefix, std::int32_t pipeline,
           std::optional<std::string> alias) {
            return std::optional<StringVersion>(
                StringVersion(std::move(value), std::move(prefix), pipeline, std::move(alias)));
        },
        [](const std::string& value) { return value; });
}

std::optional<StringVersion> StringVersion::FromNullable(const std::optional<std::string>& text) {
    if (!text.has_value()) {
        return std::nullopt;
    }
    return FromString(std::string_view(*text));
}

std::optional<std::string> ToText(const std::optional<StringVersion>& version) {
    if (!version.has_value()) {
        return std::nullopt;
    }
    return version->ToString();
}

}  // namespace korv
