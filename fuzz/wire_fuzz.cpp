// Feeds arbitrary bytes through what a transport does with a received message: decompress with each
// compressor, verify and decode the TransportMessage, and read a profile file. Every failure must
// be one of the documented exceptions; anything else (a crash, a sanitizer report, an unexpected
// exception type) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "client/network/contract/compressor_manager.h"
#include "client/network/contract/helpers.h"
#include "client/network/contract/wire_errors.h"
#include "shared/framework/versioning/version_errors.h"

namespace {

constexpr std::size_t FUZZ_MAX_DECOMPRESSED_LENGTH = 1024 * 1024;

void Decode(std::span<const std::uint8_t> bytes) {
    try {
        const auto message = quarnel::zeph::Helpers::DeserializeTransportMessage(bytes);
        if (message.Message) {
            // A decoded message must encode again.
            (void)quarnel::zeph::Helpers::SerializeSharedMessage(*message.Message);
        }
    } catch (const quarnel::zeph::WireFormatException&) {
    } catch (const korv::ArgumentException&) {  // blank route parts, profiles without an id
    } catch (const korv::FormatException&) {    // malformed profile version texts
    }
    try {
        (void)quarnel::zeph::Helpers::DeserializeProfileData(bytes);
    } catch (const quarnel::zeph::WireFormatException&) {
    } catch (const korv::ArgumentException&) {
    } catch (const korv::FormatException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const quarnel::zeph::CompressorManager compressors(FUZZ_MAX_DECOMPRESSED_LENGTH);
    const std::span<const std::uint8_t> input(data, size);
    Decode(input);
    for (const auto name : {quarnel::zeph::CompressorManager::DEFLATE, quarnel::zeph::CompressorManager::BROTLI}) {
        const auto compressor = compressors.GetCompressor(name);
        try {
            Decode(compressor->Decompress(input));
        } catch (const quarnel::zeph::CompressionException&) {
        } catch (const quarnel::zeph::ArgumentOutOfRangeException&) {
        }
        try {
            auto stream = compressor->CreateDecompressStream(
                std::make_shared<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size)));
            stream->exceptions(std::ios::badbit);
            char chunk[4096];
            while (stream->read(chunk, sizeof chunk) || stream->gcount() > 0) {
            }
        } catch (const quarnel::zeph::CompressionException&) {
        }
    }
    return 0;
}
