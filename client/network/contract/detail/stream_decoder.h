#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <streambuf>
#include <vector>

namespace quarnel::zeph::detail {

// One incremental codec step: consumes from [in, in + inLength) and produces into
// [out, out + outLength), advancing both. Returns true once the compressed stream has ended.
class IStreamDecoder {
public:
    virtual ~IStreamDecoder() = default;
    // inputEnded is true when the source has no more bytes; a decoder that still needs input then
    // throws CompressionException (truncated data).
    virtual bool Step(const std::uint8_t*& in, std::size_t& inLength, std::uint8_t*& out, std::size_t& outLength,
                      bool inputEnded) = 0;
};

// Decodes the whole input, growing the output up to maxLength bytes; throws CompressionException when
// the decoded data would exceed it or the input is truncated.
std::vector<std::uint8_t> DecodeAll(IStreamDecoder& decoder, std::span<const std::uint8_t> input, std::size_t maxLength);

// Decodes the input into output until output is full or the stream ends; returns the bytes written.
// Output left over keeps its previous content; data beyond output's end is not decoded.
std::size_t DecodeInto(IStreamDecoder& decoder, std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

// Throws the CompressionException of decoded data beyond maxLength bytes.
[[noreturn]] void ThrowLimitExceeded(std::size_t maxLength);

// A read-only stream buffer that decodes a source stream chunk by chunk, bounded to maxLength
// decoded bytes in total.
class DecodingStreamBuf final : public std::streambuf {
public:
    DecodingStreamBuf(std::shared_ptr<std::istream> source, std::unique_ptr<IStreamDecoder> decoder,
                      std::size_t maxLength);

protected:
    int_type underflow() override;

private:
    std::shared_ptr<std::istream> source_;
    std::unique_ptr<IStreamDecoder> decoder_;
    std::size_t maxLength_;
    std::size_t produced_ = 0;
    bool ended_ = false;
    bool sourceEnded_ = false;
    std::array<std::uint8_t, 16 * 1024> input_{};
    const std::uint8_t* inputNext_ = input_.data();
    std::size_t inputLength_ = 0;
    std::array<char, 16 * 1024> output_{};
};

// An input stream owning its decoding buffer (and through it the source stream).
class DecodingStream final : public std::istream {
public:
    DecodingStream(std::shared_ptr<std::istream> source, std::unique_ptr<IStreamDecoder> decoder,
                   std::size_t maxLength);

private:
    DecodingStreamBuf buffer_;
};

}  // namespace quarnel::zeph::detail
