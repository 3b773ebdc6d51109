#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/text/font.h"
#include "engine/text/text_settings.h"

namespace engine::text {

// One glyph placed by the shaper. Positions are pixels from the top-left corner of the text's box,
// x to the right and y downwards; `position` is the glyph's origin on its line's baseline.
struct ShapedGlyph {
    // Index into TextLayout::fonts.
    std::uint16_t font = 0;
    // Drawn thicker (bold without a bold face), or slanted (italic without an italic face).
    bool emboldened = false;
    bool slanted = false;
    std::uint32_t glyph = 0;
    math::Vector2 position{};
    float advance = 0;
    math::Color32 color{};
    // The code point of the raw text (markup included) it draws.
    std::uint32_t source = 0;
};

// One line: the code points of the raw text it holds [firstCharacter, endCharacter), its glyphs
// [firstGlyph, firstGlyph + glyphCount), its box (top, height; its left edge `x` and the width of
// its text without trailing spaces) and its baseline.
struct TextLine {
    std::size_t firstCharacter = 0;
    std::size_t endCharacter = 0;
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
    float top = 0;
    float height = 0;
    float baseline = 0;
    float x = 0;
    float width = 0;
};

// A shaped text: its glyphs in text order, its lines, the caret point of every code point of the
// raw text (where its glyph starts on its baseline; tags and characters that draw nothing sit at
// the point of the next character) and the sizes it asks for: the widest line unwrapped, and the
// height of its lines.
struct TextLayout {
    std::vector<std::shared_ptr<const Font>> fonts;
    // The size in pixels after clamping.
    float size = 0;
    std::vector<ShapedGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<math::Vector2> carets;
    float preferredWidth = 0;
    float preferredHeight = 0;

    // The number of code points of the raw text.
    std::size_t CharacterCount() const { return carets.size(); }
};

// Lays out `text` (UTF-8; invalid bytes show U+FFFD) with `settings` in a box `width` pixels wide
// (not a positive finite number: as wide as the widest line, and no wrapping). Markup (with
// `richText`) sets bold, italic and colour runs; each run is shaped with kerning (ligatures off,
// so each character keeps its glyph); bold takes the font's bold face or is emboldened, italic is
// slanted. Lines break at line feeds and, with `wrap`, after the last space that lets the line fit;
// a word wider than the box breaks between characters, never beside a no-break space or a word
// joiner (U+2060). A line is `size` × the font's line height × `lineSpacing` high. Control
// characters draw nothing and take no room. Without a font every code point sits at (0, 0).
// Main thread.
TextLayout Shape(std::string_view text, const TextSettings& settings, float width);

}  // namespace engine::text
