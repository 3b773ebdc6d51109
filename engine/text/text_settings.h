#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/color.h"
#include "engine/text/font.h"

namespace engine::text {

// The face a text asks for; markup adds bold or italic to it.
enum class FontStyle : std::uint8_t { Normal, Bold, Italic, BoldItalic };

// Where lines sit in the text's box: three rows (upper, middle, lower) of three columns.
enum class TextAlignment : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// How a text is laid out. `size` is in pixels (clamped to 1 … 512 with a warning); `lineSpacing`
// multiplies the font's line height; `wrap` breaks lines at the box width; `richText` reads the
// markup tags (otherwise they are text); `color` is the colour of text outside colour tags.
struct TextSettings {
    std::shared_ptr<const Font> font;
    FontStyle style = FontStyle::Normal;
    float size = 14;
    float lineSpacing = 1;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    bool richText = true;
    math::Color color{1, 1, 1, 1};

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// The share (0, 0.5 or 1) of the free room to the left of a line, and above the lines.
inline float HorizontalShare(TextAlignment alignment) { return static_cast<float>(static_cast<int>(alignment) % 3) / 2; }
inline float VerticalShare(TextAlignment alignment) { return static_cast<float>(static_cast<int>(alignment) / 3) / 2; }

}  // namespace engine::text
