#pragma once

#include <cstddef>

#include "client/network/contract/compressor.h"

namespace quarnel::zeph {

// "deflate": raw DEFLATE (RFC 1951, no zlib or gzip header) at the codec's default level.
class DeflateCompressor final : public ICompressor {
public:
    // maxDecompressedLength bounds the output of Decompress and of the decompress stream.
    explicit DeflateCompressor(std::size_t maxDecompressedLength = DEFAULT_MAX_DECOMPRESSED_LENGTH);

    Bytes Compress(ByteSpan data) const override;
    Bytes Decompress(ByteSpan data) const override;
    std::shared_ptr<std::istream> CreateDecompressStream(std::shared_ptr<std::istream> stream) const override;

private:
    std::size_t maxDecompressedLength_;
};

}  // namespace quarnel::zeph
