/*
 * Holds a texture's texels as packed bytes, converts them to and from colours, and reads and
 * writes PNG pictures through libpng's simplified API. Calls that touch the texels go through
 * RequireReadable first, because Apply can move the bytes from data_ to drawing_ and end the
 * processor's access. FromPng chains the pieces: DecodePng checks and expands the picture, the
 * RGBA rows replace a new texture's bytes, and Apply hands them over. Rows run from the bottom in
 * memory, so both PNG directions pass a negative stride.
 */
#include "engine/render/texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::render {

namespace {

std::string Named(const std::string& name) { return "Texture '" + name + "'"; }

}  // namespace

int BytesPerTexel(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8:
        case TextureFormat::R8: return 1;
        case TextureFormat::RG16: return 2;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32: return 4;
    }
    // Reached only by a value outside the enumerators; it is then sized like RGBA32, which agrees
    // with the fallback in FormatName.
    return 4;
}

const char* FormatName(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return "Alpha8";
        case TextureFormat::R8: return "R8";
        case TextureFormat::RG16: return "RG16";
        case TextureFormat::RGB24: return "RGB24";
        case TextureFormat::RGBA32: return "RGBA32";
    }
    return "RGBA32";
}

Texture::Texture(std::string name_, int width, int height, TextureFormat format, bool mipmaps)
    : name(std::move(name_)), width_(width), height_(height), format_(format), mipmaps_(mipmaps) {
    // The sides are checked before the texels are allocated, so the largest request is 8192 × 8192
    // × 4 bytes, or 256 MiB. The message reads the member `name`, since `name_` has already been
    // moved from. A throw here still runs the LiveSet base's destructor, so the address does not
    // stay in the live set.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw RenderError(Named(name) + ": a side of " + std::to_string(width) + " x " + std::to_string(height) +
                          " texels is outside 1 to " + std::to_string(kMaxSize));
    }
    data_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                     static_cast<std::size_t>(BytesPerTexel(format)),
                 0);
}

int Texture::MipmapCount() const {
    if (!mipmaps_) return 1;
    int levels = 1;
    // Halving rounds down, as MipColors does, so the two agree on the last level. A 256 × 64
    // texture gives 9 levels (256, 128, 64 and on to 1), and a longer side of 5 gives 3 (5, 2, 1).
    for (int side = std::max(width_, height_); side > 1; side /= 2) ++levels;
    return levels;
}

// `what` is worded to stand before "refused" in the message, so callers pass a phrase such as
// "setting its colours".
void Texture::RequireReadable(const char* what) const {
    if (!readable_) throw RenderError(Named(name) + " is not readable: " + what + " refused");
}

std::span<std::uint8_t> Texture::RawData() {
    RequireReadable("reading its raw data");
    return data_;
}

std::span<const std::uint8_t> Texture::RawData() const {
    RequireReadable("reading its raw data");
    return data_;
}

std::vector<math::Color32> Texture::Colors() const {
    RequireReadable("reading its colours");
    // The sides are widened before multiplying, and this count, not data_.size(), drives the loop;
    // it relies on data_ holding exactly count × BytesPerTexel bytes while the texture is
    // readable.
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    std::vector<math::Color32> colors(count);
    const std::uint8_t* p = data_.data();
    for (std::size_t i = 0; i < count; ++i) {
        math::Color32& c = colors[i];
        switch (format_) {
            case TextureFormat::Alpha8: c = {255, 255, 255, p[i]}; break;
            case TextureFormat::R8: c = {p[i], 0, 0, 255}; break;
            case TextureFormat::RG16: c = {p[2 * i], p[2 * i + 1], 0, 255}; break;
            case TextureFormat::RGB24: c = {p[3 * i], p[3 * i + 1], p[3 * i + 2], 255}; break;
            case TextureFormat::RGBA32: c = {p[4 * i], p[4 * i + 1], p[4 * i + 2], p[4 * i + 3]}; break;
        }
    }
    return colors;
}

void Texture::SetColors(std::span<const math::Color32> colors) {
    RequireReadable("setting its colours");
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // The count must match exactly, and it is checked before the first write, so a refused call
    // leaves the texels as they were.
    if (colors.size() != count) {
        throw RenderError(Named(name) + ": " + std::to_string(colors.size()) + " colours given for " +
                          std::to_string(count) + " texels");
    }
    std::uint8_t* p = data_.data();
    for (std::size_t i = 0; i < count; ++i) {
        const math::Color32 c = colors[i];
        // Channels the format lacks are dropped: (10, 20, 30, 40) is stored as 40 in Alpha8 and as
        // 10, 20 in RG16, and Colors then gives back (255, 255, 255, 40) and (10, 20, 0, 255).
        switch (format_) {
            case TextureFormat::Alpha8: p[i] = c.a; break;
            case TextureFormat::R8: p[i] = c.r; break;
            case TextureFormat::RG16: p[2 * i] = c.r, p[2 * i + 1] = c.g; break;
            case TextureFormat::RGB24: p[3 * i] = c.r, p[3 * i + 1] = c.g, p[3 * i + 2] = c.b; break;
            case TextureFormat::RGBA32: p[4 * i] = c.r, p[4 * i + 1] = c.g, p[4 * i + 2] = c.b, p[4 * i + 3] = c.a; break;
        }
    }
}

