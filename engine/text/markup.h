#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine::text {

// What the markup makes of one code point of a text: part of a tag (shown as nothing), or text in
// bold, italic and a colour.
struct MarkedCharacter {
    bool tag = false;
    bool bold = false;
    bool italic = false;
    // Inside a colour tag: `color` holds its colour (alpha 255).
    bool colored = false;
    math::Color32 color{};
};

// The rich-text markup: "<b>" … "</b>" bold, "<i>" … "</i>" italic, "<color='#RRGGBB'>" …
// "</color>" a colour (hexadecimal digits of either case). Tags nest and may cross; an end tag
// closes the innermost open tag of its kind, and the innermost open colour wins. A tag that is
// never closed, an end tag with nothing to close and anything else in angle brackets stay text.
class Markup {
public:
    // One entry per code point of `text`, in order.
    static std::vector<MarkedCharacter> Parse(std::span<const char32_t> text);
    // The same, into `out` (its room reused).
    static void Parse(std::span<const char32_t> text, std::vector<MarkedCharacter>& out);
    // `text` (UTF-8) without its tags.
    static std::string Strip(std::string_view text);
};

// The code points of UTF-8 `text`; each byte that starts no valid sequence becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// The same, into `out` (cleared first).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine::text
