/*
 * Checks a text in one pass without building a decoded copy: the loop takes one code point at a
 * time, refuses at the first bad one and adds its UTF-16 length to a running total. The decoder
 * moves the offset only on success and the loop ends on failure, so each decode starts at a
 * sequence boundary.
 */
#include "shared/modules/social/detail/user_text.h"

#include <cstdint>

namespace tamrows::modules::detail {

namespace {

// The code point starting at `at`, advancing `at` past it; false for a malformed, overlong or
// surrogate sequence.
bool NextCodePoint(std::string_view text, std::size_t& at, char32_t& codePoint) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would pass the ASCII test.
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    at += length;
    return true;
}

}  // namespace

bool IsAcceptableUserText(std::string_view text, std::size_t maxUtf16Units) {
    // An empty text skips the loop and is accepted, even with a limit of 0.
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        if (!NextCodePoint(text, at, codePoint)) return false;
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) return false;
        units += codePoint >= 0x10000 ? 2 : 1;
        if (units > maxUtf16Units) return false;
    }
    return true;
}

}  // namespace tamrows::modules::detail