void Texture::Apply(bool /*updateMips*/, bool makeNonReadable) {
    RequireReadable("applying its texels");
    // The count rises on each successful Apply, whether or not the bytes changed, and is what
    // tells the drawing side to upload again. While the texture stays readable nothing is copied:
    // DrawingTexels looks straight at data_.
    ++applied_;
    if (makeNonReadable) {
        readable_ = false;
        // The bytes change owner without a copy, and the swap with an empty vector leaves data_
        // with no capacity. This is one-way: nothing here sets readable_ back to true, so a second
        // Apply throws.
        drawing_ = std::move(data_);
        std::vector<std::uint8_t>().swap(data_);
    }
}

std::string Texture::EncodePng() const {
    RequireReadable("encoding it as PNG");
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call that
    // uses it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    std::vector<std::uint8_t> expanded;
    const std::uint8_t* source = data_.data();
    switch (format_) {
        case TextureFormat::Alpha8:
            image.format = PNG_FORMAT_RGBA;
            // PNG has no alpha-only kind, so each alpha byte grows to a white RGBA texel: 128
            // becomes 255, 255, 255, 128. `expanded` is declared outside the switch because
            // `source` points into it until both writes are done.
            expanded.resize(data_.size() * 4);
            for (std::size_t i = 0; i < data_.size(); ++i) {
                expanded[4 * i] = expanded[4 * i + 1] = expanded[4 * i + 2] = 255;
                expanded[4 * i + 3] = data_[i];
            }
            source = expanded.data();
            break;
        case TextureFormat::R8: image.format = PNG_FORMAT_GRAY; break;
        case TextureFormat::RG16: image.format = PNG_FORMAT_GA; break;
        case TextureFormat::RGB24: image.format = PNG_FORMAT_RGB; break;
        case TextureFormat::RGBA32: image.format = PNG_FORMAT_RGBA; break;
    }
    // The stride macro reads image.format and image.width, so both must be set by now. Rows have
    // no padding, which matches data_: an RGB24 texture 3 texels wide has rows of 9 bytes.
    const png_int_32 rowBytes = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // Rows are kept from the bottom, PNG rows run from the top: a negative stride flips them (the
    // buffer given is still the first row in memory).
    png_alloc_size_t size = 0;
    // With no buffer given, this first pass only works out how many bytes the picture takes; the
    // second pass writes them into a string of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, -rowBytes, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw RenderError(Named(name) + ": PNG encoding failed: " + message);
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, source, -rowBytes, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw RenderError(Named(name) + ": PNG encoding failed: " + message);
    }
    // The second pass sets `size` to the bytes it wrote, so the string ends exactly where the
    // picture does.
    bytes.resize(size);
    return bytes;
}

namespace {

constexpr std::uint64_t kMaxDeflateExpansion = 1032;

// The least number of bytes a PNG picture's filtered rows take: one filter byte and the packed
// texels of each row, at the header's bit depth and colour type (read from the header chunk,
// which a successful header read has found at its fixed place).
std::uint64_t MinimumPngRowBytes(std::string_view bytes, std::uint32_t width, std::uint32_t height) {
    // The widest 8-bit case stands in when the bytes are too short to hold the two header fields.
    std::uint64_t bitsPerTexel = 32;
    if (bytes.size() >= 26) {
        // The signature (8 bytes), the chunk's length and type (4 each) and the width and height
        // (4 each) come first, which puts the bit depth at byte 24 and the colour type at 25.
        const auto depth = static_cast<unsigned char>(bytes[24]);
        const auto colourType = static_cast<unsigned char>(bytes[25]);
        // Colour type 2 is RGB, 4 grey with alpha and 6 RGBA; grey and palette pictures store one
        // value a texel.
        const std::uint64_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
        bitsPerTexel = depth * channels;
    }
    // Bits are rounded up to whole bytes in each row: 10 texels of 1 bit take 2 bytes and the
    // filter byte makes 3, while 100 texels of 8-bit RGB take 301.
    return static_cast<std::uint64_t>(height) * (1 + (static_cast<std::uint64_t>(width) * bitsPerTexel + 7) / 8);
}

// Why the chunks after the signature do not lie within `bytes` (a declared length running past
// the end), or empty when they do, up to the end chunk. The decoder allocates a chunk's declared
// length before reading it, so a damaged length could ask for a gigabyte.
std::string PngChunksOutOfBounds(std::string_view bytes) {
    std::size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte checksum, so 12 bytes are
    // the least it can take. The condition also keeps the subtraction below from wrapping round.
    while (at + 12 <= bytes.size()) {
        std::uint64_t length = 0;
        for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
        const std::string_view type = bytes.substr(at + 4, 4);
        // A header chunk cut short is no picture at all, which the decoder says itself.
        if (length > bytes.size() - at - 12 && at == 8) return {};
        if (length > bytes.size() - at - 12)
            return "its chunk \"" + std::string(type) + "\" at byte " + std::to_string(at) + " declares " +
                   std::to_string(length) + " bytes, past the end of the data";
        if (type == "IEND") return {};
        // The length was checked against the bytes left, so this cannot pass the end. The header
        // chunk holds 13 bytes, so the next one starts at 8 + 12 + 13 = 33.
        at += 12 + static_cast<std::size_t>(length);
    }
    // Data that ends without an end chunk is not reported here; the decoder is left to judge it.
    return {};
}

}  // namespace

