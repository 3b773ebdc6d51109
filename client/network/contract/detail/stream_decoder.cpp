#include "client/network/contract/detail/stream_decoder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "client/network/contract/wire_errors.h"

namespace quarnel::zeph::detail {

void ThrowLimitExceeded(std::size_t maxLength) {
    throw CompressionException("Decompressed data exceeds the limit of " + std::to_string(maxLength) + " bytes.");
}

std::vector<std::uint8_t> DecodeAll(IStreamDecoder& decoder, std::span<const std::uint8_t> input, std::size_t maxLength) {
    // One byte of room past the limit lets a stream that ends exactly at the limit report its end.
    const std::size_t capacity = maxLength == SIZE_MAX ? maxLength : maxLength + 1;
    std::vector<std::uint8_t> output(std::min<std::size_t>(std::max<std::size_t>(input.size() * 4, 256), capacity));
    const std::uint8_t* in = input.data();
    std::size_t inLength = input.size();
    std::size_t produced = 0;
    bool ended = false;
    while (!ended) {
        if (produced == output.size()) {
            if (output.size() >= capacity) {
                ThrowLimitExceeded(maxLength);
            }
            output.resize(output.size() > capacity / 2 ? capacity : output.size() * 2);
        }
        std::uint8_t* out = output.data() + produced;
        std::size_t outLength = output.size() - produced;
        ended = decoder.Step(in, inLength, out, outLength, true);
        produced = static_cast<std::size_t>(out - output.data());
        if (produced > maxLength) {
            ThrowLimitExceeded(maxLength);
        }
    }
    output.resize(produced);
    return output;
}

std::size_t DecodeInto(IStreamDecoder& decoder, std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    const std::uint8_t* in = input.data();
    std::size_t inLength = input.size();
    std::uint8_t* out = output.data();
    std::size_t outLength = output.size();
    bool ended = false;
    while (!ended && outLength > 0) {
        ended = decoder.Step(in, inLength, out, outLength, true);
    }
    return output.size() - outLength;
}

DecodingStreamBuf::DecodingStreamBuf(std::shared_ptr<std::istream> source, std::unique_ptr<IStreamDecoder> decoder,
                                     std::size_t maxLength)
    : source_(std::move(source)), decoder_(std::move(decoder)), maxLength_(maxLength) {}

DecodingStreamBuf::int_type DecodingStreamBuf::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    auto* outStart = reinterpret_cast<std::uint8_t*>(output_.data());
    std::uint8_t* out = outStart;
    std::size_t outLength = output_.size();
    while (!ended_ && out == outStart) {
        if (inputLength_ == 0 && !sourceEnded_) {
            source_->read(reinterpret_cast<char*>(input_.data()), static_cast<std::streamsize>(input_.size()));
            inputLength_ = static_cast<std::size_t>(source_->gcount());
            inputNext_ = input_.data();
            if (inputLength_ == 0) {
                sourceEnded_ = true;
            }
        }
        ended_ = decoder_->Step(inputNext_, inputLength_, out, outLength, sourceEnded_ && inputLength_ == 0);
    }
    const auto produced = static_cast<std::size_t>(out - outStart);
    if (produced > maxLength_ - produced_) {
        ThrowLimitExceeded(maxLength_);
    }
    produced_ += produced;
    if (produced == 0) {
        return traits_type::eof();
    }
    setg(output_.data(), output_.data(), output_.data() + produced);
    return traits_type::to_int_type(*gptr());
}

DecodingStream::DecodingStream(std::shared_ptr<std::istream> source, std::unique_ptr<IStreamDecoder> decoder,
                               std::size_t maxLength)
    : std::istream(nullptr), buffer_(std::move(source), std::move(decoder), maxLength) {
    rdbuf(&buffer_);
}

}  // namespace quarnel::zeph::detail
