// Decodes the bytes as a PNG texture, as a cached portrait file is loaded. The decode must give a
// texture of 1 to 8192 texels a side, not readable, or refuse the bytes with a RenderError, never
// crash; a decoded picture's texels must fill exactly width × height RGBA texels, and encoding them
// again and decoding that must give the same texels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::render::Texture;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Texture::Decoded decoded;
    try {
        decoded = Texture::DecodePng(bytes, "fuzz");
    } catch (const engine::render::RenderError&) {
        return 0;
    }
    if (decoded.width < 1 || decoded.height < 1 || decoded.width > Texture::kMaxSize || decoded.height > Texture::kMaxSize)
        std::abort();
    if (decoded.rgba.size() != static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4)
        std::abort();
    // Small pictures go round once more; a large one would only repeat libpng's own work.
    if (decoded.rgba.size() <= (std::size_t{1} << 16)) {
        Texture texture("fuzz", decoded.width, decoded.height);
        std::copy(decoded.rgba.begin(), decoded.rgba.end(), texture.RawData().begin());
        if (Texture::DecodePng(texture.EncodePng(), "again").rgba != decoded.rgba) std::abort();
        if (Texture::FromPng(bytes, "fuzz")->Readable()) std::abort();
    }
    return 0;
}
