/*
 * Turns a text layout into one quad per code point: each starts as an empty box at its caret, then
 * the first glyph with pixels fills it from the atlas.
 */
#include "engine/text/character_quads.h"

namespace engine::text {

std::vector<CharacterQuad> CharacterQuads(const TextLayout& layout, GlyphAtlas& atlas) {
    std::vector<CharacterQuad> quads(layout.CharacterCount());
    for (std::size_t i = 0; i < quads.size(); ++i) quads[i].min = quads[i].max = layout.carets[i];
    constexpr float kTexel = 1.0f / GlyphAtlas::kPageSize;
    for (const ShapedGlyph& glyph : layout.glyphs) {
        if (glyph.source >= quads.size()) continue;
        CharacterQuad& quad = quads[glyph.source];
        if (quad.drawn) continue;
        const AtlasGlyph& placed = atlas.Get(*layout.fonts[glyph.font], layout.size, glyph.glyph, glyph.emboldened, glyph.slanted);
        quad.color = glyph.color;
        // The colour is kept, but `drawn` stays false, so a later glyph of the same code point can
        // still fill the quad.
        if (placed.Empty()) continue;
        quad.drawn = true;
        quad.min = {glyph.position.x + placed.left, glyph.position.y - placed.top};
        quad.max = {quad.min.x + placed.width, quad.min.y + placed.height};
        quad.page = placed.page;
        // Atlas rows count downwards and v upwards, so the glyph's bottom edge gives the smaller
        // v.
        quad.uvMin = {placed.x * kTexel, 1 - (placed.y + placed.height) * kTexel};
        quad.uvMax = {(placed.x + placed.width) * kTexel, 1 - placed.y * kTexel};
    }
    return quads;
}

}  // namespace engine::text
