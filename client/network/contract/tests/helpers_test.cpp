/*
 * Checks the byte-level contract of Helpers, the compressors and BytesEquals with hand-made and
 * sample records. Most tests write a record, read it back and compare the two with the shared
 * expectations in wire_samples. Where the writers cannot produce a shape, such as a repeated
 * module name, the test builds the buffer with the generated FlatBuffers code instead. The rest
 * pin the refusals: incomplete records, streams without seeking, and the difference between no
 * bytes and empty bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <sstream>
#include <vector>

#include "client/network/contract/byte_array_helpers.h"
#include "client/network/contract/compressor_manager.h"
#include "client/network/contract/helpers.h"
#include "client/network/contract/tests/support/wire_samples.h"
#include "client/network/contract/transport_message_generated.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

namespace wire = Quarnel::Zeph::Contract;

// Copies the buffer out of the builder, which keeps ownership of its own memory. The builder must
// have had Finish called, because GetBufferPointer asserts that.
std::vector<std::uint8_t> Finished(const flatbuffers::FlatBufferBuilder& builder) {
    return std::vector<std::uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

TEST(HelpersTest, MessageRoundTripsThroughEveryCompressor) {
    const auto message = testing::FullMessage();
    // The exception object lives only in this process. ExpectSameMessage requires it to be null
    // after decoding, so setting it here proves that the writer drops it.
    message->Error->Exception = std::make_exception_ptr(std::runtime_error("local only"));
    const CompressorManager compressors;
    for (const std::string& name : compressors.GetSupportedCompressionAlgorithms(CompressorType::All)) {
        SCOPED_TRACE(name);
        std::ostringstream out;
        Helpers::SerializeSharedMessage(*message, out);
        const std::string text = out.str();
        const auto compressor = compressors.GetCompressor(name);
        const auto packed = compressor->Compress(std::vector<std::uint8_t>(text.begin(), text.end()));
        const auto bytes = compressor->Decompress(packed);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        const auto decoded = Helpers::DeserializeSharedMessage(in);
        ASSERT_NE(decoded, nullptr);
        testing::ExpectSameMessage(*message, *decoded);
    }
}

TEST(HelpersTest, ArrayAndStreamFormsWriteTheSameBytes) {
    const auto message = testing::FullMessage();
    std::ostringstream out;
    out << "xy";  // streams are written at their current position
    Helpers::SerializeSharedMessage(*message, out);
    const auto bytes = Helpers::SerializeSharedMessage(*message);
    // The substr(2) skips the "xy" prefix, so what remains must match the array form byte for
    // byte.
    EXPECT_EQ(out.str().substr(2), std::string(bytes.begin(), bytes.end()));

    // Reading takes the whole stream from its beginning, wherever it stands.
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    // Position 10 is past the start of the data. A reader that went on from the current position
    // would return ten bytes too few and fail the comparison.
    in.seekg(10);
    EXPECT_EQ(Helpers::StreamToByteBuffer(in), bytes);
}

// A buffer received inside a larger frame starts wherever the frame puts it; FlatBuffers reads its
// offsets in place, so one read where it lies would load them misaligned.
TEST(HelpersTest, BuffersAreReadAtAnyAddress) {
    const auto message = testing::FullMessage();
    const auto profile = testing::SampleProfile(3, 17);
    const auto messageBytes = Helpers::SerializeSharedMessage(*message);
    const auto profileBytes = Helpers::SerializeProfileData(*profile);
    // Shifts 0 to 7 from 8-byte storage cover every remainder modulo 8, so the buffer is tried
    // both aligned and misaligned for the widest scalars.
    for (std::size_t shift = 0; shift < 8; ++shift) {
        SCOPED_TRACE(shift);
        // Rounding down and adding one word always leaves enough room: with shift 7 and 100 bytes,
        // 107 / 8 + 1 is 14 words, or 112 bytes.
        std::vector<std::uint64_t> frame((shift + std::max(messageBytes.size(), profileBytes.size())) / 8 + 1);
        auto* at = reinterpret_cast<std::uint8_t*>(frame.data()) + shift;

        std::copy(messageBytes.begin(), messageBytes.end(), at);
        const std::span<const std::uint8_t> messageSpan(at, messageBytes.size());
        const auto decoded = Helpers::DeserializeSharedMessage(messageSpan);
        ASSERT_NE(decoded, nullptr);
        testing::ExpectSameMessage(*message, *decoded);
        // A shared message is written inside a transport message, so the same bytes also pass the
        // transport reader, which accepts them without a profiling part.
        const auto transport = Helpers::DeserializeTransportMessage(messageSpan);
        ASSERT_NE(transport.Message, nullptr);
        testing::ExpectSameMessage(*message, *transport.Message);

        // This overwrites the message bytes in the frame, which is fine only because both decoded
        // messages have been compared by now. The span's length keeps leftover message bytes out
        // of the profile.
        std::copy(profileBytes.begin(), profileBytes.end(), at);
        const auto decodedProfile = Helpers::DeserializeProfileData(std::span<const std::uint8_t>(at, profileBytes.size()));
        ASSERT_NE(decodedProfile, nullptr);
        testing::ExpectSameProfile(*profile, *decodedProfile);
    }
}

TEST(HelpersTest, ProfileModulesEmptyAbsentAndRepeated) {
    korv::ProfileData empty;
    empty.Id = "p1";
    const auto decodedEmpty = Helpers::DeserializeProfileData(Helpers::SerializeProfileData(empty));
    EXPECT_TRUE(decodedEmpty->Data.empty());
    EXPECT_FALSE(decodedEmpty->Version.has_value());

    // The generated builder can leave the module vector out, whereas the test above starts from an
    // empty dictionary. Both must decode to an empty Data, so callers need no separate case for an
    // absent vector.
    flatbuffers::FlatBufferBuilder absent;
    absent.Finish(wire::CreateProfileDataDirect(absent, "p2", nullptr, "   "));
    const auto decodedAbsent = Helpers::DeserializeProfileData(Finished(absent));
    EXPECT_TRUE(decodedAbsent->Data.empty());
    EXPECT_FALSE(decodedAbsent->Version.has_value()) << "a blank version text is no version";
    EXPECT_FALSE(decodedAbsent->Hash.has_value());

    // FlatBuffers does not enforce unique names in a vector, so the reader has to settle
    // duplicates. The later entry wins: {1} is replaced by {2, 2} and one module remains.
    flatbuffers::FlatBufferBuilder repeated;
    const std::vector<std::uint8_t> first{1}, second{2, 2};
    const std::vector<flatbuffers::Offset<wire::ProfileModule>> modules{
        wire::CreateProfileModuleDirect(repeated, "Inventory", &first),
        wire::CreateProfileModuleDirect(repeated, "Inventory", &second)};
    repeated.Finish(wire::CreateProfileDataDirect(repeated, "p3", nullptr, nullptr, false, &modules));
    const auto decodedRepeated = Helpers::DeserializeProfileData(Finished(repeated));
    ASSERT_EQ(decodedRepeated->Data.size(), 1u);
    EXPECT_EQ(decodedRepeated->Data.at("Inventory"), second);
}

// One stream serves all four refused calls, so the final check on empty text proves that none of
// them wrote a partial record before throwing.
TEST(HelpersTest, WritersRefuseIncompleteRecordsWithoutWriting) {
    korv::ProfileData noId;
    noId.Set("Inventory", {1, 2});
    std::ostringstream out;
    EXPECT_THROW(Helpers::SerializeProfileData(noId, out), korv::ArgumentNullException);
    korv::SharedMessage message;
    // The missing id now sits one level down, which shows that the check also covers a profile
    // nested in a message.
    message.ProfileData = std::make_shared<korv::ProfileData>(noId);
    EXPECT_THROW(Helpers::SerializeSharedMessage(message, out), korv::ArgumentNullException);

    // Writing a transport message needs both halves. First the profiling part is missing, then the
    // message, and each gap is refused on its own.
    network::TransportMessage transport;
    transport.Message = std::make_shared<korv::SharedMessage>();
    EXPECT_THROW(Helpers::SerializeTransportMessage(transport, out), korv::ArgumentNullException);
    transport.Message.reset();
    transport.ProfilingMessage = std::make_shared<network::ProfilingMessage>();
    EXPECT_THROW(Helpers::SerializeTransportMessage(transport, out), korv::ArgumentNullException);
    EXPECT_TRUE(out.str().empty());
}

TEST(HelpersTest, StreamsThatCannotSeekAreRefused) {
    // The default streambuf fails every seek. Reading needs to go back to the beginning, so such a
    // stream must raise an error and not pass for an empty one.
    struct ForwardOnly : std::streambuf {};
    ForwardOnly buffer;
    std::istream stream(&buffer);
    EXPECT_THROW(Helpers::DeserializeSharedMessage(stream), korv::ArgumentException);
}

TEST(HelpersTest, BytesEquals) {
    using Array = std::optional<std::vector<std::uint8_t>>;
    struct Case {
        Array left;
        Array right;
        bool equal;
    };
    // An absent array equals only another absent array. Array(std::in_place) holds an empty
    // vector, so it differs from std::nullopt although neither has any bytes.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, Array(std::in_place), false},
        {Array(std::in_place), std::nullopt, false},
        {Array({1, 2, 3}), Array({1, 2, 3}), true},
        {Array({1, 2, 3}), Array({1, 2}), false},
        {Array({1, 2, 3}), Array({1, 2, 4}), false},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(ByteArrayHelpers::BytesEquals(entry.left, entry.right), entry.equal);
    }
    // Passing one object as both arguments must give true as well.
    const Array same(std::vector<std::uint8_t>{9});
    EXPECT_TRUE(ByteArrayHelpers::BytesEquals(same, same));
}

}  // namespace
}  // namespace quarnel::zeph