Texture::Decoded Texture::DecodePng(std::string_view bytes, std::string_view name) {
    const std::string who = Named(std::string(name));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The chunk walk must come before libpng sees the bytes. Input of 8 bytes or fewer has no
    // chunk to walk and goes straight to the decoder's own check.
    if (const std::string outside = bytes.size() > 8 ? PngChunksOutOfBounds(bytes) : std::string(); !outside.empty())
        throw RenderError(who + ": damaged PNG picture: " + outside);
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        const std::string message = bytes.empty() ? "no bytes" : image.message;
        png_image_free(&image);
        throw RenderError(who + ": not a PNG picture: " + message);
    }
    if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(kMaxSize) ||
        image.height > static_cast<png_uint_32>(kMaxSize)) {
        const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        throw RenderError(who + ": a PNG picture of " + size + " texels is larger than " + std::to_string(kMaxSize) +
                          " a side");
    }
    // The picture's rows, filtered, are what its compressed data inflates to, and deflate expands
    // at most 1032-fold: a header claiming more rows than the whole file could hold is damaged,
    // and is refused before its texels are allocated (a few hundred bytes could otherwise ask
    // for a gigabyte).
    if (const std::uint64_t rows = MinimumPngRowBytes(bytes, image.width, image.height);
        rows > kMaxDeflateExpansion * static_cast<std::uint64_t>(bytes.size())) {
        const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        throw RenderError(who + ": damaged PNG picture: " + std::to_string(bytes.size()) +
                          " bytes cannot hold " + size + " texels");
    }
    // The format asked for must be set between the two read calls; libpng converts the picture's
    // own kind to it, and the stride and size macros below depend on it.
    image.format = PNG_FORMAT_RGBA;
    Decoded decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    const png_int_32 rowBytes = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative stride stores the rows from the bottom up (the buffer is the first row in memory).
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), -rowBytes, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw RenderError(who + ": damaged PNG picture: " + message);
    }
    return decoded;
}

std::shared_ptr<Texture> Texture::FromPng(std::string_view bytes, std::string name) {
    // Decoding comes first because it still needs `name`, which the next line moves away.
    Decoded decoded = DecodePng(bytes, name);
    auto texture = std::make_shared<Texture>(std::move(name), decoded.width, decoded.height, TextureFormat::RGBA32, false);
    // The decoded rows are width × height × 4 bytes, the same size as the zeroed RGBA32 bytes they
    // replace, so the size rule of data_ holds.
    texture->data_ = std::move(decoded.rgba);
    texture->Apply(false, true);
    return texture;
}

math::Color32 Texture::Sample(math::Vector2 uv) const {
    RequireReadable("sampling it");
    const auto coordinate = [&](float t, int size, bool& outside) {
        const float scaled = t * static_cast<float>(size);
        int i = static_cast<int>(std::floor(scaled));
        switch (wrap) {
            // The remainder keeps the sign of a negative index, so it is shifted back into range:
            // on 4 texels, -0.25 scales to -1 and reads texel 3. A coordinate of exactly 1 wraps
            // to texel 0.
            case TextureWrap::Repeat: i %= size; if (i < 0) i += size; break;
            case TextureWrap::Clamp: i = std::clamp(i, 0, size - 1); break;
            // Exactly 1 still counts as inside, so its index is clamped to the last texel.
            // `outside` is shared by both axes, and the index is kept in range even when the
            // border colour is returned.
            case TextureWrap::Border: outside = outside || t < 0 || t > 1; i = std::clamp(i, 0, size - 1); break;
        }
        return i;
    };
    bool outside = false;
    const int x = coordinate(uv.x, width_, outside), y = coordinate(uv.y, height_, outside);
    if (outside) return math::Color32::From(borderColor);
    // Colors() expands the whole texture on each call, so the cost grows with the texture's size,
    // not with the one texel read.
    return Colors()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

const Texture& Texture::White() {
    static const Texture white = [] {
        Texture t("White", 1, 1);
        const math::Color32 c{255, 255, 255, 255};
        t.SetColors({&c, 1});
        // The texture stays readable, so Sample and Colors work on it; the Apply only raises its
        // version to 1.
        t.Apply(false, false);
        return t;
    }();
    return white;
}

}  // namespace engine::render
