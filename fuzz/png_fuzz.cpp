// Decodes the bytes as a PNG texture, as a cached portrait file is loaded. The decode must give a
// texture of 1 to 8192 texels a side, not readable, or refuse the bytes with a RenderError, never
// crash; a decoded picture's texels must fill exactly width × height RGBA texels, and encoding them
// again and decoding that must give the same texels.
//
// Each input is decoded twice: as it is, and repaired so that a mutation reaches the reader behind
// the checks that would otherwise stop almost every one of them. The repair writes the signature,
// walks the chunks by their lengths, keeps the header's sizes small, gives every chunk its right
// checksum and, when the image data (the IDAT chunks' bytes together) does not begin with a zlib
// header, takes it as the filtered scanlines themselves and deflates it into one IDAT chunk. Seeds are written in that form (see
// make_png_seeds.py), so filter types, scanline bytes, interlacing and the header's fields are
// mutated directly.
//
// The decoder is a system library the fuzzer's coverage does not see. What it did with an input
// is fed back instead: the picture's format and size class, or the decoder's message when it
// refused the bytes, each sets a counter of its own, so an input that makes the decoder take
// another way through its checks is kept.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace {

constexpr std::size_t kOutcomes = 4096;
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t outcomes[kOutcomes];

void Count(std::string_view outcome) { outcomes[std::hash<std::string_view>{}(outcome) % kOutcomes] = 1; }

// A refusal counts by its message without digits, so that a message naming a size or an offset
// counts once, not once per number.
void CountRefusal(std::string_view message) {
    std::string key;
    for (const char c : message) {
        if (c < '0' || c > '9') key.push_back(c);
    }
    Count(key);
}

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type);
    out.append(data);
    const auto* crcFrom = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, crcFrom, static_cast<uInt>(out.size() - start))));
}

bool IsZlibHeader(std::string_view data) {
    if (data.size() < 2) return false;
    const auto cmf = static_cast<std::uint8_t>(data[0]);
    const auto flg = static_cast<std::uint8_t>(data[1]);
    return (cmf & 0x0f) == 8 && (cmf * 256u + flg) % 31 == 0;
}

// The header with its width and height folded into 0 to 256: the repaired input is about the
// ways through the reader, which small pictures reach as well as large ones, and a picture of
// thousands of texels a side would only spend the run's time and memory on its texels (the input
// as it is still reaches the size limits).
std::string SmallHeader(std::string_view body) {
    std::string header(body);
    for (std::size_t at = 0; at < 8; at += 4) {
        std::uint32_t value = BigEndian(reinterpret_cast<const std::uint8_t*>(header.data() + at));
        if (value > 256) value = 1 + value % 256;
        for (std::size_t i = 0; i < 4; ++i) header[at + i] = static_cast<char>(value >> (24 - 8 * i));
    }
    return header;
}

// The input with the signature, every checksum and (when it is raw) the image data's compression
// made right; see the top of the file.
std::string Repaired(const std::uint8_t* data, std::size_t size) {
    std::string out(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    std::string imageData;
    bool imageDataWritten = false;
    const auto flushImageData = [&] {
        if (imageData.empty() || imageDataWritten) return;
        imageDataWritten = true;
        if (IsZlibHeader(imageData)) {
            PutChunk(out, "IDAT", imageData);
            return;
        }
        uLongf packedSize = compressBound(static_cast<uLong>(imageData.size()));
        std::string packed(packedSize, '\0');
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(imageData.data()),
                      static_cast<uLong>(imageData.size()), 1) != Z_OK) {
            return;
        }
        packed.resize(packedSize);
        PutChunk(out, "IDAT", packed);
    };
    std::size_t at = std::min<std::size_t>(size, sizeof kSignature);
    while (size - at >= 8) {
        const std::size_t length = std::min<std::size_t>(BigEndian(data + at), size - at - 8);
        const std::string_view type(reinterpret_cast<const char*>(data + at + 4), 4);
        const std::string_view body(reinterpret_cast<const char*>(data + at + 8), length);
        at += 8 + length;
        at += std::min<std::size_t>(4, size - at);  // the checksum the input gave
        if (type == "IHDR" && body.size() >= 8) {
            PutChunk(out, type, SmallHeader(body));
            continue;
        }
        if (type == "IDAT" && !imageDataWritten) {
            imageData.append(body);
            continue;
        }
        flushImageData();
        PutChunk(out, type, body);
    }
    flushImageData();
    return out;
}

// The format and size class the decoder reads from the header, as text.
std::string HeaderOutcome(std::string_view bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::string outcome = "header";
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        outcome += " format " + std::to_string(image.format) + " colormap " + std::to_string(image.colormap_entries > 0) +
                   " " + std::to_string(std::min<png_uint_32>(image.width, 9)) + "x" +
                   std::to_string(std::min<png_uint_32>(image.height, 9));
    }
    png_image_free(&image);
    // The header's own fields: the simplified reading above folds colour types, bit depths and
    // interlacing that the decoder converts along different ways into one output format.
    if (bytes.size() >= 29 && bytes.substr(12, 4) == "IHDR") {
        outcome += " depth " + std::to_string(static_cast<std::uint8_t>(bytes[24])) + " colour " +
                   std::to_string(static_cast<std::uint8_t>(bytes[25])) + " interlace " +
                   std::to_string(static_cast<std::uint8_t>(bytes[28]));
    }
    return outcome;
}

void DecodeOnce(std::string_view bytes) {
    using engine::render::Texture;
    Texture::Decoded decoded;
    try {
        decoded = Texture::DecodePng(bytes, "fuzz");
    } catch (const engine::render::RenderError& error) {
        CountRefusal(error.what());
        return;
    }
    Count(HeaderOutcome(bytes));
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DecodeOnce(bytes);
    const std::string repaired = Repaired(data, size);
    if (repaired != bytes) DecodeOnce(repaired);
    return 0;
}
