/*
 * Frames a message as a 4-byte length plus one Brotli stream, and reads such frames back either
 * whole or as a stream. Compress and Decompress agree on the prefix layout, while both
 * decompressing paths drive the same decoder, one into a buffer sized from the prefix and the
 * other through a DecodingStream. The configured limit bounds both paths. Codec failures surface
 * as CompressionException.
 */
#include "client/network/contract/brotli_compressor.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "client/network/contract/detail/stream_decoder.h"
#include "client/network/contract/wire_errors.h"

namespace quarnel::zeph {
namespace {

constexpr std::size_t LENGTH_PREFIX_SIZE = 4;

// Owns one native decoder state, which carries progress between Step calls, so an instance serves
// a single stream. Copying is deleted because two owners would destroy the same state twice.
class BrotliDecoder final : public detail::IStreamDecoder {
public:
    BrotliDecoder() : state_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {
        if (state_ == nullptr) {
            throw CompressionException("[Brotli] The decoder could not be created.");
        }
    }
    ~BrotliDecoder() override { BrotliDecoderDestroyInstance(state_); }
    BrotliDecoder(const BrotliDecoder&) = delete;
    BrotliDecoder& operator=(const BrotliDecoder&) = delete;

    // Brotli advances both pointers and lowers both lengths in place, so the caller sees how much
    // was consumed and produced. True means the stream's end was reached; false asks for another
    // call with more room or more input.
    bool Step(const std::uint8_t*& in, std::size_t& inLength, std::uint8_t*& out, std::size_t& outLength,
              bool inputEnded) override {
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(state_, &inLength, &in, &outLength, &out, nullptr);
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                return true;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                return false;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                // Wanting more input is normal between chunks and becomes an error only once the
                // source has run dry.
                if (inputEnded) {
                    throw CompressionException("[Brotli] The compressed data is truncated.");
                }
                return false;
            default:
                throw CompressionException(std::string("[Brotli] Corrupt data: ") +
                                           BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state_)));
        }
    }

private:
    BrotliDecoderState* state_;
};

}  // namespace

BrotliCompressor::BrotliCompressor(std::size_t maxDecompressedLength, int quality)
    : maxDecompressedLength_(maxDecompressedLength), quality_(quality) {}

Bytes BrotliCompressor::Compress(ByteSpan data) const {
    const std::size_t bound = BrotliEncoderMaxCompressedSize(data.size());
    // The length must stay within int32 because Decompress reads the prefix as signed; a zero
    // bound is the encoder's sign that the size calculation overflowed.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) || bound == 0) {
        throw CompressionException("[Brotli] The message is too large to compress.");
    }
    Bytes output(bound + LENGTH_PREFIX_SIZE);
    const auto length = static_cast<std::uint32_t>(data.size());
    for (std::size_t i = 0; i < LENGTH_PREFIX_SIZE; ++i) {
        // Lowest byte first: a length of 300 (0x012C) is written as 2C 01 00 00.
        output[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    // Passed in as the room available after the prefix, and overwritten with the bytes actually
    // written, which the final resize uses to trim the buffer.
    std::size_t encodedSize = bound;
    if (BrotliEncoderCompress(quality_, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(), data.data(),
                              &encodedSize, output.data() + LENGTH_PREFIX_SIZE) == BROTLI_FALSE) {
        throw CompressionException("[Brotli] Compression failed.");
    }
    output.resize(encodedSize + LENGTH_PREFIX_SIZE);
    return output;
}

Bytes BrotliCompressor::Decompress(ByteSpan data) const {
    if (data.size() < LENGTH_PREFIX_SIZE) {
        throw ArgumentOutOfRangeException(
            "data", "A Brotli frame needs a 4-byte length prefix, got " + std::to_string(data.size()) + " bytes.");
    }
    std::uint32_t rawLength = 0;
    for (std::size_t i = 0; i < LENGTH_PREFIX_SIZE; ++i) {
        rawLength |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    }
    const auto length = static_cast<std::int32_t>(rawLength);
    if (length < 0) {
        throw CompressionException("[Brotli] The frame announces a negative length " + std::to_string(length) + ".");
    }
    // Checked before the buffer is allocated, so a short frame announcing a huge length cannot
    // claim that memory.
    if (static_cast<std::size_t>(length) > maxDecompressedLength_) {
        detail::ThrowLimitExceeded(maxDecompressedLength_);
    }
    // Zero-filled, so a stream that decodes to less than announced leaves zero padding.
    Bytes output(static_cast<std::size_t>(length));
    BrotliDecoder decoder;
    detail::DecodeInto(decoder, data.subspan(LENGTH_PREFIX_SIZE), output);
    return output;
}

std::shared_ptr<std::istream> BrotliCompressor::CreateDecompressStream(std::shared_ptr<std::istream> stream) const {
    const std::streampos position = stream ? stream->tellg() : std::streampos(-1);
    if (!stream || position == std::streampos(-1)) {
        throw std::invalid_argument("Stream must support seeking and reading for BrotliDecompression.");
    }
    // Only a stream at its very start still has the prefix ahead; at any other position, reading
    // begins right there, as Brotli data.
    if (position == std::streampos(0)) {
        stream->seekg(static_cast<std::streamoff>(LENGTH_PREFIX_SIZE), std::ios::beg);
    }
    return std::make_shared<detail::DecodingStream>(std::move(stream), std::make_unique<BrotliDecoder>(),
                                                    maxDecompressedLength_);
}

}  // namespace quarnel::zeph
