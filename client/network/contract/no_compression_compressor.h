#pragma once

#include "client/network/contract/compressor.h"

namespace quarnel::zeph {

// "none": messages travel as they are.
class NoCompressionCompressor final : public ICompressor {
public:
    // A copy of the input.
    Bytes Compress(ByteSpan data) const override;
    // A copy of the input.
    Bytes Decompress(ByteSpan data) const override;
    // The given stream itself.
    std::shared_ptr<std::istream> CreateDecompressStream(std::shared_ptr<std::istream> stream) const override;
};

}  // namespace quarnel::zeph
