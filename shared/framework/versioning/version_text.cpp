/*
 * Splits version labels at their dashes and provides the integer parsing and blank checks that the
 * version types share. SplitVersionText only cuts the text and does not judge the pieces, so an
 * empty value or pipeline passes through to the caller. ParseInt32 and the blank checks share
 * Trim, and so agree on what white space is.
 */
#include <cctype>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "shared/framework/versioning/version.h"

namespace korv::detail {
namespace {

// The cast is required: std::isspace is undefined for negative char values, which bytes above 127
// can be where char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Returns a view into the caller's buffer, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

VersionTextParts SplitVersionText(std::string_view text) {
    std::vector<std::size_t> dashes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-') {
            dashes.push_back(i);
        }
    }
    if (dashes.empty()) {
        throw FormatException(fmt::format("Failed to parse version '{0}' - contain '{1}' parts", text, 1));
    }
    const std::size_t first = dashes.front();
    const std::size_t last = dashes.back();
    VersionTextParts parts;
    parts.pipeline = std::string(text.substr(last + 1));
    // With one dash, first equals last and there is no middle part; the length last - first - 1
    // would wrap around.
    if (dashes.size() == 1) {
        parts.value = std::string(text.substr(0, first));
    } else {
        parts.prefix = std::string(text.substr(0, first));
        // For "a-b-c-17" first is 1 and last is 5, so three characters from index 2 give "b-c".
        parts.value = std::string(text.substr(first + 1, last - first - 1));
    }
    return parts;
}

}  // namespace korv::detail

namespace korv {

std::int32_t ParseInt32(std::string_view text) {
    std::string_view digits = detail::Trim(text);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Comparing end rejects trailing characters, as in "12x", and error also covers overflow, as
    // in "2147483648".
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        throw FormatException(fmt::format("The input string '{0}' was not in a correct format.", text));
    }
    return value;
}

bool IsNullOrWhiteSpace(std::string_view text) { return detail::Trim(text).empty(); }

bool IsAbsentOrWhiteSpace(const std::optional<std::string>& text) {
    return !text.has_value() || IsNullOrWhiteSpace(std::string_view(*text));
}

}  // namespace korv
