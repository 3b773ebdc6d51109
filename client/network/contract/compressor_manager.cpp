/*
 * Keeps one shared compressor per algorithm name and hands them out by lookup. The constructor
 * fills the list, and both the name listing and the lookup walk it in that order. Default stands
 * apart from the list, with its own process-wide instance.
 */
#include "client/network/contract/compressor_manager.h"

#include "client/network/contract/brotli_compressor.h"
#include "client/network/contract/deflate_compressor.h"
#include "client/network/contract/no_compression_compressor.h"
#include "client/network/contract/wire_errors.h"

namespace quarnel::zeph {

// The static local is built on first call, and that initialization is thread-safe; later calls
// return a reference to the same pointer.
const std::shared_ptr<ICompressor>& CompressorManager::Default() {
    static const std::shared_ptr<ICompressor> instance = std::make_shared<NoCompressionCompressor>();
    return instance;
}

// Insertion order matters: it is the order in which All reports the names, deflate first and no
// compression last.
CompressorManager::CompressorManager(std::size_t maxDecompressedLength, int brotliQuality) {
    compressors_.emplace_back(DEFLATE, std::make_shared<DeflateCompressor>(maxDecompressedLength));
    compressors_.emplace_back(BROTLI, std::make_shared<BrotliCompressor>(maxDecompressedLength, brotliQuality));
    compressors_.emplace_back(NONE, std::make_shared<NoCompressionCompressor>());
}

std::vector<std::string> CompressorManager::GetSupportedCompressionAlgorithms(CompressorType compressorType) const {
    switch (compressorType) {
        case CompressorType::All: {
            std::vector<std::string> names;
            for (const auto& entry : compressors_) {
                names.push_back(entry.first);
            }
            return names;
        }
        case CompressorType::None:
            return {std::string(NONE)};
        case CompressorType::Br:
            return {std::string(BROTLI)};
        case CompressorType::Deflate:
            return {std::string(DEFLATE)};
    }
    // Reached only when the enum holds a value outside the cases above, such as one cast from an
    // integer.
    throw ArgumentOutOfRangeException("compressorType", "Specified argument was out of the range of valid values. "
                                                        "(Parameter 'compressorType')");
}

// Names must match exactly, including case; an unknown name throws instead of falling back to
// Default.
std::shared_ptr<ICompressor> CompressorManager::GetCompressor(std::string_view name) const {
    for (const auto& entry : compressors_) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    throw KeyNotFoundException("Compressor with name '" + std::string(name) + "' not found.");
}

}  // namespace quarnel::zeph
