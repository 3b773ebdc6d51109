/*
 * Walks UTF-8 text once, sizing each sequence by its lead byte and adding the UTF-16 units it
 * needs.
 */
#include "shared/framework/core/utf16_length.h"

#include <cstdint>

namespace korv {

std::size_t Utf16Length(std::string_view text) noexcept {
    std::size_t length = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t count = 1;
        // 0xC0 and 0xC1 never start valid UTF-8, so they stay at one byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 4;
        }
        bool complete = i + count <= text.size();
        for (std::size_t k = 1; complete && k < count; ++k) complete = (static_cast<std::uint8_t>(text[i + k]) & 0xC0) == 0x80;
        // Advancing by one byte lets the next round examine the bytes that followed a broken lead.
        if (!complete) count = 1;
        length += count == 4 ? 2 : 1;
        i += count;
    }
    return length;
}

}  // namespace korv
