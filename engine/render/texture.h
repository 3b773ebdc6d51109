#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/render_error.h"

namespace engine::render {

// How a texture stores a texel: one byte of alpha (Alpha8) or of red (R8), red and green (RG16),
// red, green and blue (RGB24), or all four (RGBA32).
enum class TextureFormat { Alpha8, R8, RG16, RGB24, RGBA32 };

// The bytes one texel takes in `format`.
int BytesPerTexel(TextureFormat format);
// The format's name ("Alpha8", "R8", "RG16", "RGB24", "RGBA32").
const char* FormatName(TextureFormat format);

// What a sampler does past the texture's edge: repeat the texels, keep the edge texel, or read the
// texture's border colour.
enum class TextureWrap { Repeat, Clamp, Border };

namespace detail {
// Keeps a set of the live objects of type T (by address) and gives each object made, copies
// included, a number of its own, so a drawing side holding an address can tell a destroyed object
// from a live one, and a new object at a reused address from the old one. Main thread.
template <class T>
class LiveSet {
public:
    static bool Alive(const T* object) { return object != nullptr && Set().contains(object); }
    std::uint64_t Serial() const { return serial_; }

protected:
    LiveSet() : serial_(++Counter()) { Set().insert(static_cast<const T*>(this)); }
    LiveSet(const LiveSet&) : LiveSet() {}
    // Taking another's contents makes it another object for the drawing side.
    LiveSet& operator=(const LiveSet&) {
        serial_ = ++Counter();
        return *this;
    }
    ~LiveSet() { Set().erase(static_cast<const T*>(this)); }

private:
    static std::unordered_set<const T*>& Set() {
        static std::unordered_set<const T*> set;
        return set;
    }
    static std::uint64_t& Counter() {
        static std::uint64_t counter = 0;
        return counter;
    }
    std::uint64_t serial_;
};
}  // namespace detail

// A texture: a name, a size in texels (1 to kMaxSize a side), a format, whether it has mipmaps, its
// wrapping, and its texels as raw bytes (row by row from the bottom, `BytesPerTexel` each). The
// processor's copy of the texels can be read and written until the texture is made non-readable
// (Apply with makeNonReadable, or loaded from a PNG); after that the drawing side keeps the last
// applied texels and every read or write of the processor's copy throws RenderError. Main thread.
class Texture : public detail::LiveSet<Texture> {
public:
    static constexpr int kMaxSize = 8192;

    // A texture of `width` × `height` texels, every byte 0. Throws RenderError naming it when a side
    // is below 1 or above kMaxSize.
    Texture(std::string name, int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipmaps = false);

    std::string name;
    TextureWrap wrap = TextureWrap::Repeat;
    // What the Border wrap reads outside 0 to 1 (clear black by default).
    math::Color borderColor{0, 0, 0, 0};

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    bool HasMipmaps() const { return mipmaps_; }
    // The mipmap levels: 1 without mipmaps, else down to one texel on the longer side.
    int MipmapCount() const;
    // Whether the processor's copy of the texels can still be read and written.
    bool Readable() const { return readable_; }
    // How many times the texels were applied (the drawing side's version of them).
    std::uint64_t AppliedVersion() const { return applied_; }

    // The raw bytes (width × height × BytesPerTexel, row by row from the bottom). Throws RenderError
    // when the texture is not readable.
    std::span<std::uint8_t> RawData();
    std::span<const std::uint8_t> RawData() const;
    // The texels as colours, row by row from the bottom: missing channels read 0 (alpha 255), an
    // Alpha8 texel reads (255, 255, 255, a). Throws RenderError when not readable.
    std::vector<math::Color32> Colors() const;
    // Sets every texel (width × height colours) from `colors`, keeping the channels the format
    // holds. Throws RenderError when not readable or the count differs.
    void SetColors(std::span<const math::Color32> colors);
    // Hands the texels to the drawing side (regenerating mipmaps with updateMips); with
    // makeNonReadable the processor's copy is freed and the texture is no longer readable. Throws
    // RenderError when it is not readable.
    void Apply(bool updateMips = true, bool makeNonReadable = false);
    // The texels as the drawing side has them: the processor's copy while readable, else the texels
    // last applied (kept for the graphics device, which uploads them when AppliedVersion changes).
    std::span<const std::uint8_t> DrawingTexels() const { return readable_ ? data_ : drawing_; }

    // The texels as a PNG picture: 8 bits a channel, RGBA for RGBA32 and Alpha8 (white with the
    // alpha), RGB for RGB24, grey for R8, grey and alpha for RG16. Throws RenderError when not readable.
    std::string EncodePng() const;
    // A texture decoded from PNG bytes: RGBA32 (every PNG kind is expanded to 8-bit RGBA), no
    // mipmaps, not readable (its texels went to the drawing side). Throws RenderError naming
    // `name` for bytes that are not a whole PNG picture or a side above kMaxSize.
    static std::shared_ptr<Texture> FromPng(std::string_view bytes, std::string name = "png");
    // Decodes PNG bytes into RGBA texels without making a texture (the picture's size and its
    // rows from the bottom). Throws like FromPng.
    struct Decoded {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    static Decoded DecodePng(std::string_view bytes, std::string_view name = "png");

    // The texel nearest to `uv` (0 to 1 over the texture, v upwards) as the drawing side samples it:
    // outside 0 to 1 it repeats, clamps to the edge or reads `borderColor` as `wrap` says. Throws
    // RenderError when not readable.
    math::Color32 Sample(math::Vector2 uv) const;

    // Whether `texture` names a texture not destroyed since (see detail::LiveSet); Serial() tells a
    // texture at a reused address from the one before.
    using detail::LiveSet<Texture>::Alive;

    // The plain white texture graphics draw with when they name none (1 × 1 texel, RGBA32).
    static const Texture& White();

    // Copies `rect` of the current render target (RenderTarget::Current; pixels from its
    // bottom-left corner) into the texels from (x, y) (rows from the bottom), keeping the channels
    // the format holds; Apply hands them to the drawing side. The pixels come from the running
    // rendering's device. Throws RenderError naming the texture when it is not readable, no target
    // is current, the rect leaves the target or the texture, or no device has pixels to read
    // (no rendering, or one that draws nowhere: no GL context).
    void ReadBack(math::RectInt rect, int x, int y);
    // The texels of mipmap `level` as the processor's copy makes them: each level's texel the
    // average of the 2 × 2 texels above it (a side of one texel stays one), rows from the bottom.
    // Throws RenderError naming the texture for a level it does not have or when not readable.
    std::vector<math::Color32> MipColors(int level) const;

private:
    void RequireReadable(const char* what) const;

    int width_, height_;
    TextureFormat format_;
    bool mipmaps_;
    bool readable_ = true;
    std::uint64_t applied_ = 0;
    std::vector<std::uint8_t> data_;
    // The applied texels once the processor's copy is freed.
    std::vector<std::uint8_t> drawing_;
};

}  // namespace engine::render
