#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korv {

// A dotted version number: major.minor with optional build and revision (-1 when absent).
struct DottedVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = -1;
    std::int32_t revision = -1;

    // Reads two to four non-negative decimal numbers separated by "."; nullopt otherwise.
    static std::optional<DottedVersion> TryParse(std::string_view text);

    // Component by component; a missing component is lower than any present one.
    int CompareTo(const DottedVersion& other) const;
    bool operator==(const DottedVersion& other) const = default;

    // "1.2", "1.2.3" or "1.2.3.4": the present components joined with ".".
    std::string ToString() const;
    std::size_t GetHashCode() const;
};

}  // namespace korv
