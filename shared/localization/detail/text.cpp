/*
 * Lower-cases UTF-8 text and searches it for ideographs, one code point at a time. Both scans
 * advance through Decode, which moves the position by at least one byte, so they end on malformed
 * input too. Lower-casing maps each decoded code point and writes it back with AppendUtf8.
 */
#include "shared/localization/detail/text.h"

#include <cstdint>

namespace korv::localization::detail {

namespace {

// Lies above 0x1FFFFF, the most that four bytes can encode here, so no decoded value equals it.
constexpr char32_t Invalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at `pos`, advancing it; a malformed byte decodes as Invalid and
// advances by one byte.
char32_t Decode(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot start a sequence,
    // such as 0x80.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return Invalid;
    }
    // Drops the length bits of the lead. For 0xD0 0x94 the mask is 0x1F, leaving 0x10; the loop
    // shifts it and adds 0x14, giving U+0414.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead alone, so the byte that broke the sequence is decoded next: 0xD0 0x41
            // still yields the letter A.
            ++pos;
            return Invalid;
        }
        value = (value << 6) | (next & 0x3F);
    }
    pos += length;
    return value;
}

char32_t LowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A alternates capital and small letters, with the parity flipped in
        // 0x139-0x148 and 0x179-0x17E; U+0130 and U+0178 map outside the block.
        if (c == 0x130) return U'i';
        if (c == 0x178) return 0xFF;
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x139 is odd inside a flipped range and becomes 0x13A; 0x100 is even outside one and
        // becomes 0x101; 0x101 stays.
        return (c % 2 == 1) == oddCapitals ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x460 && c <= 0x4FF && c % 2 == 0 && !(c >= 0x482 && c <= 0x489) && c != 0x4C0) {
        return c + 1;
    }
    return c;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToLowerInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decode moves pos, so the start is kept to copy a malformed byte as it stood.
        const std::size_t start = pos;
        const char32_t c = Decode(text, pos);
        if (c == Invalid) {
            out.append(text.substr(start, pos - start));
        } else {
            AppendUtf8(out, LowerCodePoint(c));
        }
    }
    return out;
}

bool ContainsCjkUnifiedIdeograph(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = Decode(text, pos);
        if (c >= 0x4E00 && c <= 0x9FFF) {
            return true;
        }
    }
    return false;
}

}  // namespace korv::localization::detail
