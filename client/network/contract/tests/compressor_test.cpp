/*
 * Checks the compressors and the serializer registry through their public interface. Round trips
 * cover each registered compressor, both as a whole buffer and as a stream, while the format tests
 * compare against zlib and Brotli directly, so that an error made alike in packing and unpacking
 * does not go unnoticed. BrotliFrame builds frames whose announced length may disagree with the
 * payload, which the compressor's own output cannot provide.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <string>

#include "client/network/contract/brotli_compressor.h"
#include "client/network/contract/compressor_manager.h"
#include "client/network/contract/deflate_compressor.h"
#include "client/network/contract/serialization_manager.h"
#include "client/network/contract/tests/support/wire_samples.h"
#include "client/network/contract/wire_errors.h"

namespace quarnel::zeph {
namespace {

using testing::SampleBytes;

// The iterators read the stream buffer directly, so an exception thrown while decoding reaches the
// caller. The extra parentheses around the first argument keep the line from being parsed as a
// function declaration.
Bytes ReadAll(std::istream& stream) {
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return Bytes(text.begin(), text.end());
}

std::shared_ptr<std::istream> StreamOf(const Bytes& bytes) {
    return std::make_shared<std::istringstream>(std::string(bytes.begin(), bytes.end()));
}

// Builds a frame of a four-byte length, low byte first, followed by the Brotli stream. A length of
// 300 is 0x12C and gives 2C 01 00 00; -1 gives four FF bytes, because the cast to unsigned comes
// before the shift.
Bytes BrotliFrame(std::int32_t announced, const Bytes& payload) {
    // Goes in as the room available for the stream and is overwritten by the encoder with the
    // bytes used, hence the resize afterwards.
    std::size_t size = BrotliEncoderMaxCompressedSize(payload.size());
    Bytes frame(size + 4);
    for (int i = 0; i < 4; ++i) {
        frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(announced) >> (8 * i));
    }
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, payload.size(), payload.data(),
                                      &size, frame.data() + 4));
    frame.resize(size + 4);
    return frame;
}

TEST(CompressorTest, EveryCompressorRoundTripsWholeAndAsStream) {
    const CompressorManager manager;
    for (const std::string& name : manager.GetSupportedCompressionAlgorithms(CompressorType::All)) {
        const auto compressor = manager.GetCompressor(name);
        // Size 0 matters as an edge case: empty input must still pack into something that unpacks
        // to empty.
        for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{200 * 1024}}) {
            SCOPED_TRACE(name + " " + std::to_string(size));
            const Bytes data = SampleBytes(size);
            const Bytes packed = compressor->Compress(data);
            EXPECT_EQ(compressor->Decompress(packed), data);
            auto stream = compressor->CreateDecompressStream(StreamOf(packed));
            EXPECT_EQ(ReadAll(*stream), data);
        }
    }
}

TEST(CompressorTest, NamesAndLookupFailures) {
    const CompressorManager manager;
    // The comparison covers the order of the names as well as their presence.
    EXPECT_EQ(manager.GetSupportedCompressionAlgorithms(CompressorType::All),
              (std::vector<std::string>{"deflate", "br", "none"}));
    EXPECT_EQ(manager.GetSupportedCompressionAlgorithms(CompressorType::Br), std::vector<std::string>{"br"});
    // The try block, unlike EXPECT_THROW, allows the message to be checked too. FAIL returns from
    // the test when nothing is thrown.
    try {
        manager.GetCompressor("gzip");
        FAIL() << "gzip must not be found";
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Compressor with name 'gzip' not found.");
    }
    try {
        manager.GetSupportedCompressionAlgorithms(static_cast<CompressorType>(7));
        FAIL() << "7 is no compressor type";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "compressorType");
    }
    // Compares addresses: both calls must give the same shared manager, not just equal ones.
    EXPECT_EQ(CompressorManager::Default().get(), CompressorManager::Default().get());
}

TEST(CompressorTest, SerializerRegistryIsANameHolder) {
    const SerializationManager manager;
    EXPECT_EQ(manager.GetSupportedSerializerAlgorithms(SerializerType::All), std::vector<std::string>{"flatbuffer"});
    const auto serializer = manager.GetSerializer("flatbuffer");
    EXPECT_THROW(serializer->Serialize(korv::SharedMessage{}), NotImplementedException);
    try {
        manager.GetSerializer("json");
        FAIL() << "json must not be found";
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Serializer with name 'json' not found.");
    }
    // The first number after the last member, Flatbuffer = 1.
    EXPECT_THROW(manager.GetSupportedSerializerAlgorithms(static_cast<SerializerType>(2)), ArgumentOutOfRangeException);
}

TEST(CompressorTest, NoneCopiesAndPassesTheStreamThrough) {
    const auto none = CompressorManager().GetCompressor("none");
    const Bytes data = SampleBytes(100);
    EXPECT_EQ(none->Compress(data), data);
    EXPECT_EQ(none->Decompress(data), data);
    const auto stream = StreamOf(data);
    // Compares the pointers, so the very same stream object must come back, not one with equal
    // content.
    EXPECT_EQ(none->CreateDecompressStream(stream), stream);
}

TEST(CompressorTest, DeflateIsRawWithoutHeader) {
    const Bytes data = SampleBytes(5000);
    const Bytes packed = DeflateCompressor().Compress(data);
    // A raw inflater of the codec itself decodes it, so there is no zlib header in front.
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data with a 32 KiB window; plain 15
    // would require a zlib header.
    ASSERT_EQ(inflateInit2(&stream, -15), Z_OK);
    Bytes output(data.size());
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    // With Z_FINISH and an output buffer of exactly the original size, Z_STREAM_END proves that
    // the whole stream was decoded in one call.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    inflateEnd(&stream);
    EXPECT_EQ(output, data);
    // 0x78 is the usual first byte of a zlib header for a 32 KiB window.
    EXPECT_NE(packed[0], 0x78);
}

TEST(CompressorTest, DeflateOutputIsBoundedAndCorruptionFails) {
    const Bytes data = SampleBytes(4096);
    const Bytes packed = DeflateCompressor().Compress(data);
    // The limit is inclusive: 4096 bytes pass a limit of 4096 and fail one of 4095.
    EXPECT_EQ(DeflateCompressor(4096).Decompress(packed), data);
    EXPECT_THROW(DeflateCompressor(4095).Decompress(packed), CompressionException);
    // Creating the stream must not throw; the limit is reported only once reading passes it.
    auto stream = DeflateCompressor(4095).CreateDecompressStream(StreamOf(packed));
    stream->exceptions(std::ios::badbit);
    EXPECT_THROW(ReadAll(*stream), CompressionException);

    const Bytes truncated(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    EXPECT_THROW(DeflateCompressor().Decompress(truncated), CompressionException);
    // The low three bits of the first 0xff announce a final block of the reserved type 3, which no
    // valid deflate stream contains.
    EXPECT_THROW(DeflateCompressor().Decompress(Bytes{0xff, 0xff, 0xff, 0xff}), CompressionException);
}

TEST(CompressorTest, BrotliFrameLayout) {
    const BrotliCompressor brotli;
    const Bytes empty = brotli.Compress({});
    // Even empty input is followed by a Brotli stream, so the frame is longer than its prefix.
    ASSERT_GT(empty.size(), 4u);
    EXPECT_EQ(Bytes(empty.begin(), empty.begin() + 4), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(brotli.Decompress(empty).empty());

    // The size 0x10203 has a different value in each of its bytes, so a wrong byte order would
    // show.
    const Bytes frame = brotli.Compress(SampleBytes(0x10203));
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0x03, 0x02, 0x01, 0x00}));
}

TEST(CompressorTest, BrotliFrameFailures) {
    const Bytes data = SampleBytes(300);
    struct Case {
        const char* name;
        Bytes frame;
    };
    Bytes corrupt = BrotliFrame(300, data);
    // Keeps the valid prefix announcing 300 and replaces only the stream, so the failure must come
    // from decoding and not from the length check.
    corrupt.resize(4);
    corrupt.insert(corrupt.end(), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
    Bytes truncated = BrotliFrame(300, data);
    truncated.resize(truncated.size() / 2);
    // The first case announces 1073741824 bytes against the limit of 65536 set below, although its
    // payload is only 300 bytes long.
    const Case cases[] = {
        {"over the limit", BrotliFrame(1 << 30, data)},
        {"negative length", BrotliFrame(-1, data)},
        {"corrupt stream", corrupt},
        {"truncated stream", truncated},
    };
    const BrotliCompressor brotli(64 * 1024);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_THROW(brotli.Decompress(entry.frame), CompressionException);
    }
    // Three bytes cannot hold the four-byte prefix, and this is reported with a different
    // exception type than a bad frame.
    EXPECT_THROW(brotli.Decompress(Bytes{1, 0, 0}), ArgumentOutOfRangeException);
}

// The announced length decides the output size: 310 for a 300-byte payload gives ten zero bytes at
// the end, and 100 gives only the first 100 bytes.
TEST(CompressorTest, BrotliKeepsTheAnnouncedLength) {
    const Bytes data = SampleBytes(300);
    const BrotliCompressor brotli;
    Bytes padded = data;
    padded.resize(310, 0);
    EXPECT_EQ(brotli.Decompress(BrotliFrame(310, data)), padded);
    EXPECT_EQ(brotli.Decompress(BrotliFrame(100, data)), Bytes(data.begin(), data.begin() + 100));
}

TEST(CompressorTest, BrotliStreamNeedsSeekingAndSkipsThePrefixAtTheStart) {
    const Bytes data = SampleBytes(1000);
    const BrotliCompressor brotli;
    const Bytes frame = brotli.Compress(data);

    // Positioned past the prefix already: the stream is decoded from where it stands.
    auto positioned = StreamOf(frame);
    // The round-trip test passes a stream standing at 0, where the prefix must be skipped; here
    // skipping four more bytes would damage the data.
    positioned->seekg(4);
    EXPECT_EQ(ReadAll(*brotli.CreateDecompressStream(positioned)), data);

    // The default std::streambuf fails every seek, which makes it a stream that cannot report or
    // change its position.
    struct ForwardOnly : std::streambuf {};
    auto forwardOnly = std::make_shared<std::istream>(new ForwardOnly);
    try {
        brotli.CreateDecompressStream(forwardOnly);
        FAIL() << "a stream without seeking must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Stream must support seeking and reading for BrotliDecompression.");
    }
    // An istream does not own the buffer given to its constructor, so the test frees it. The
    // virtual destructor of std::streambuf makes deletion through the base pointer valid.
    delete forwardOnly->rdbuf();
}

}  // namespace
}  // namespace quarnel::zeph
