/*
 * Covers the members that hold raw BSON, namely ByteBuffer, BsonValue and BsonDocument, then key
 * lookup on a reader, the stream and run-time-typed entry points, and the bit-level enumeration
 * conversions. Raw carries one member of each generic kind plus a plain count, which shows whether
 * reading stays in step after an unusual value. Targets are often filled beforehand, so that a
 * null result must come from the read itself. The calls that take a typeid work on registered
 * types, so RegisterType comes before them.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include <sstream>

#include "shared/framework/serialization/bson_extensions.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/serialization_utilities.h"
#include "shared/framework/serialization/tests/support/bson_build.h"
#include "shared/framework/serialization/tests/support/log_capture.h"

namespace korv::serialization_test {

// One member of each generic kind.
struct Raw {
    ByteBuffer buffer;
    BsonValue value;
    BsonDocument document;
    std::int32_t count = 0;
};
BOOST_DESCRIBE_STRUCT(Raw, (), (buffer, value, document, count))

}  // namespace korv::serialization_test

template <>
struct korv::SerializationTraits<korv::serialization_test::Raw> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace korv::serialization_test {
namespace {

// A 12-byte document {a: n}, used wherever some valid BSON content is needed.
std::vector<std::uint8_t> Doc(std::int32_t a) {
    return BuildBson([&](bson_t* d) { BSON_APPEND_INT32(d, "a", a); });
}

TEST(GenericValues, RoundTripsAndStoredForms) {
    LogCapture capture;
    struct Case {
        const char* name;
        Raw value;
        const char* debugText;
    };
    Raw full;
    full.buffer = ByteBuffer(Doc(1));
    full.value = BsonValue::String("x");
    // "_id" is written first whatever its stored position.
    full.document = BsonDocument::Of({{"b", BsonValue::Int32(2)}, {"_id", BsonValue::Int32(9)}});
    Raw embedded;
    const BsonDocument outer = BsonDocument::FromBytes(BuildBson([](bson_t* d) {
        bson_t inner;
        BSON_APPEND_DOCUMENT_BEGIN(d, "v", &inner);
        BSON_APPEND_INT32(&inner, "a", 5);
        bson_append_document_end(d, &inner);
    }));
    embedded.value = *outer.Get("v");
    // The sizes can be added up: 4 bytes of length, 20 for buffer (1 + 7 + 12), 13 for value (1 +
    // 6 + 6), 31 for document (1 + 9 + 21) and 1 terminator give 69. The zero count takes no
    // space.
    const Case cases[] = {
        {"nulls are left out", Raw{}, "{} :: 5b"},
        {"every kind", full, "{buffer: {a: 1}, value: \"x\", document: {_id: 9, b: 2}} :: 69b"},
        {"embedded document value", embedded, "{value: {a: 5}} :: 24b"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Serialization::Serialize(c.value);
        EXPECT_EQ(Serialization::ToDebugString(bytes), c.debugText) << c.name;
        Raw back;
        // For the case of nulls these values have no counterpart in the bytes, so the comparison
        // holds only if reading resets them.
        back.buffer = ByteBuffer(Doc(7));
        back.value = BsonValue::Int32(7);
        Serialization::Deserialize(bytes, back);
        EXPECT_EQ(back.buffer, c.value.buffer) << c.name;
        EXPECT_EQ(back.value, c.value.value) << c.name;
        // The document read back starts with _id while the one in "every kind" was built with b
        // first, and the two must still be equal.
        EXPECT_EQ(back.document, c.value.document) << c.name;
    }
    // A top-level generic document keeps its bytes.
    const std::vector<std::uint8_t> top = Doc(3);
    EXPECT_EQ(Serialization::Deserialize<BsonDocument>(top).Bytes().size(), top.size());
    EXPECT_EQ(Serialization::Deserialize<ByteBuffer>(top), ByteBuffer(top));
}

TEST(GenericValues, StoredValuesOfOtherTypes) {
    LogCapture capture;
    // The first three elements do not fit a filled member: buffer gets an Int32 and the other two
    // a null. All three must end as null without an error.
    const std::vector<std::uint8_t> mistyped = BuildBson([](bson_t* d) {
        BSON_APPEND_INT32(d, "buffer", 1);
        BSON_APPEND_NULL(d, "value");
        BSON_APPEND_NULL(d, "document");
        BSON_APPEND_INT32(d, "count", 4);
    });
    Raw read;
    read.buffer = ByteBuffer(Doc(1));
    read.value = BsonValue::Int32(1);
    read.document = BsonDocument::Of({});
    Serialization::Deserialize(mistyped, read);
    EXPECT_TRUE(read.buffer.IsNull());
    EXPECT_TRUE(read.value.IsNull());
    EXPECT_TRUE(read.document.IsNull());
    // Proves that the mistyped elements before it were passed over completely.
    EXPECT_EQ(read.count, 4);

    // BsonDocument is stricter than ByteBuffer: a stored value that is neither a document nor null
    // raises NotSupportedException.
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {BuildBson([](bson_t* d) { BSON_APPEND_INT32(d, "document", 1); }), "Unable to deserialize Int32 as BsonDocument"},
        {BuildBson([](bson_t* d) { BSON_APPEND_UTF8(d, "document", "x"); }), "Unable to deserialize String as BsonDocument"},
    };
    for (const Case& c : cases) {
        Raw target;
        try {
            Serialization::Deserialize(c.bytes, target);
            // Records the failure without leaving the test, so the next case still runs.
            ADD_FAILURE() << c.message;
        } catch (const NotSupportedException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(GenericValues, LookupLeavesTheReaderInPlace) {
    const std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) {
        BSON_APPEND_UTF8(d, "name", "Garden");
        BSON_APPEND_INT32(d, "level", 12);
        BSON_APPEND_NULL(d, "none");
    });
    bson_t document;
    bson_init_static(&document, bytes.data(), bytes.size());
    const BsonReader reader = BsonReader::ForDocument(document);
    struct Case {
        const char* key;
        std::int32_t integer;
        std::optional<std::string> text;
    };
    // The order is deliberate for the check: "level" is stored after "name", so the second lookup
    // succeeds only if the first did not move the reader.
    const Case cases[] = {{"level", 12, std::nullopt}, {"name", 0, "Garden"}, {"missing", 0, std::nullopt}};
    for (const Case& c : cases) {
        if (c.text) {
            EXPECT_EQ(BsonExtensions::LookupString(reader, c.key), c.text) << c.key;
        } else {
            EXPECT_EQ(BsonExtensions::LookupInt(reader, c.key), c.integer) << c.key;
        }
    }
    // A stored null and a missing key give the same empty result.
    EXPECT_EQ(BsonExtensions::LookupString(reader, "none"), std::nullopt);
    EXPECT_EQ(BsonExtensions::LookupString(reader, "missing"), std::nullopt);
    // A key that is present with another type is an error, in contrast to a missing one, which
    // gives 0.
    EXPECT_THROW(BsonExtensions::LookupInt(reader, "name"), SerializationException);
    EXPECT_TRUE(reader.IsTopLevel());
    EXPECT_EQ(BsonExtensions::LookupInt(BsonReader::Absent(), "level"), 0);
}

TEST(GenericValues, StreamAndUntypedEntryPoints) {
    LogCapture capture;
    // Makes Raw known by its typeid; a type without registration is refused, as the stringstream
    // shows further down.
    Serialization::RegisterType<Raw>();
    Raw value;
    value.count = 3;
    value.value = BsonValue::Int32(8);

    std::stringstream stream;
    Serialization::SerializeToStream(stream, value);
    // Appends a second document directly behind the first.
    Serialization::SerializeToStreamDynamic(stream, &value, typeid(Raw));
    Raw first;
    // Must consume exactly one document, found by its length prefix, or the next read would start
    // in the wrong place.
    Serialization::Deserialize(stream, first);
    EXPECT_EQ(first.count, 3);
    const std::shared_ptr<void> second = Serialization::Deserialize(stream, typeid(Raw));
    // The void pointer may be cast to Raw because typeid(Raw) was the type asked for.
    EXPECT_EQ(static_cast<Raw*>(second.get())->value, BsonValue::Int32(8));
    EXPECT_EQ(Serialization::SerializeDynamic(&value, typeid(Raw)), Serialization::Serialize(value));
    // Filling an existing object keeps it.
    auto existing = std::make_shared<Raw>();
    EXPECT_EQ(Serialization::Deserialize(Serialization::Serialize(value), typeid(Raw), existing), existing);
    EXPECT_EQ(existing->count, 3);
    EXPECT_THROW(Serialization::SerializeDynamic(&value, typeid(std::stringstream)), NotSupportedException);

    // A short stream or a hostile length fails before anything is allocated for it.
    const std::string hostile[] = {std::string("\x05\x00", 2), std::string("\xff\xff\xff\x7f\x00", 5),
                                   std::string("\x02\x00\x00\x00", 4), std::string("\x0c\x00\x00\x00\x10", 5)};
    // In turn: 2 bytes, too few for the length itself; a length of 2147483647; a length of 2,
    // below the 5 bytes of an empty document; and a length of 12 with one byte following. The
    // strings are built with explicit sizes because they contain NUL bytes.
    for (const std::string& bytes : hostile) {
        std::stringstream input(bytes);
        Raw target;
        EXPECT_THROW(Serialization::Deserialize(input, target), SerializationException) << bytes.size();
    }
}

// These enumerations sit in the unnamed namespace, so they stay apart from the Small and Wide of
// collection_serializers_test.cpp.
enum class Small : std::int8_t { Minus = -1, One = 1 };
enum class Wide : std::int64_t { Big = 0x100000002 };

TEST(GenericValues, BitReinterpretations) {
    EXPECT_EQ(SerializationUtilities::EnumToInt(Small::One), 1);
    // The byte of -1 only: the other three bytes stay 0.
    EXPECT_EQ(SerializationUtilities::EnumToInt(Small::Minus), 0xff);
    // An enumeration wider than 4 bytes loses its upper half: 0x100000002 leaves 2.
    EXPECT_EQ(SerializationUtilities::EnumToInt(Wide::Big), 2);
    // Just the low byte of 0x1ff is used, and 0xff as a signed byte is -1.
    EXPECT_EQ(SerializationUtilities::IntToEnum<Small>(0x1ff), Small::Minus);
    // The upper 4 bytes are filled with zeros and not with the sign, so -1 becomes 4294967295.
    EXPECT_EQ(SerializationUtilities::IntToEnum<Wide>(-1), static_cast<Wide>(0xffffffff));
    // The bits are kept and the number is not converted: 1.0f has the IEEE pattern 0x3f800000,
    // where a conversion would give 1.
    EXPECT_EQ((SerializationUtilities::Reinterpret<float, std::int32_t>(1.0f)), 0x3f800000);
    EXPECT_EQ((SerializationUtilities::Reinterpret<std::uint32_t, float>(0xc0000000u)), -2.0f);
}

}  // namespace
}  // namespace korv::serialization_test
