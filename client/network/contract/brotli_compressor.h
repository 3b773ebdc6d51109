#pragma once

#include <cstddef>

#include "client/network/contract/compressor.h"

namespace quarnel::zeph {

// "br": a Brotli frame, the uncompressed length as a little-endian int32 followed by one Brotli
// stream (RFC 7932) of the data.
class BrotliCompressor final : public ICompressor {
public:
    // The codec's quality for optimal compression.
    static constexpr int DEFAULT_QUALITY = 11;

    // maxDecompressedLength bounds the length a frame may announce and the output of the decompress
    // stream; quality is the encoder's quality (0 to 11).
    explicit BrotliCompressor(std::size_t maxDecompressedLength = DEFAULT_MAX_DECOMPRESSED_LENGTH,
                              int quality = DEFAULT_QUALITY);

    // The frame of the data. Throws CompressionException when the data does not fit an int32 length.
    Bytes Compress(ByteSpan data) const override;
    // An array of exactly the announced length: decoded bytes first, zero bytes after them when the
    // stream decodes to less, decoded bytes beyond the announced length dropped. Throws
    // ArgumentOutOfRangeException for fewer than 4 bytes and CompressionException for a negative or
    // over-limit length and for corrupt or truncated Brotli data.
    Bytes Decompress(ByteSpan data) const override;
    // Needs a seekable stream (else throws std::invalid_argument "Stream must support seeking and
    // reading for BrotliDecompression."); a stream at position 0 has its 4-byte length prefix skipped.
    std::shared_ptr<std::istream> CreateDecompressStream(std::shared_ptr<std::istream> stream) const override;

private:
    std::size_t maxDecompressedLength_;
    int quality_;
};

}  // namespace quarnel::zeph
