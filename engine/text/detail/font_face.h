#pragma once

#include <cstdint>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace engine::text::detail {

// One font file opened twice: by FreeType (outlines, rasterising) and by HarfBuzz (shaping), over
// the same bytes. Each face has a FreeType library of its own, so faces may be opened on several
// threads at once. `id` tells faces apart for as long as the process runs (the atlas keys on it).
struct FontFace {
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    std::string bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    std::uint64_t id = 0;
    int unitsPerEm = 0;
    // At 1 px: baseline to baseline, and the ascender.
    float lineHeight = 1.2f;
    float ascent = 0.9f;
    // The scale last set on hbFont (26.6 pixels), so a run at the same size sets nothing.
    mutable int hbScale = 0;
};

}  // namespace engine::text::detail
