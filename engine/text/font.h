#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::text {

namespace detail {
struct FontFace;
}

// Bytes that are not a font the engine draws with; the message names the font asset.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scalable font read from TrueType (or OpenType) bytes: its face, its name and the facts of
// its style. Copies share the face, which is immutable once read, so a font may be read on a
// worker thread and then used on the main thread. Shaping and rasterising read it on the main
// thread only.
class Font {
public:
    // Reads `bytes` (kept by the font) as the font asset `name`. Throws FontError naming `name`
    // when the bytes are no scalable font, have no glyphs or no em size, or pass 64 MiB. An empty
    // `name` takes the font's own PostScript name (or its family).
    static Font Load(std::string_view bytes, std::string name);

    // The asset name (its file name without folder and extension: "DejaVuSans-Bold").
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The family the file names ("DejaVu Sans").
    const std::string& family() const { return family_; }
    // Whether the file says its face is bold, or italic.
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    // The name of the family's bold font, authored beside the font; empty: none (bold text is then
    // emboldened).
    const std::string& boldFace() const { return boldFace_; }
    void SetBoldFace(std::string name) { boldFace_ = std::move(name); }

    // The distance from one baseline to the next at 1 px, from the font's ascender, descender and
    // line gap (a font without sane ones: 1.2); and the ascender's share of it.
    float lineHeight() const;
    float ascent() const;
    // Whether the font maps the code point to a glyph.
    bool HasGlyph(char32_t codePoint) const;
    // The face, shared by the copies; for the shaper and the atlas.
    const detail::FontFace& Face() const { return *face_; }

private:
    Font() = default;
    std::shared_ptr<const detail::FontFace> face_;
    std::string name_;
    std::string family_;
    std::string boldFace_;
    bool bold_ = false;
    bool italic_ = false;
};

}  // namespace engine::text
