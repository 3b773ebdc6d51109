#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/network/contract/compressor.h"

namespace quarnel::zeph {

// Which compressors a transport offers.
enum class CompressorType : std::int32_t { All = 0, None = 1, Br = 2, Deflate = 3 };

// The compressors by name; the names are the subprotocol tokens of the WebSocket game protocol.
// Immutable after construction, so it may be shared between threads.
class CompressorManager {
public:
    static constexpr std::string_view DEFLATE = "deflate";
    static constexpr std::string_view BROTLI = "br";
    static constexpr std::string_view NONE = "none";

    // The compressor used when the server accepted no subprotocol: one shared "none" compressor.
    static const std::shared_ptr<ICompressor>& Default();

    // Registers "deflate", "br" and "none" in this order; maxDecompressedLength bounds what the
    // deflate and Brotli compressors decode, brotliQuality is the Brotli encoder's quality (0 to 11).
    explicit CompressorManager(std::size_t maxDecompressedLength = DEFAULT_MAX_DECOMPRESSED_LENGTH,
                               int brotliQuality = 11);

    // All: every registered name in registration order; None, Br, Deflate: that one name. Any other
    // value throws ArgumentOutOfRangeException naming "compressorType".
    std::vector<std::string> GetSupportedCompressionAlgorithms(CompressorType compressorType) const;

    // The registered compressor; an unknown name throws KeyNotFoundException
    // "Compressor with name '<name>' not found.".
    std::shared_ptr<ICompressor> GetCompressor(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::shared_ptr<ICompressor>>> compressors_;
};

}  // namespace quarnel::zeph
