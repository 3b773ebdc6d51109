/*
 * Checks the path from a glyph request to a drawable rectangle: GlyphAtlas rasterises glyphs into
 * pages, and CharacterQuads turns a shaped layout into one rectangle per raw code point, with
 * texture coordinates in those pages. An atlas keeps state between calls (its bitmaps, a
 * rasterised count, the rows written), so every test builds its own, and the order of Get and
 * TakeChangedRows calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/utf8.h"
#include "engine/text/character_quads.h"
#include "engine/text/detail/font_face.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/tests/support/built_in_fonts.h"

namespace engine::text {
namespace {

using testing::BuiltInFonts;

TextSettings At(const std::shared_ptr<const Font>& font, float size) {
    TextSettings settings;
    settings.font = font;
    settings.size = size;
    return settings;
}

TEST(GlyphAtlasTest, ThousandsOfGlyphsFillNewPagesAndEachIsRasterisedOnce) {
    BuiltInFonts fonts;
    GlyphAtlas atlas;
    const Font& font = *fonts.regular;
    ASSERT_GE(font.Face().face->num_glyphs, 2000);
    // The size is part of what identifies a bitmap: 3 sizes of 2000 glyphs must give 6000
    // rasterisations. The loop starts at 1, which leaves out glyph 0, the missing glyph.
    for (const float size : {12.0f, 24.0f, 40.0f}) {
        for (std::uint32_t glyph = 1; glyph <= 2000; ++glyph) atlas.Get(font, size, glyph, false, false);
    }
    EXPECT_GT(atlas.PageCount(), 1u);
    EXPECT_EQ(atlas.RasterisedCount(), 6000u);
    const AtlasGlyph first = atlas.Get(font, 24, 40, false, false);
    for (int again = 0; again < 100; ++again) atlas.Get(font, 24, 40, false, false);
    EXPECT_EQ(atlas.RasterisedCount(), 6000u);
    // Another style of the same glyph is another bitmap.
    const AtlasGlyph thick = atlas.Get(font, 24, 40, true, false);
    EXPECT_EQ(atlas.RasterisedCount(), 6001u);
    EXPECT_GT(thick.width, first.width);

    // Every bitmap keeps an empty texel around it: no texel beside one glyph's cell is another's.
    const AtlasGlyph& g = atlas.Get(font, 40, 100, false, false);
    ASSERT_FALSE(g.Empty());
    const auto& page = atlas.Page(g.page);
    // A page holds one value per texel, row after row.
    const auto at = [&](int x, int y) { return page[static_cast<std::size_t>(y) * GlyphAtlas::kPageSize + x]; };
    // Runs one texel past the cell on both sides, so the corners are checked too. A glyph in row 0
    // has no row above it to read.
    for (int x = g.x - 1; x <= g.x + g.width; ++x) {
        if (g.y > 0) {
            EXPECT_EQ(at(x, g.y - 1), 0);
        }
        EXPECT_EQ(at(x, g.y + g.height), 0);
    }
}

// The rows a device must send: every glyph written since the last call, padding included, spanned
// once; nothing after that until another glyph is written; Clear changes the generation.
TEST(GlyphAtlasTest, ChangedRowsSpanTheGlyphsWrittenSinceTheLastCall) {
    BuiltInFonts fonts;
    GlyphAtlas atlas;
    const Font& font = *fonts.regular;
    const AtlasGlyph a = atlas.Get(font, 24, 40, false, false);
    const AtlasGlyph b = atlas.Get(font, 24, 41, false, false);
    ASSERT_FALSE(a.Empty());
    // The expected range is half-open: from the higher glyph's top less the padding to the lower
    // glyph's bottom plus the padding. Both glyphs are the first in a fresh atlas, so they are
    // looked for on page 0.
    const int top = std::min(a.y, b.y) - GlyphAtlas::kPadding;
    const int end = std::max(a.y + a.height, b.y + b.height) + GlyphAtlas::kPadding;
    EXPECT_EQ(atlas.TakeChangedRows(0), (std::pair{top, end}));
    // Taking the rows resets them. Equal ends mean an empty range whatever their value, so two
    // calls are compared with each other rather than with a fixed pair.
    EXPECT_EQ(atlas.TakeChangedRows(0).first, atlas.TakeChangedRows(0).second) << "nothing written since";
    atlas.Get(font, 24, 40, false, false);
    EXPECT_EQ(atlas.TakeChangedRows(0).first, atlas.TakeChangedRows(0).second) << "a glyph already there writes nothing";
    // A new size forces a new bitmap. Its page comes from the result, as it need not be page 0,
    // and the range must cover this glyph alone, without the rows already taken.
    const AtlasGlyph c = atlas.Get(font, 60, 42, false, false);
    const auto rows = atlas.TakeChangedRows(c.page);
    EXPECT_EQ(rows, (std::pair{c.y - GlyphAtlas::kPadding, c.y + c.height + GlyphAtlas::kPadding}));
    const std::uint64_t generation = atlas.Generation();
    atlas.Clear();
    EXPECT_NE(atlas.Generation(), generation);
}

TEST(CharacterQuadsTest, EveryCodePointOfTheRawTextHasOneQuadInOrder) {
    BuiltInFonts fonts;
    GlyphAtlas atlas;
    const std::string text = "<b><b>5</b> дней</b>\nx";
    const TextLayout layout = Shape(text, At(fonts.regular, 24), 1000);
    const std::vector<CharacterQuad> quads = CharacterQuads(layout, atlas);
    ASSERT_EQ(quads.size(), 22u);
    const std::u32string raw = U"<b><b>5</b> дней</b>\nx";
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Raw indices: the two opening tags take 0 to 5, "5" is 6, its closing tag 7 to 10, the
        // space 11, "дней" 12 to 15, the last tag 16 to 19, the line feed 20 and "x" 21.
        const bool drawn = i == 6 || (i >= 12 && i <= 15) || i == 21;
        EXPECT_EQ(quads[i].drawn, drawn) << i;
        if (!drawn) {
            EXPECT_EQ(quads[i].min, quads[i].max) << i;
        }
    }
    // The tags before "5" sit at its caret; the space sits between "5" and "д".
    EXPECT_EQ(quads[0].min, layout.carets[6]);
    // The bitmap of "5" may reach up to a pixel past the point where the space starts.
    EXPECT_GT(quads[11].min.x, quads[6].max.x - 1);
    EXPECT_LT(quads[11].min.x, quads[12].min.x);
    // The second line is below the first.
    EXPECT_GT(quads[21].min.y, quads[6].max.y);
    // A glyph's quad spans its bitmap's texels on its page.
    const CharacterQuad& five = quads[6];
    // Texture coordinates are fractions of a page, so times kPageSize they are texels. They must
    // equal the quad's size in pixels: the bitmap is drawn one to one, without scaling.
    EXPECT_NEAR((five.uvMax.x - five.uvMin.x) * GlyphAtlas::kPageSize, five.max.x - five.min.x, 1e-3);
    EXPECT_NEAR((five.uvMax.y - five.uvMin.y) * GlyphAtlas::kPageSize, five.max.y - five.min.y, 1e-3);
}

TEST(CharacterQuadsTest, AMissingGlyphDrawsTheFontsBox) {
    BuiltInFonts fonts;
    GlyphAtlas atlas;
    // The four bytes are one valid code point that the font lacks, hence a single quad.
    const TextLayout layout = Shape("\xF4\x8F\xBF\xBD", At(fonts.regular, 24), 1000);
    const std::vector<CharacterQuad> quads = CharacterQuads(layout, atlas);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].drawn);
    EXPECT_GT(quads[0].max.x - quads[0].min.x, 5);
}

}  // namespace
}  // namespace engine::text
