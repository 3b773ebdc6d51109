/*
 * Hands data through unchanged: whole buffers come back as independent copies, while a stream
 * comes back as the same object, unread and unwrapped.
 */
#include "client/network/contract/no_compression_compressor.h"

namespace quarnel::zeph {

Bytes NoCompressionCompressor::Compress(ByteSpan data) const { return Bytes(data.begin(), data.end()); }

Bytes NoCompressionCompressor::Decompress(ByteSpan data) const { return Bytes(data.begin(), data.end()); }

std::shared_ptr<std::istream> NoCompressionCompressor::CreateDecompressStream(std::shared_ptr<std::istream> stream) const {
    return stream;
}

}  // namespace quarnel::zeph
