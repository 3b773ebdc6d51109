/*
 * Looks beneath Helpers at the stored tables to pin the wire format: which fields are left out,
 * which are shared and which buffers are refused. Tests write with Helpers and inspect the result
 * through the generated accessors, or build a buffer by hand and read it with Helpers. Slot
 * numbers follow the field order of the schema, so reordering fields there breaks these checks.
 * The last test hands the bytes to the schema compiler as an independent reader.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/network/contract/helpers.h"
#include "client/network/contract/tests/support/wire_samples.h"
#include "client/network/contract/transport_message_generated.h"
#include "client/network/contract/wire_errors.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

namespace wire = Quarnel::Zeph::Contract;

// True when the table stores slot n (vtable offset 4 + 2n).
template <class T>
bool Stores(const T* table, int slot) {
    // An absent field yields offset 0, which the generated getters hide by returning the default.
    // The cast is needed because generated tables inherit privately from flatbuffers::Table.
    return reinterpret_cast<const flatbuffers::Table*>(table)->GetOptionalFieldOffset(
               static_cast<flatbuffers::voffset_t>(4 + 2 * slot)) != 0;
}

// Returns a reference into the given bytes without verifying them. The vector must outlive the
// reference and the transport must contain a message, as the pointer is dereferenced unchecked.
const wire::SharedMessage& MessageTable(const std::vector<std::uint8_t>& bytes) {
    return *flatbuffers::GetRoot<wire::TransportMessage>(bytes.data())->Message();
}

TEST(WireSchemaTest, DefaultScalarsAreNotStored) {
    korv::SharedMessage message;
    auto bytes = Helpers::SerializeSharedMessage(message);
    // Slot 0 is Id and slot 3 is GameSessionTime. Both are zero here, so they take no space and
    // the reader has to restore the zeros.
    EXPECT_FALSE(Stores(&MessageTable(bytes), 0));
    EXPECT_FALSE(Stores(&MessageTable(bytes), 3));
    auto decoded = Helpers::DeserializeSharedMessage(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Id, 0);
    EXPECT_EQ(decoded->GameSessionTime, 0);
    EXPECT_EQ(decoded->Route, nullptr);
    EXPECT_EQ(decoded->Data, std::nullopt);
    EXPECT_EQ(decoded->ProfileData, nullptr);
    EXPECT_EQ(decoded->Error, nullptr);

    message.Id = -1;
    message.GameSessionTime = 5;
    message.Error = std::make_shared<korv::SharedError>();
    message.ProfileData = std::make_shared<korv::ProfileData>();
    // The writer refuses a profile without an id, so even this otherwise empty one needs a value.
    message.ProfileData->Id = "p";
    bytes = Helpers::SerializeSharedMessage(message);
    // Taken only after bytes has been reassigned, since a table reference from the earlier buffer
    // would dangle.
    const auto& table = MessageTable(bytes);
    EXPECT_TRUE(Stores(&table, 0));
    EXPECT_TRUE(Stores(&table, 3));
    EXPECT_FALSE(Stores(table.Error(), 0)) << "NoError is the default code";
    EXPECT_FALSE(Stores(table.Profile(), 3)) << "false is the default cheater flag";
    EXPECT_TRUE(Stores(table.Profile(), 4)) << "an empty module dictionary is an empty vector";
    EXPECT_EQ(table.Profile()->Data()->size(), 0u);
}

TEST(WireSchemaTest, NoneAndEmptyBodiesStayDistinct) {
    korv::SharedMessage message;
    message.Data = korv::Bytes{};
    const auto empty = Helpers::SerializeSharedMessage(message);
    // Slot 2 is Data. An empty body is stored as a vector of length 0, while an absent body leaves
    // the slot out, and that is the only thing that tells the two apart.
    EXPECT_TRUE(Stores(&MessageTable(empty), 2));
    const auto decodedEmpty = Helpers::DeserializeSharedMessage(empty);
    ASSERT_TRUE(decodedEmpty->Data.has_value());
    EXPECT_TRUE(decodedEmpty->Data->empty());

    message.Data.reset();
    const auto none = Helpers::SerializeSharedMessage(message);
    EXPECT_FALSE(Stores(&MessageTable(none), 2));
    EXPECT_FALSE(Helpers::DeserializeSharedMessage(none)->Data.has_value());
}

TEST(WireSchemaTest, EqualHashesAreStoredOnce) {
    korv::SharedMessage message;
    message.PreHash = "0123456789abcdef";
    message.PostHash = "0123456789abcdef";
    const auto shared = Helpers::SerializeSharedMessage(message);
    // The accessors return pointers into the buffer, so equal pointers mean that both fields refer
    // to one stored string, not merely to equal texts.
    EXPECT_EQ(MessageTable(shared).PreHash(), MessageTable(shared).PostHash());
    const auto decoded = Helpers::DeserializeSharedMessage(shared);
    EXPECT_EQ(decoded->PreHash, "0123456789abcdef");
    EXPECT_EQ(decoded->PostHash, "0123456789abcdef");

    message.PostHash = "fedcba9876543210";
    const auto distinct = Helpers::SerializeSharedMessage(message);
    EXPECT_NE(MessageTable(distinct).PreHash(), MessageTable(distinct).PostHash());
    // A string takes a 4-byte length, its 16 characters and a closing zero, 21 bytes in all,
    // padded here to 24. The tables themselves do not grow, because both hash fields hold an
    // offset in either case.
    EXPECT_EQ(distinct.size(), shared.size() + 24) << "the second text takes its own length, bytes and padding";
}

TEST(WireSchemaTest, TransportWithoutMessageDecodesToNone) {
    flatbuffers::FlatBufferBuilder builder;
    // A root table with no fields is still a well-formed buffer. The reader therefore returns null
    // here, in contrast to the exception it throws for malformed bytes.
    builder.Finish(wire::CreateTransportMessage(builder));
    const std::vector<std::uint8_t> bytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
    EXPECT_EQ(Helpers::DeserializeSharedMessage(bytes), nullptr);
    const auto transport = Helpers::DeserializeTransportMessage(bytes);
    EXPECT_EQ(transport.Message, nullptr);
    EXPECT_EQ(transport.ProfilingMessage, nullptr);
}

TEST(WireSchemaTest, ProfilingVersionIsNeverStoredAndReadsAsOne) {
    network::TransportMessage transport;
    transport.Message = std::make_shared<korv::SharedMessage>();
    transport.ProfilingMessage = std::make_shared<network::ProfilingMessage>();
    // A value other than the default would normally be stored. The writer leaves it out all the
    // same, so the reader falls back to Ver1_0 and the 7 is lost.
    transport.ProfilingMessage->Version = static_cast<network::ProtocolVersion>(7);
    transport.ProfilingMessage->Seed = -3;
    transport.ProfilingMessage->Route = "Game/Inventory/Buy";
    // This exceeds 2147483647, the largest signed 32-bit value, so a signed field or cast on the
    // way would change it. The negative seed checks the opposite case.
    transport.ProfilingMessage->ExecutionTime = 4000000000u;
    std::ostringstream stream;
    Helpers::SerializeTransportMessage(transport, stream);
    const std::string text = stream.str();
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const auto* root = flatbuffers::GetRoot<wire::TransportMessage>(bytes.data());
    EXPECT_FALSE(Stores(root->ProfilingMessage(), 0));

    const auto decoded = Helpers::DeserializeTransportMessage(bytes);
    ASSERT_NE(decoded.ProfilingMessage, nullptr);
    EXPECT_EQ(decoded.ProfilingMessage->Version, network::ProtocolVersion::Ver1_0);
    EXPECT_EQ(decoded.ProfilingMessage->Seed, -3);
    EXPECT_EQ(decoded.ProfilingMessage->Route, "Game/Inventory/Buy");
    EXPECT_EQ(decoded.ProfilingMessage->ExecutionTime, 4000000000u);
    ASSERT_NE(decoded.Message, nullptr);
}

TEST(WireSchemaTest, BlankRouteVersionOrServiceFailsTheDecode) {
    struct Case {
        const char* version;
        const char* service;
        const char* error;
    };
    // Blank, empty and absent versions must all give the same error; a null pointer makes the
    // generated helper leave the field out. The last case has a valid version, so the check
    // reaches the service.
    const Case cases[] = {
        {"  ", "Game", "The game version is missed."},
        {"", "Game", "The game version is missed."},
        {nullptr, "Game", "The game version is missed."},
        {"1.0-1", " ", "The first SharedMessage route part is missed."},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.error);
        flatbuffers::FlatBufferBuilder builder;
        const auto route = wire::CreateMessageRouteDirect(builder, entry.version, entry.service, "Inventory", "Buy");
        const auto message = wire::CreateSharedMessage(builder, 1, route);
        builder.Finish(wire::CreateTransportMessage(builder, message));
        const std::vector<std::uint8_t> bytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
        // The message text matters as well as the type, which EXPECT_THROW could not check. An
        // exception of another type would escape and fail the test.
        try {
            Helpers::DeserializeSharedMessage(bytes);
            FAIL() << "the route must be refused";
        } catch (const korv::ArgumentNullException& error) {
            EXPECT_STREQ(error.what(), entry.error);
        }
    }
}

TEST(WireSchemaTest, MalformedBuffersAreRefusedByTheVerifier) {
    const auto valid = Helpers::SerializeSharedMessage(*testing::FullMessage());
    // Cutting off only the trailing padding leaves a valid buffer, so the last bytes are kept.
    std::vector<std::vector<std::uint8_t>> cases = {{}, {1, 0, 0}, {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0}};
    // The bound always cuts off at least nine bytes. A step of 7 shares no factor with 8, so the
    // cuts fall on every alignment in turn.
    for (std::size_t length = 0; length + 8 < valid.size(); length += 7) {
        cases.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // A string length pointing past the end of the buffer.
    auto corrupt = valid;
    const auto* table = &MessageTable(valid);
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(table->PreHash()) - valid.data());
    // The string starts with its little-endian length, so byte 3 is the highest one. The length of
    // "aa11" turns from 4 into 0x7f000004, far past the end of the buffer.
    corrupt[offset + 3] = 0x7f;
    cases.push_back(corrupt);
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_THROW(Helpers::DeserializeSharedMessage(bytes), WireFormatException);
        EXPECT_THROW(Helpers::DeserializeProfileData(bytes), WireFormatException);
    }
}

// Our bytes are plain FlatBuffers of the schema: the schema compiler decodes them to JSON itself.
TEST(WireSchemaTest, SchemaCompilerReadsWrittenMessages) {
    const auto folder = std::filesystem::temp_directory_path() / ("wire_schema_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto binary = folder / "message.bin";
    {
        auto message = testing::FullMessage();
        message->Data = korv::Bytes{1, 2, 255};
        message->ProfileData = testing::SampleProfile(1, 2);
        // The stream is closed at the end of this block, which flushes the file before the
        // compiler reads it.
        std::ofstream file(binary, std::ios::binary);
        Helpers::SerializeSharedMessage(*message, file);
    }
    // The buffers carry no file identifier, so --raw-binary is needed to have them accepted. The
    // "--" marks what follows as binary data and not schema, and --strict-json puts the field
    // names in quotes, as the expected texts below have them.
    const std::string command = std::string(FLATC_EXECUTABLE) + " --no-warnings --json --strict-json --raw-binary --root-type " +
                                "Quarnel.Zeph.Contract.TransportMessage -o " + folder.string() + " " + WIRE_SCHEMA +
                                " -- " + binary.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The compiler names its output after the input, so message.bin becomes message.json.
    std::ifstream json(folder / "message.json");
    std::stringstream text;
    text << json.rdbuf();
    std::string compact;
    // Removing spaces and newlines makes the search independent of the JSON layout. It also
    // removes spaces inside values, which is why the stack text is expected as "atInventory.Buy".
    for (const char c : text.str()) {
        if (c != ' ' && c != '\n') {
            compact += c;
        }
    }
    // The JSON is already in memory, so the folder can go before the checks, and a failed
    // expectation leaves nothing behind.
    std::filesystem::remove_all(folder);
    for (const char* expected : {"\"Id\":17", "\"Version\":\"1.4.2-118\"", "\"Service\":\"Game\"", "\"Module\":\"Inventory\"",
                                 "\"Method\":\"Buy\"", "\"Data\":[1,2,255]", "\"GameSessionTime\":1700000000",
                                 "\"PreHash\":\"aa11\"", "\"PostHash\":\"bb22\"", "\"Id\":\"player-42\"", "\"Cheater\":true",
                                 "\"Name\":\"Module0\"", "\"ErrorCode\":2000", "\"Stack\":\"atInventory.Buy\""}) {
        EXPECT_NE(compact.find(expected), std::string::npos) << expected << " in " << compact;
    }
}

}  // namespace
}  // namespace quarnel::zeph
