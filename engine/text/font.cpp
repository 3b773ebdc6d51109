/*
 * Opens a font from bytes in memory and refuses one that could not draw text. Load fills one
 * FontFace step by step: FreeType opens the bytes, the table directory and a few glyphs are
 * checked, and HarfBuzz is then set up over the same memory. The finished face goes into the Font
 * by shared pointer, and the metric and glyph queries read from it.
 */
#include "engine/text/font.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/text/detail/font_face.h"

#include <freetype/ftfntfmt.h>

namespace engine::text {
namespace detail {

// Releases in the reverse order of creation: the FreeType face belongs to its library, and both
// sides read `bytes`, which is destroyed only after this body. The null checks matter when Load
// throws with the face half filled.
FontFace::~FontFace() {
    if (hbFont != nullptr) hb_font_destroy(hbFont);
    if (hbFace != nullptr) hb_face_destroy(hbFace);
    if (blob != nullptr) hb_blob_destroy(blob);
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
}

}  // namespace detail

namespace {

// Exactly 64 MiB still passes. The limit also keeps the size within the narrower integer types
// that FreeType and HarfBuzz take.
constexpr std::size_t kMaxBytes = 64u << 20;

// Atomic because faces may be opened on several threads; counting from 1 leaves 0 for a face that
// has not finished loading.
std::atomic<std::uint64_t> nextFaceId{1};

// The caller makes sure the bytes exist and `count` is at most 4. Bytes 01 02 give 258.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Why the table directory of the sfnt font at `start` does not fit the bytes, or empty. FreeType
// reads most tables only when a glyph needs them, so a cut-off file would open and draw nothing.
std::string TableDirectoryProblem(std::string_view bytes, std::size_t start) {
    if (start > bytes.size() || bytes.size() - start < 12) return "the file is cut off in its table directory";
    const std::uint32_t tables = BigEndian(bytes, start + 4, 2);
    // The header is 12 bytes and each table record 16, so 10 tables need 172 bytes from `start`.
    if (bytes.size() - start - 12 < std::size_t{16} * tables) return "the file is cut off in its table directory";
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = start + 12 + std::size_t{16} * i;
        const std::uint64_t offset = BigEndian(bytes, record + 8, 4), length = BigEndian(bytes, record + 12, 4);
        // The sum is 64-bit, so two large 32-bit values cannot wrap to a small one. Offsets count
        // from the file's beginning, even inside a collection, so `start` is not added.
        if (offset + length > bytes.size()) {
            std::string tag(bytes.substr(record, 4));
            return "the file is cut off: its table \"" + tag + "\" ends at byte " + std::to_string(offset + length) + " of " +
                   std::to_string(bytes.size());
        }
    }
    return {};
}

}  // namespace

Font Font::Load(std::string_view bytes, std::string name) {
    const auto fail = [&](const std::string& why) {
        return FontError(name.empty() ? "font: " + why : "font \"" + name + "\": " + why);
    };
    if (bytes.size() > kMaxBytes) throw fail("the file passes 64 MiB");
    auto face = std::make_shared<detail::FontFace>();
    // The face keeps its own copy because FreeType and HarfBuzz go on reading this memory after
    // Load returns; `bytes` must not change from here on.
    face->bytes.assign(bytes.data(), bytes.size());
    if (FT_Init_FreeType(&face->library) != 0) throw fail("FreeType did not start");
    const auto* data = reinterpret_cast<const FT_Byte*>(face->bytes.data());
    if (FT_New_Memory_Face(face->library, data, static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
        face->face = nullptr;
        throw fail("not a font");
    }
    FT_Face ft = face->face;
    const char* format = FT_Get_Font_Format(ft);
    const bool outlines = format != nullptr && (std::strcmp(format, "TrueType") == 0 || std::strcmp(format, "CFF") == 0);
    if (!outlines || !FT_IS_SCALABLE(ft)) throw fail("not a TrueType or OpenType font");
    if (ft->num_glyphs <= 0) throw fail("the font has no glyphs");
    if (ft->units_per_EM == 0) throw fail("the font has no em size");
    // Every table lies inside the file (for a collection, the face read), and the glyphs text
    // needs first load.
    const std::size_t start = bytes.size() >= 16 && bytes.substr(0, 4) == "ttcf" ? BigEndian(bytes, 12, 4) : 0;
    if (const std::string problem = TableDirectoryProblem(bytes, start); !problem.empty()) throw fail(problem);
    for (const char32_t codePoint : {U' ', U'A', U'0'}) {
        // A character the font lacks gives glyph 0, so what is tested then is the missing-glyph
        // shape; lacking one of these characters does not refuse the font.
        const FT_UInt glyph = FT_Get_Char_Index(ft, codePoint);
        if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
            throw fail(std::string("the glyph of ") + code + " does not load");
        }
    }
    face->unitsPerEm = ft->units_per_EM;
    const float em = static_cast<float>(ft->units_per_EM);
    const float height = static_cast<float>(ft->height) / em;
    const float ascender = static_cast<float>(ft->ascender) / em;
    // With 2048 units per em, a height of 2400 gives about 1.17. A height outside the range leaves
    // both defaults (1.2 and 0.9), and an ascender outside the line becomes 0.8 of the height.
    if (height > 0.25f && height <= 8) {
        face->lineHeight = height;
        face->ascent = ascender >= 0 && ascender <= height ? ascender : 0.8f * height;
    }

    // No destroy callback is given, so the blob borrows the face's bytes and does not free them.
    face->blob = hb_blob_create(face->bytes.data(), static_cast<unsigned>(face->bytes.size()), HB_MEMORY_MODE_READONLY,
                                nullptr, nullptr);
    face->hbFace = hb_face_create(face->blob, 0);
    face->hbFont = hb_font_create(face->hbFace);
    face->id = nextFaceId.fetch_add(1);

    Font font;
    font.family_ = ft->family_name != nullptr ? ft->family_name : "";
    font.bold_ = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    font.italic_ = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Without a given name the PostScript name is used, then the family name, which may itself be
    // empty.
    if (name.empty()) {
        const char* postscript = FT_Get_Postscript_Name(ft);
        name = postscript != nullptr ? postscript : font.family_;
    }
    font.name_ = std::move(name);
    font.face_ = std::move(face);
    return font;
}

float Font::lineHeight() const { return face_->lineHeight; }

float Font::ascent() const { return face_->ascent; }

// FreeType returns index 0 for a character the font does not map.
bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face_->face, codePoint) != 0; }

}  // namespace engine::text
