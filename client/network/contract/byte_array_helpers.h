#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quarnel::zeph {

// Byte-array equality for change detection of profile modules.
struct ByteArrayHelpers {
    // True when both are the same array or both none; false when exactly one is none or the lengths
    // differ; otherwise true exactly when every byte is equal.
    static bool BytesEquals(const std::optional<std::vector<std::uint8_t>>& left,
                            const std::optional<std::vector<std::uint8_t>>& right);
};

}  // namespace quarnel::zeph
