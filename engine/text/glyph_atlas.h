#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/font.h"

namespace engine::text {

// Where a rasterised glyph sits: its page, its texel rect there (rows counted from the page's top)
// and how its bitmap sits against the glyph's origin (`left` to the right of it, `top` above the
// baseline), in pixels. A glyph that draws nothing has no texels.
struct AtlasGlyph {
    std::uint32_t page = 0;
    std::uint16_t x = 0, y = 0;
    std::uint16_t width = 0, height = 0;
    float left = 0;
    float top = 0;

    bool Empty() const { return width == 0 || height == 0; }
};

// The glyph bitmaps text draws from: Alpha8 pages of kPageSize × kPageSize texels in memory, filled
// shelf by shelf, each glyph with one empty texel around it; a page is added when a glyph fits on
// none. A glyph is rasterised once per font, size and synthetic style (emboldened, slanted); after
// kMaxPages pages, or for a glyph larger than a page, the glyph draws nothing (logged once).
// Main thread.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kPadding = 1;
    static constexpr std::size_t kMaxPages = 64;

    // The atlas the labels draw from.
    static GlyphAtlas& Shared();

    // The glyph `glyph` of `font` at `size` pixels, rasterised on first use.
    const AtlasGlyph& Get(const Font& font, float size, std::uint32_t glyph, bool emboldened, bool slanted);

    std::size_t PageCount() const { return pages_.size(); }
    // The page's texels, kPageSize rows of kPageSize, the top row first.
    const std::vector<std::uint8_t>& Page(std::size_t index) const { return pages_.at(index).pixels; }
    // The rows of page `index` written since the last call for that page, as [first, end) counted
    // from the page's top (first == end: none), and forgets them: a graphics device uploads just
    // these. A page's rows count as written from its first glyph on.
    std::pair<int, int> TakeChangedRows(std::size_t index);
    // Changes each time Clear drops the pages (a device then uploads every page anew).
    std::uint64_t Generation() const { return generation_; }
    // How many glyphs were rasterised so far.
    std::size_t RasterisedCount() const { return rasterised_; }
    // Drops every page and glyph.
    void Clear();

private:
    struct Key {
        std::uint64_t face;
        std::uint32_t glyph;
        std::int32_t size;
        std::uint8_t style;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = k.face * 0x9E3779B97F4A7C15ull;
            h ^= (std::uint64_t{k.glyph} << 20) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.size)) << 2) ^ k.style;
            return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull >> 7);
        }
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageData {
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextY = 0;
        int changedFirst = kPageSize, changedEnd = 0;
    };
    AtlasGlyph Rasterise(const Font& font, float size, std::uint32_t glyph, bool emboldened, bool slanted);
    // Finds room for a cell of `w` × `h` texels; false when none is left.
    bool Place(int w, int h, std::uint32_t& page, int& x, int& y);

    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    std::vector<PageData> pages_;
    std::size_t rasterised_ = 0;
    bool warnedFull_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace engine::text
