/*
 * Parses labels whose value part is a number or a dotted version. Both public functions go through
 * ParseVersion, which turns blank text into nullopt and leaves the splitting to
 * Version::FromString. The value is converted before the pipeline, so when both are malformed the
 * exception concerns the value.
 */
#include <fmt/format.h>

#include "shared/framework/versioning/number_version.h"
#include "shared/framework/versioning/semantic_version.h"

namespace korv {
namespace {

template <class V, class ParseValue>
std::optional<V> ParseVersion(std::string_view text, ParseValue&& parseValue) {
    if (IsNullOrWhiteSpace(text)) {
        return std::nullopt;
    }
    using Base = Version<std::decay_t<decltype(parseValue(std::string()))>>;
    return Base::FromString(
        text,
        [](auto value, std::optional<std::string> prefix, std::int32_t pipeline, std::optional<std::string> alias) {
            return std::optional<V>(V(std::move(value), std::move(prefix), pipeline, std::move(alias)));
        },
        parseValue);
}

}  // namespace

std::optional<NumberVersion> NumberVersion::FromString(std::string_view text) {
    return ParseVersion<NumberVersion>(text, [](const std::string& value) { return ParseInt32(value); });
}

std::optional<SemanticVersion> SemanticVersion::FromString(std::string_view text) {
    return ParseVersion<SemanticVersion>(text, [](const std::string& value) {
        const auto parsed = DottedVersion::TryParse(value);
        if (!parsed) {
            // TryParse reports failure as nullopt, while this parser's contract is an exception,
            // so the failure is converted here; "1-8" ends up here because "1" has just one
            // component.
            throw FormatException(fmt::format("The input string '{0}' was not in a correct format.", value));
        }
        return *parsed;
    });
}

}  // namespace korv
