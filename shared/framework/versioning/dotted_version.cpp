/*
 * Turns dotted version text into four integers and back, and orders and hashes the result.
 * TryParse cuts the text at each dot and hands every piece to ParseComponent, which refuses
 * negative numbers. That keeps -1 free to mean "absent", and CompareTo, ToString and GetHashCode
 * all rely on that marker.
 */
#include "shared/framework/versioning/dotted_version.h"

#include <array>
#include <charconv>
#include <functional>

#include "shared/framework/versioning/version.h"

namespace korv {
namespace {

// Trims only spaces and tabs, so " 2" is accepted but a trailing line break is not. The plus sign
// is removed by hand because std::from_chars accepts only a minus. Requiring the scan to stop at
// the very end rejects "2x", and a number above the 32-bit range is reported through error.
std::optional<std::int32_t> ParseComponent(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<DottedVersion> DottedVersion::TryParse(std::string_view text) {
    std::array<std::int32_t, 4> components{-1, -1, -1, -1};
    std::size_t count = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        // Checked before parsing, so a fifth component such as the last one in "1.2.3.4.5" ends
        // the parse instead of writing past the array.
        if (count == components.size()) {
            return std::nullopt;
        }
        const auto component = ParseComponent(text.substr(0, dot));
        if (!component) {
            return std::nullopt;
        }
        components[count++] = *component;
        if (dot == std::string_view::npos) {
            break;
        }
        // After a trailing dot, as in "1.2.", the remaining text is empty; the next round passes
        // it to ParseComponent, which fails it.
        text.remove_prefix(dot + 1);
    }
    if (count < 2) {
        return std::nullopt;
    }
    return DottedVersion{components[0], components[1], components[2], components[3]};
}

int DottedVersion::CompareTo(const DottedVersion& other) const {
    const std::array<std::int32_t, 4> mine{major, minor, build, revision};
    const std::array<std::int32_t, 4> theirs{other.major, other.minor, other.build, other.revision};
    for (std::size_t i = 0; i < mine.size(); ++i) {
        // An absent component takes part as -1, so 1.2 sorts before 1.2.0.
        if (mine[i] != theirs[i]) {
            return mine[i] < theirs[i] ? -1 : 1;
        }
    }
    return 0;
}

std::string DottedVersion::ToString() const {
    std::string result = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0) {
        result += "." + std::to_string(build);
        if (revision >= 0) {
            result += "." + std::to_string(revision);
        }
    }
    return result;
}

std::size_t DottedVersion::GetHashCode() const {
    std::size_t seed = 0;
    for (std::int32_t component : {major, minor, build, revision}) {
        detail::HashCombine(seed, std::hash<std::int32_t>{}(component));
    }
    return seed;
}

}  // namespace korv
