#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <vector>

// The compression applied to every binary message as a whole before it goes on the wire.
namespace quarnel::zeph {

using ByteSpan = std::span<const std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

// The default bound on the size of one decompressed message (8 MiB). A frame or stream that
// announces or produces more fails before the memory is taken.
inline constexpr std::size_t DEFAULT_MAX_DECOMPRESSED_LENGTH = 8u * 1024u * 1024u;

// A message compressor. Implementations keep no per-call state and may be used from any thread.
class ICompressor {
public:
    virtual ~ICompressor() = default;
    // Compresses the whole input into a new array.
    virtual Bytes Compress(ByteSpan data) const = 0;
    // Decompresses the whole input into a new array. Throws CompressionException for corrupt or
    // truncated data and for output beyond the compressor's limit.
    virtual Bytes Decompress(ByteSpan data) const = 0;
    // A stream yielding the decompressed content of the given stream, read as the result is read.
    // Read errors of the result (corrupt data, limit exceeded) set its badbit; with exceptions
    // enabled on the result they throw CompressionException.
    virtual std::shared_ptr<std::istream> CreateDecompressStream(std::shared_ptr<std::istream> stream) const = 0;
};

}  // namespace quarnel::zeph
