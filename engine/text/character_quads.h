#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace engine::text {

// The quad of one code point of the raw text: its box in the layout's space (pixels from the
// top-left corner, y downwards; `min` the top-left corner, `max` the bottom-right), its atlas page
// and texture coordinates there (0 to 1 over the page, v upwards: `uvMin` the bottom-left), and its
// colour. A code point that draws nothing (a tag, a space, a line feed, a character merged into
// another's glyph) has `drawn` false and a box of no size at its caret point.
struct CharacterQuad {
    math::Vector2 min{};
    math::Vector2 max{};
    std::uint32_t page = 0;
    math::Vector2 uvMin{};
    math::Vector2 uvMax{};
    math::Color32 color{};
    bool drawn = false;
};

// Exactly one quad (four vertices) per code point of the layout's raw text, markup included, in
// text order; glyphs are taken from `atlas` (rasterised there on first use). A code point shaped
// into several glyphs draws its first.
std::vector<CharacterQuad> CharacterQuads(const TextLayout& layout, GlyphAtlas& atlas = GlyphAtlas::Shared());

}  // namespace engine::text
