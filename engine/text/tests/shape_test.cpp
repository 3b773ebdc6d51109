/*
 * Checks Shape, which turns UTF-8 text and TextSettings into placed glyphs, lines and preferred
 * sizes, and Markup, which decides which tags count. Widths are compared with FreeType's own
 * advances or with a second Shape call, so few pixel values are written down. Indices into a
 * layout count code points of the raw text, tags included, which is why LineText cuts the UTF-32
 * form of the input. BuiltInFonts comes first in the tests that shape text, because Shape needs a
 * font and looks up the bold face by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/text/markup.h"
#include "engine/text/tests/support/built_in_fonts.h"
#include "engine/text/text_layout.h"

namespace engine::text {
namespace {

using testing::BuiltInFonts;
using testing::FontBytes;

// The sum of the unhinted advance widths of `text`'s characters at `size` px, read by FreeType
// alone (no shaping, no kerning).
double FreeTypeWidth(const std::string& fontName, const std::u32string& text, double size) {
    // FreeType reads a memory face from the caller's buffer without copying it, so the bytes must
    // live until FT_Done_Face.
    const std::string bytes = FontBytes(fontName);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    // The size is in 1/64 points, and at 72 dpi a point is a pixel: 24 px is passed as 1536.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72);
    double width = 0;
    for (const char32_t c : text) {
        EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING), 0);
        // The linear advance is 16.16 fixed point and is not rounded to whole pixels, so dividing
        // by 65536 gives fractional pixels that add up without drift.
        width += static_cast<double>(face->glyph->linearHoriAdvance) / 65536;
    }
    // The face goes before the library, which destroys any face it still owns; the other order
    // would release the face twice.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return width;
}

// Other settings keep their defaults, and tests lean on that: markup is read here unless a test
// turns `richText` off.
TextSettings At(const std::shared_ptr<const Font>& font, float size) {
    TextSettings settings;
    settings.font = font;
    settings.size = size;
    return settings;
}

// The shown text of a layout's line, from the raw text's code points.
std::u32string LineText(const TextLayout& layout, const std::u32string& raw, std::size_t line) {
    const TextLine& l = layout.lines.at(line);
    // The end is exclusive. Spaces and the line feed that end a line belong to it, so the lines
    // joined together give the raw text back.
    return raw.substr(l.firstCharacter, l.endCharacter - l.firstCharacter);
}

TEST(ShapeTest, ALineIsAsWideAsItsAdvancesAndAKernedPairIsNarrower) {
    BuiltInFonts fonts;
    const struct {
        std::string utf8;
        std::u32string text;
    } cases[] = {{"5 дней", U"5 дней"}, {"Minimum height", U"Minimum height"}};
    for (const auto& c : cases) {
        // The box is far wider than the text, so wrapping cannot split the line.
        const TextLayout layout = Shape(c.utf8, At(fonts.regular, 24), 10000);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.lines[0].width, FreeTypeWidth("DejaVuSans", c.text, 24), 0.5) << c.utf8;
        EXPECT_FLOAT_EQ(layout.preferredWidth, layout.lines[0].width) << c.utf8;
    }
    const TextLayout av = Shape("AV", At(fonts.regular, 24), 10000);
    // "AV" must be narrower by more than the 0.5 px tolerance used above; otherwise a shaper
    // without kerning could pass.
    EXPECT_LT(av.preferredWidth, FreeTypeWidth("DejaVuSans", U"AV", 24) - 0.5);
}

TEST(ShapeTest, MarkupSetsTheFaceAndColourOfItsSpansOnly) {
    BuiltInFonts fonts;
    // The highlighted plural of "5 days": every shown character bold, the tags shown as nothing.
    const TextLayout nested = Shape("<b><b>5</b> дней</b>", At(fonts.regular, 24), 10000);
    // The raw text has 20 code points, 14 of them in tags. The 6 shown ones, the space among them,
    // each get a glyph, and the "5" comes from raw index 6.
    EXPECT_EQ(nested.CharacterCount(), 20u);
    ASSERT_EQ(nested.glyphs.size(), 6u);
    for (const ShapedGlyph& g : nested.glyphs) {
        // A glyph refers to its font by index into the layout's own list; comparing the pointers
        // shows that the bold font is the registry's one.
        EXPECT_EQ(nested.fonts[g.font], fonts.bold);
        EXPECT_FALSE(g.emboldened);
    }
    EXPECT_EQ(nested.glyphs[0].source, 6u);
    EXPECT_NEAR(nested.preferredWidth, FreeTypeWidth("DejaVuSans-Bold", U"5 дней", 24), 0.5);

    TextSettings plain = At(fonts.regular, 24);
    plain.richText = false;
    const TextLayout shownTags = Shape("<b><b>5</b> дней</b>", plain, 10000);
    // With `richText` off the tags are ordinary characters, so all 20 code points get a glyph in
    // the regular face.
    EXPECT_EQ(shownTags.glyphs.size(), 20u);
    for (const ShapedGlyph& g : shownTags.glyphs) EXPECT_EQ(shownTags.fonts[g.font], fonts.regular);

    TextSettings white = At(fonts.regular, 24);
    // The tag sets red, green and blue, while the alpha stays that of the settings: 0.5 × 255 is
    // 127.5, stored as 128. So FF8000 becomes 255, 128, 0 with alpha 128.
    white.color = {1, 1, 1, 0.5f};
    const TextLayout colored = Shape("a<color='#FF8000'>bc</color>d", white, 10000);
    ASSERT_EQ(colored.glyphs.size(), 4u);
    const math::Color32 base{255, 255, 255, 128}, orange{255, 128, 0, 128};
    EXPECT_EQ(colored.glyphs[0].color, base);
    EXPECT_EQ(colored.glyphs[1].color, orange);
    EXPECT_EQ(colored.glyphs[2].color, orange);
    EXPECT_EQ(colored.glyphs[3].color, base);
}

TEST(ShapeTest, MarkupOutsideTheTagsStaysText) {
    // A tag counts only with its partner; a lone one is shown as text. Pairs may cross, as in the
    // fourth case. A colour needs quotes and six hex digits, in either case, and unknown tags stay
    // visible.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"<b>5</b> дней", "5 дней"},
        {"<b>unclosed", "<b>unclosed"},
        {"closed only</b>", "closed only</b>"},
        {"<i>a<b>b</i>c</b>", "abc"},
        {"<b><i>x</i>", "<b>x"},
        {"<color='#12AB9f'>x</color>", "x"},
        {"<color='#12AB9'>x</color>", "<color='#12AB9'>x</color>"},
        {"<color=#123456>x</color>", "<color=#123456>x</color>"},
        {"<u>x</u> <size=3>y</size>", "<u>x</u> <size=3>y</size>"},
        {"<<b>x</b>>", "<x>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Markup::Strip(c.text), c.shown) << c.text;

    const std::vector<char32_t> crossing = DecodeUtf8("<i>a<b>b</i>c</b>");
    // There is one mark per raw code point, tags included: the opening italic tag takes 0 to 2, so
    // "a" is 3, "b" is 7 and "c", after the closing italic tag, is 12.
    const std::vector<MarkedCharacter> marks = Markup::Parse(crossing);
    EXPECT_TRUE(marks[3].italic && !marks[3].bold);    // a
    EXPECT_TRUE(marks[7].italic && marks[7].bold);     // b
    EXPECT_TRUE(!marks[12].italic && marks[12].bold);  // c
}

TEST(ShapeTest, BoldTakesTheBoldFaceOrEmboldensAndItalicSlants) {
    BuiltInFonts fonts;
    TextSettings bold = At(fonts.regular, 24);
    bold.style = FontStyle::Bold;
    const TextLayout withFace = Shape("Hamburg", bold, 10000);
    for (const ShapedGlyph& g : withFace.glyphs) EXPECT_EQ(withFace.fonts[g.font], fonts.bold);

    // The same regular font without a bold face: its glyphs are drawn thicker and advance further.
    auto orphan = std::make_shared<Font>(*fonts.regular);
    // Changes a copy, so the registry's regular font keeps its bold face for the other checks.
    orphan->SetBoldFace("");
    TextSettings emboldened = At(orphan, 24);
    emboldened.style = FontStyle::Bold;
    const TextLayout thick = Shape("Hamburg", emboldened, 10000);
    const TextLayout regular = Shape("Hamburg", At(orphan, 24), 10000);
    for (const ShapedGlyph& g : thick.glyphs) EXPECT_TRUE(g.emboldened && !g.slanted);
    // Emboldening widens the advance by size / 24 per glyph: at 24 px that is 1 px, so the 7
    // letters of "Hamburg" add 7 px.
    EXPECT_NEAR(thick.preferredWidth, regular.preferredWidth + 7 * 24.0f / 24, 0.01);

    // Italic slants whichever face is in use, so the second letter is slanted in the bold font,
    // not in the regular one.
    const TextLayout slanted = Shape("<i>x</i><b><i>y</i></b>", At(fonts.regular, 24), 10000);
    ASSERT_EQ(slanted.glyphs.size(), 2u);
    EXPECT_TRUE(slanted.glyphs[0].slanted && slanted.fonts[slanted.glyphs[0].font] == fonts.regular);
    EXPECT_TRUE(slanted.glyphs[1].slanted && slanted.fonts[slanted.glyphs[1].font] == fonts.bold);
}

TEST(ShapeTest, LinesBreakAtSpacesAndLineFeedsButNotBesideJoiners) {
    BuiltInFonts fonts;
    const TextSettings settings = At(fonts.regular, 20);
    // Box widths below are multiples of this measured word, so the cases do not depend on the
    // font's exact metrics.
    const float word = Shape("wordy", settings, 10000).preferredWidth;
    const struct {
        const char* name;
        std::u32string text;
        bool wrap;
        // The box width in words.
        float words;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"space", U"wordy wordy wordy", true, 1.5f, {U"wordy ", U"wordy ", U"wordy"}},
        {"two spaces", U"wordy  wordy", true, 1.5f, {U"wordy  ", U"wordy"}},
        {"no wrap", U"wordy wordy wordy", false, 1.5f, {U"wordy wordy wordy"}},
        {"line feed", U"ab\ncd\n", true, 1.5f, {U"ab\n", U"cd\n", U""}},
        {"spaces at the end", U"wordy wordy wordy", true, 2.5f, {U"wordy wordy ", U"wordy"}},
        {"no-break space", U"wordy wordy\u00A0wordy", true, 2.5f, {U"wordy ", U"wordy\u00A0wordy"}},
        {"word joiner", U"wordy wordy\u2060wordy", true, 2.5f, {U"wordy ", U"wordy\u2060wordy"}},
        {"fits", U"ab cd", true, 1.5f, {U"ab cd"}},
    };
    for (const auto& c : cases) {
        TextSettings s = settings;
        s.wrap = c.wrap;
        std::string utf8;
        // Shape takes UTF-8, but the expected lines are cut by code point, so the case is kept as
        // UTF-32 and encoded here. The no-break space and the joiner take more than one byte.
        for (const char32_t cp : c.text) core::AppendUtf8(utf8, cp);
        // The extra pixel keeps rounding from deciding a break. With 2.5 words of room "wordy
        // wordy" fits and a third word does not, so the break falls after the second space. If a
        // no-break space or joiner ties the last two words, it falls after the first.
        const float width = word * c.words + 1;
        const TextLayout layout = Shape(utf8, s, width);
        std::vector<std::u32string> lines;
        for (std::size_t l = 0; l < layout.lines.size(); ++l) lines.push_back(LineText(layout, c.text, l));
        EXPECT_EQ(lines, c.lines) << c.name;
        // Without wrapping a line may be wider than the box, so only cases with several lines are
        // held to the width.
        if (c.wrap && c.lines.size() > 1) {
            for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width + 0.01f) << c.name;
        }
    }
    // A word wider than the box breaks after the last character that fits.
    const std::u32string longWord = U"wordywordy";
    const TextLayout broken = Shape("wordywordy", settings, word * 1.5f);
    ASSERT_EQ(broken.lines.size(), 2u);
    const std::u32string first = LineText(broken, longWord, 0);
    // A break inside a word must neither drop nor repeat a character.
    EXPECT_EQ(first + LineText(broken, longWord, 1), longWord);
    EXPECT_LE(broken.lines[0].width, word * 1.5f);
    std::string longer;
    // Shapes the first line again with one more character. It has to be too wide, which proves
    // that the break came as late as possible, not merely somewhere that fits.
    for (const char32_t cp : longWord.substr(0, first.size() + 1)) core::AppendUtf8(longer, cp);
    EXPECT_GT(Shape(longer, settings, 10000).preferredWidth, word * 1.5f);
}

TEST(ShapeTest, LineHeightFollowsTheFontAndTheSpacing) {
    BuiltInFonts fonts;
    TextSettings settings = At(fonts.regular, 20);
    const TextLayout normal = Shape("a\nb\nc", settings, 1000);
    settings.lineSpacing = 0.8f;
    const TextLayout tight = Shape("a\nb\nc", settings, 1000);
    ASSERT_EQ(normal.lines.size(), 3u);
    ASSERT_EQ(tight.lines.size(), 3u);
    // At 20 px the ratio of about 1.164 gives lines of 23.28 px, and a spacing of 0.8 gives 18.63
    // px. The spacing scales the tops, the baseline's offset within the line and the total alike.
    EXPECT_NEAR(normal.lines[0].height, 20 * fonts.regular->lineHeight(), 1e-4);
    for (std::size_t l = 0; l < 3; ++l) {
        EXPECT_NEAR(tight.lines[l].height, 0.8f * normal.lines[l].height, 1e-4);
        EXPECT_NEAR(tight.lines[l].top, 0.8f * normal.lines[l].top, 1e-3);
        EXPECT_NEAR(tight.lines[l].baseline - tight.lines[l].top, 0.8f * (normal.lines[l].baseline - normal.lines[l].top), 1e-3);
    }
    EXPECT_NEAR(tight.preferredHeight, 0.8f * normal.preferredHeight, 1e-3);
    EXPECT_NEAR(normal.preferredHeight, 3 * normal.lines[0].height, 1e-3);
}

TEST(ShapeTest, TheAlignmentPlacesEachLineInTheBox) {
    BuiltInFonts fonts;
    for (int a = 0; a < 9; ++a) {
        TextSettings settings = At(fonts.regular, 20);
        // The cast relies on the order of the enumerators: three columns per row, rows from top to
        // bottom.
        settings.alignment = static_cast<TextAlignment>(a);
        const TextLayout layout = Shape("wide line\nab", settings, 400);
        ASSERT_EQ(layout.lines.size(), 2u);
        const float share = static_cast<float>(a % 3) / 2;
        for (const TextLine& line : layout.lines) EXPECT_NEAR(line.x, (400 - line.width) * share, 1e-3) << a;
        EXPECT_NEAR(layout.glyphs[0].position.x, layout.lines[0].x, 1e-3) << a;
        // The integer division a / 3 gives the row, halved in the same way; alignment 5 is column
        // 2 and row 1, so 1 across and 0.5 down.
        EXPECT_FLOAT_EQ(VerticalShare(settings.alignment), static_cast<float>(a / 3) / 2);
    }
}

TEST(ShapeTest, BadInputShowsReplacementsMissingBoxesAndClampedSizes) {
    BuiltInFonts fonts;
    // Invalid UTF-8 shows U+FFFD, one per bad byte.
    const TextLayout invalid = Shape("a\xFF\xC0z", At(fonts.regular, 20), 1000);
    ASSERT_EQ(invalid.CharacterCount(), 4u);
    // This is U+FFFD in valid UTF-8; its glyph is the one that each of the two bad bytes must
    // show.
    const TextLayout replacement = Shape("\xEF\xBF\xBD", At(fonts.regular, 20), 1000);
    ASSERT_EQ(invalid.glyphs.size(), 4u);
    EXPECT_EQ(invalid.glyphs[1].glyph, replacement.glyphs[0].glyph);
    EXPECT_EQ(invalid.glyphs[2].glyph, replacement.glyphs[0].glyph);
    // A character the font lacks is its missing glyph (glyph 0), which takes room.
    const TextLayout missing = Shape("\xF4\x8F\xBF\xBD", At(fonts.regular, 20), 1000);
    ASSERT_EQ(missing.glyphs.size(), 1u);
    EXPECT_EQ(missing.glyphs[0].glyph, 0u);
    EXPECT_GT(missing.glyphs[0].advance, 0);

    std::vector<std::string> warnings;
    const core::Subscription listening = core::Log::Listen([&](core::LogType type, const std::string& text, const std::string&) {
        if (type == core::LogType::Warning) warnings.push_back(text);
    });
    // Zero, negative and NaN sizes become 1 and sizes above 512 become 512, with one warning each.
    // The limit itself passes silently, and so does 0.5: small positive sizes are not raised to 1.
    const struct {
        float size;
        float used;
        bool warned;
    } sizes[] = {{0, 1, true}, {-5, 1, true}, {std::nanf(""), 1, true}, {600, 512, true}, {512, 512, false}, {0.5f, 0.5f, false}};
    for (const auto& c : sizes) {
        // The listener adds to the same list for every case, so it is emptied before each call to
        // count that call's warnings alone.
        warnings.clear();
        const TextLayout layout = Shape("x", At(fonts.regular, c.size), 1000);
        EXPECT_FLOAT_EQ(layout.size, c.used) << c.size;
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.size;
    }
}

}  // namespace
}  // namespace engine::text
