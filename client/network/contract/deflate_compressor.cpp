#include "client/network/contract/deflate_compressor.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/network/contract/detail/stream_decoder.h"
#include "client/network/contract/wire_errors.h"

namespace quarnel::zeph {
namespace {

// Raw DEFLATE has no header: negative window bits select it in zlib.
constexpr int RAW_WINDOW_BITS = -15;
constexpr int DEFAULT_MEMORY_LEVEL = 8;

[[noreturn]] void ThrowZlibError(const char* operation, int code, const z_stream& stream) {
    throw CompressionException(std::string("[Deflate] ") + operation + " failed (" + std::to_string(code) +
                               "): " + (stream.msg != nullptr ? stream.msg : "unknown error"));
}

class InflateDecoder final : public detail::IStreamDecoder {
public:
    InflateDecoder() {
        const int result = inflateInit2(&stream_, RAW_WINDOW_BITS);
        if (result != Z_OK) {
            ThrowZlibError("inflateInit2", result, stream_);
        }
    }
    ~InflateDecoder() override { inflateEnd(&stream_); }
    InflateDecoder(const InflateDecoder&) = delete;
    InflateDecoder& operator=(const InflateDecoder&) = delete;

    bool Step(const std::uint8_t*& in, std::size_t& inLength, std::uint8_t*& out, std::size_t& outLength,
              bool inputEnded) override {
        // zlib counts in 32-bit units; larger spans are fed in slices across calls.
        const uInt inSlice = static_cast<uInt>(std::min<std::size_t>(inLength, UINT32_MAX));
        const uInt outSlice = static_cast<uInt>(std::min<std::size_t>(outLength, UINT32_MAX));
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = inSlice;
        stream_.next_out = out;
        stream_.avail_out = outSlice;
        const int result = inflate(&stream_, Z_NO_FLUSH);
        in += inSlice - stream_.avail_in;
        inLength -= inSlice - stream_.avail_in;
        out += outSlice - stream_.avail_out;
        outLength -= outSlice - stream_.avail_out;
        switch (result) {
            case Z_STREAM_END:
                return true;
            case Z_OK:
                return false;
            case Z_BUF_ERROR:
                if (inLength == 0 && inputEnded) {
                    throw CompressionException("[Deflate] The compressed data is truncated.");
                }
                return false;
            default:
                ThrowZlibError("inflate", result, stream_);
        }
    }

private:
    z_stream stream_{};
};

}  // namespace

DeflateCompressor::DeflateCompressor(std::size_t maxDecompressedLength)
    : maxDecompressedLength_(maxDecompressedLength) {}

Bytes DeflateCompressor::Compress(ByteSpan data) const {
    if (data.size() > UINT32_MAX / 2) {
        throw CompressionException("[Deflate] The message is too large to compress.");
    }
    z_stream stream{};
    int result = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, RAW_WINDOW_BITS, DEFAULT_MEMORY_LEVEL,
                              Z_DEFAULT_STRATEGY);
    if (result != Z_OK) {
        ThrowZlibError("deflateInit2", result, stream);
    }
    Bytes output(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    // The bound guarantees that one finishing call completes the stream.
    result = deflate(&stream, Z_FINISH);
    const std::size_t written = output.size() - stream.avail_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        ThrowZlibError("deflate", result, stream);
    }
    output.resize(written);
    return output;
}

Bytes DeflateCompressor::Decompress(ByteSpan data) const {
    InflateDecoder decoder;
    return detail::DecodeAll(decoder, data, maxDecompressedLength_);
}

std::shared_ptr<std::istream> DeflateCompressor::CreateDecompressStream(std::shared_ptr<std::istream> stream) const {
    return std::make_shared<detail::DecodingStream>(std::move(stream), std::make_unique<InflateDecoder>(),
                                                    maxDecompressedLength_);
}

}  // namespace quarnel::zeph
