/*
 * Checks how a Font is decoded from bytes and how the Fonts registry finds one by name.
 * BuiltInFonts installs a source that reads the source tree, while FontBytes hands over the raw
 * bytes that the failure cases cut short. Fonts is reached through static calls, so its state is
 * shared: a test sets the source before its first Find and clears the registry around its own use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_types.h"
#include "engine/core/log.h"
#include "engine/text/fonts.h"
#include "engine/text/tests/support/built_in_fonts.h"

namespace engine::text {
namespace {

using testing::BuiltInFonts;
using testing::FontBytes;

TEST(FontTest, TheBuiltInFontsNameTheirAssetFamilyAndStyle) {
    BuiltInFonts fonts;
    ASSERT_TRUE(fonts.regular && fonts.bold);
    EXPECT_EQ(fonts.regular->name(), "DejaVuSans");
    EXPECT_EQ(fonts.bold->name(), "DejaVuSans-Bold");
    EXPECT_EQ(fonts.regular->family(), "DejaVu Sans");
    EXPECT_FALSE(fonts.regular->bold());
    EXPECT_TRUE(fonts.bold->bold());
    EXPECT_FALSE(fonts.bold->italic());
    // The fallback's bold face is its family's bold font; the bold font has none.
    EXPECT_EQ(fonts.regular->boldFace(), "DejaVuSans-Bold");
    EXPECT_EQ(fonts.bold->boldFace(), "");
    // The line height is a ratio to the font size, not pixels: 2384 / 2048 is about 1.164, so text
    // at 20 px has lines about 23.28 px high.
    EXPECT_NEAR(fonts.regular->lineHeight(), 2384.0 / 2048, 1e-4);
    EXPECT_TRUE(fonts.regular->HasGlyph(U'д'));
}

TEST(FontTest, BytesThatAreNoFontFailNamingTheAsset) {
    const std::string regular = FontBytes("DejaVuSans");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not a font at all"},
        {"truncated", regular.substr(0, 300)},
        {"header only", regular.substr(0, 12)},
        // FreeType opens these (it reads most tables only when a glyph needs them); text drawn
        // with them would be blank.
        {"cut in half", regular.substr(0, regular.size() / 2)},
        {"its last byte gone", regular.substr(0, regular.size() - 1)},
    };
    for (const auto& c : cases) {
        try {
            // Load must throw here; returning at all is the failure. Only FontError is caught
            // below, so another exception type fails the test too.
            Font::Load(c.bytes, "Fonts/Broken");
            ADD_FAILURE() << c.name << " loaded";
        } catch (const FontError& e) {
            EXPECT_NE(std::string(e.what()).find("\"Fonts/Broken\""), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(FontTest, TheFontKindDecodesUnderTheFontsOwnNameAndTheRegistryRemembersFailures) {
    content::ContentTypes types;
    RegisterTextTypes(types);
    const Font decoded = types.DecodeAsset<Font>("font", FontBytes("DejaVuSans-Bold"));
    EXPECT_EQ(decoded.name(), "DejaVuSans-Bold");
    EXPECT_THROW(types.DecodeAsset<Font>("font", "junk"), FontError);

    std::vector<std::string> errors;
    const core::Subscription listening = core::Log::Listen([&](core::LogType type, const std::string& text, const std::string&) {
        if (type == core::LogType::Error) errors.push_back(text);
    });
    int asked = 0;
    Fonts::Clear();
    // The source throws from inside Find, because "junk" is no font. Find has to turn that into a
    // null result and one logged error; the second call is answered from memory, so `asked` stays
    // at 1.
    Fonts::SetSource([&](std::string_view name) {
        ++asked;
        return std::make_shared<Font>(Font::Load("junk", std::string(name)));
    });
    EXPECT_EQ(Fonts::Find("Broken"), nullptr);
    EXPECT_EQ(Fonts::Find("Broken"), nullptr);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Text] font \"Broken\""), std::string::npos) << errors[0];
    Fonts::Clear();
}

}  // namespace
}  // namespace engine::text
