// Reads arbitrary bytes as a font and lays out a fixed rich text with it (plain, bold, italic,
// wrapped), and lays out the same bytes as rich text in DejaVu Sans; both layouts are turned into
// character quads, which rasterises their glyphs. Each step must give a layout or one FontError;
// nothing may crash, leak or trip a sanitizer, and every layout keeps one quad per code point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/text/character_quads.h"
#include "engine/text/fonts.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"

namespace {

using namespace engine;

struct Fixture {
    std::shared_ptr<const text::Font> dejaVu;
    text::GlyphAtlas atlas;
    core::Subscription quiet = core::Log::Listen([](core::LogType, const std::string&, const std::string&) {});

    Fixture() {
        std::ifstream in(TEXT_FUZZ_FONT_FOLDER "/DejaVuSans.ttf", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        dejaVu = std::make_shared<text::Font>(text::Font::Load(bytes, "DejaVuSans"));
        text::Fonts::SetSource(text::FolderFontSource(TEXT_FUZZ_FONT_FOLDER));
    }
};

Fixture& Get() {
    static Fixture* fixture = new Fixture();
    return *fixture;
}

void LayOut(Fixture& f, std::string_view text, const text::TextSettings& settings, float width) {
    const text::TextLayout layout = text::Shape(text, settings, width);
    if (layout.CharacterCount() != text::DecodeUtf8(text).size()) abort();
    if (text::CharacterQuads(layout, f.atlas).size() != layout.CharacterCount()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = Get();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    f.atlas.Clear();

    try {
        auto font = std::make_shared<text::Font>(text::Font::Load(bytes, "Fonts/Fuzzed.ttf"));
        font->SetBoldFace("");
        text::TextSettings settings;
        settings.font = font;
        settings.size = 24;
        LayOut(f, "<b><b>5</b> дней</b> AV <i>fi</i>\n<color='#FF8000'>x\u00A0y\u2060z</color> \xFF", settings, 120);
        settings.style = text::FontStyle::BoldItalic;
        settings.size = 7;
        LayOut(f, "Wide words wrapped at a narrow width", settings, 30);
    } catch (const text::FontError&) {
    }

    text::TextSettings settings;
    settings.font = f.dejaVu;
    settings.size = size > 0 ? static_cast<float>(data[0] % 64) + 1 : 12;
    settings.alignment = static_cast<text::TextAlignment>(size > 1 ? data[1] % 9 : 0);
    settings.lineSpacing = size > 2 ? static_cast<float>(data[2]) / 64 : 1;
    LayOut(f, bytes, settings, size > 3 ? static_cast<float>(data[3]) * 4 : 200);
    return 0;
}
