/*
 * Compares two optional byte arrays by content, treating two absent ones as equal but an absent
 * and an empty one as different.
 */
#include "client/network/contract/byte_array_helpers.h"

namespace quarnel::zeph {

bool ByteArrayHelpers::BytesEquals(const std::optional<std::vector<std::uint8_t>>& left,
                                   const std::optional<std::vector<std::uint8_t>>& right) {
    if (&left == &right || (!left && !right)) {
        return true;
    }
    if (!left || !right) {
        return false;
    }
    return *left == *right;
}

}  // namespace quarnel::zeph
