/*
 * Turns glyph outlines into grey bitmaps with FreeType and packs them into fixed-size pages. Get
 * looks a glyph up by its key and on a miss has Rasterise draw it, Place find a cell for it and
 * the pixels copied in. Each copy widens its page's range of changed rows, which TakeChangedRows
 * hands out and resets.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/text/detail/font_face.h"

#include <freetype/ftoutln.h>

namespace engine::text {

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

// Ends the life of every reference Get has returned. The full warning may be logged again, as the
// atlas has room once more.
void GlyphAtlas::Clear() {
    glyphs_.clear();
    pages_.clear();
    rasterised_ = 0;
    warnedFull_ = false;
    ++generation_;
}

std::pair<int, int> GlyphAtlas::TakeChangedRows(std::size_t index) {
    PageData& page = pages_.at(index);
    // With nothing written the marks stand at 1024 and 0, and the minimum turns them into the
    // empty range [0, 0).
    const std::pair<int, int> rows{std::min(page.changedFirst, page.changedEnd), page.changedEnd};
    page.changedFirst = kPageSize;
    page.changedEnd = 0;
    return rows;
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, float size, std::uint32_t glyph, bool emboldened, bool slanted) {
    // Sizes are keyed in 1/64 px, so 16 and 16.001 share one bitmap (both 1024). A glyph that
    // failed is stored as an empty one and not tried again until Clear. Map elements do not move,
    // so a returned reference survives later insertions.
    const Key key{font.Face().id, glyph, static_cast<std::int32_t>(std::lround(size * 64)),
                  static_cast<std::uint8_t>((emboldened ? 1 : 0) | (slanted ? 2 : 0))};
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, Rasterise(font, size, glyph, emboldened, slanted)).first->second;
}

// The caller keeps `w` and `h` within kPageSize: a fresh page takes the cell without a check.
bool GlyphAtlas::Place(int w, int h, std::uint32_t& page, int& x, int& y) {
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        PageData& data = pages_[p];
        // The first shelf as high as the cell (without wasting more than a quarter) with room left.
        for (Shelf& shelf : data.shelves) {
            // A cell 20 texels high accepts shelves of 20 to 27 (20 + 5 + 2).
            if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.x + w <= kPageSize) {
                page = static_cast<std::uint32_t>(p);
                x = shelf.x;
                y = shelf.y;
                shelf.x += w;
                return true;
            }
        }
        if (data.nextY + h <= kPageSize) {
            data.shelves.push_back({data.nextY, h, w});
            page = static_cast<std::uint32_t>(p);
            x = 0;
            y = data.nextY;
            data.nextY += h;
            return true;
        }
    }
    if (pages_.size() >= kMaxPages) return false;
    PageData& fresh = pages_.emplace_back();
    fresh.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    fresh.shelves.push_back({0, h, w});
    fresh.nextY = h;
    page = static_cast<std::uint32_t>(pages_.size() - 1);
    x = 0;
    y = 0;
    return true;
}

AtlasGlyph GlyphAtlas::Rasterise(const Font& font, float size, std::uint32_t glyph, bool emboldened, bool slanted) {
    ++rasterised_;
    AtlasGlyph placed;
    FT_Face face = font.Face().face;
    // At 72 dpi a point is a pixel, so this is the size in 1/64 px. One FreeType face serves all
    // sizes, hence it is set before each load.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) return placed;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return placed;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return placed;
    // The strength is in 1/64 px: at 24 px it is 64, one pixel, which is also what ShapeRun adds
    // to the advance.
    if (emboldened) FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(std::lround(size / 24 * 64)));
    if (slanted) {
        // A shear of about 12 degrees, the usual stand-in for an italic face.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const double w = static_cast<double>(box.xMax - box.xMin) / 64, h = static_cast<double>(box.yMax - box.yMin) / 64;
    if (w <= 0 || h <= 0) return placed;
    // 1024 - 2 - 2 = 1020 leaves room for the padding and for edges that round out to whole
    // pixels. The check on the finished bitmap allows 1022, which with padding fills a page
    // exactly.
    constexpr double kLargest = kPageSize - 2 * kPadding - 2;
    if (w > kLargest || h > kLargest) {
        core::Log::Warning("[Text] glyph " + std::to_string(glyph) + " of font \"" + font.name() + "\" at " +
                           std::to_string(size) + " px is larger than an atlas page; it draws nothing");
        return placed;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return placed;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return placed;
    const int bw = static_cast<int>(bitmap.width), bh = static_cast<int>(bitmap.rows);
    if (bw > kLargest + 2 || bh > kLargest + 2) return placed;
    std::uint32_t page = 0;
    int x = 0, y = 0;
    if (!Place(bw + 2 * kPadding, bh + 2 * kPadding, page, x, y)) {
        if (!warnedFull_) core::Log::Warning("[Text] the glyph atlas is full (" + std::to_string(kMaxPages) + " pages); new glyphs draw nothing");
        warnedFull_ = true;
        return placed;
    }
    // Looked up only after Place, which may add a page and so move the others in memory.
    std::vector<std::uint8_t>& pixels = pages_[page].pixels;
    for (int row = 0; row < bh; ++row) {
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        // A negative pitch means the bottom row comes first in memory, so the rows are read from
        // the far end.
        if (bitmap.pitch < 0) from = bitmap.buffer + static_cast<std::ptrdiff_t>(bh - 1 - row) * -bitmap.pitch;
        std::uint8_t* to = pixels.data() + static_cast<std::size_t>(y + kPadding + row) * kPageSize + x + kPadding;
        std::copy(from, from + bw, to);
    }
    // One range covers all changes: cells on rows 0 to 20 and 500 to 520 give [0, 520), padding
    // included.
    PageData& written = pages_[page];
    written.changedFirst = std::min(written.changedFirst, y);
    written.changedEnd = std::max(written.changedEnd, y + bh + 2 * kPadding);
    placed.page = page;
    placed.x = static_cast<std::uint16_t>(x + kPadding);
    placed.y = static_cast<std::uint16_t>(y + kPadding);
    placed.width = static_cast<std::uint16_t>(bw);
    placed.height = static_cast<std::uint16_t>(bh);
    placed.left = static_cast<float>(slot->bitmap_left);
    placed.top = static_cast<float>(slot->bitmap_top);
    return placed;
}

}  // namespace engine::text
