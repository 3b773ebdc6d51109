/*
 * Builds small BSON documents with libbson's own append calls and holds the serialization helpers
 * to them: the writer's bytes, the debug and JSON texts, the order-blind comparison and the
 * reading of JSON text. The expected bytes come from BuildBson, so the writer is measured against
 * libbson and not against itself. JsonSample is the one described type here; its description and
 * its traits both have to be seen before the first call that serializes it. The tests share no
 * state, and a LogCapture lives no longer than the test that declares it.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include <string>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/tests/support/bson_build.h"
#include "shared/framework/serialization/tests/support/log_capture.h"

namespace korv::serialization_test {

// The initial values are also the values that stay out of the output: JsonSample{} renders as "{
// }" because 0, 0, an empty optional and 0.0 are not written.
struct JsonSample {
    int a = 0;
    std::int64_t big = 0;
    std::optional<std::string> text;
    double ratio = 0;
};
// Members come out in the order of this list, which the expected JSON texts below repeat, so
// reordering it breaks them.
BOOST_DESCRIBE_STRUCT(JsonSample, (), (a, big, text, ratio))

}  // namespace korv::serialization_test

// An explicit specialization must be declared in a namespace that encloses the template, so the
// test namespace is closed before it and reopened after it. It must also precede any use that
// would instantiate the traits for JsonSample.
template <>
struct korv::SerializationTraits<korv::serialization_test::JsonSample> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace korv::serialization_test {
namespace {

TEST(BsonHelpers, WriterNamesEachElementWithTheLastNameGiven) {
    // Lasting names (not copied) and copied names whose texts are gone before the value is written,
    // in turn, at both levels and around an array.
    BsonWriter writer;
    writer.WriteStartDocument();
    writer.WriteLastingName("first");
    writer.WriteInt32(1);
    // The temporary string dies at the end of this statement, so the writer needs its own copy of
    // the text until the next call uses it.
    writer.WriteName(std::string("second-name-longer-than-a-short-text"));
    writer.WriteInt32(2);
    writer.WriteLastingName("list");
    writer.WriteStartArray();
    // No name is given inside an array: the writer numbers the elements itself, "0" for the 3 and
    // "1" for the 4, as the expected list spells out.
    writer.WriteInt32(3);
    writer.WriteInt32(4);
    writer.WriteEndArray();
    writer.WriteName(std::string("inner"));
    writer.WriteStartDocument();
    writer.WriteLastingName("x");
    writer.WriteBoolean(true);
    writer.WriteName(std::string("y"));
    writer.WriteString("z");
    writer.WriteEndDocument();
    // Both nested levels have ended by now, so this name must land in the outer document again.
    writer.WriteLastingName("last");
    writer.WriteInt64(5);
    writer.WriteEndDocument();
    const auto expected = BuildBson([](bson_t* d) {
        bson_append_int32(d, "first", -1, 1);
        bson_append_int32(d, "second-name-longer-than-a-short-text", -1, 2);
        bson_t list;
        bson_append_array_begin(d, "list", -1, &list);
        bson_append_int32(&list, "0", -1, 3);
        bson_append_int32(&list, "1", -1, 4);
        bson_append_array_end(d, &list);
        bson_t inner;
        bson_append_document_begin(d, "inner", -1, &inner);
        bson_append_bool(&inner, "x", -1, true);
        bson_append_utf8(&inner, "y", -1, "z", -1);
        bson_append_document_end(d, &inner);
        bson_append_int64(d, "last", -1, 5);
    });
    EXPECT_EQ(writer.ToBytes(), expected);
}

TEST(BsonHelpers, DebugText) {
    LogCapture capture;
    // The suffix is the document's size: 4 bytes of length, 1 of type, 2 for "a" and its NUL, 4 of
    // Int32 and 1 terminator make 12.
    EXPECT_EQ(Serialization::ToDebugString(BuildBson([](bson_t* d) { bson_append_int32(d, "a", -1, 1); })),
              "{a: 1} :: 12b");
    // A null pointer gives a bare "null", with no byte count after it.
    EXPECT_EQ(Serialization::ToDebugString(static_cast<const std::vector<std::uint8_t>*>(nullptr)), "null");
    const std::vector<std::uint8_t> mixed = BuildBson([](bson_t* d) {
        bson_append_int32(d, "a", -1, 1);
        bson_append_utf8(d, "b", -1, "x", -1);
        bson_t array;
        bson_append_array_begin(d, "c", -1, &array);
        bson_append_int32(&array, "0", -1, 1);
        bson_append_int32(&array, "1", -1, 2);
        bson_append_array_end(d, &array);
        bson_append_double(d, "d", -1, 1.5);
        bson_append_int64(d, "e", -1, 7);
        bson_append_null(d, "f", -1);
        bson_append_bool(d, "g", -1, true);
        const std::uint8_t bytes[] = {1, 2, 3};
        // Binary data is shown as base64 in brackets, so the bytes 1, 2, 3 become [AQID].
        bson_append_binary(d, "h", -1, BSON_SUBTYPE_BINARY, bytes, 3);
        bson_append_maxkey(d, "i", -1);
    });
    EXPECT_EQ(Serialization::ToDebugString(mixed),
              "{a: 1, b: \"x\", c: [1, 2], d: 1.5, e: 7, f: null, g: true, h: [AQID], i: max} :: " +
                  std::to_string(mixed.size()) + "b");
    // A broken buffer gives the error's message, logged as an exception.
    const std::vector<std::uint8_t> broken = {9, 0, 0, 0, 0};
    const std::string text = Serialization::ToDebugString(broken);
    EXPECT_NE(text.find("Invalid BSON document"), std::string::npos);
    // Fatal on purpose of order: back() below needs at least one entry.
    ASSERT_FALSE(capture.Log().Entries().empty());
    EXPECT_EQ(capture.Log().Entries().back().level, MemoryLogger::Level::Exception);
}

TEST(BsonHelpers, ByteArrayToString) {
    EXPECT_EQ(Serialization::ByteArrayToString({}), "<Empty>");
    EXPECT_EQ(Serialization::ByteArrayToString(BuildBson([](bson_t* d) { bson_append_int64(d, "n", -1, 5); })),
              "{ \"n\" : NumberLong(5) }");
}

TEST(BsonHelpers, DataEqualsIgnoresElementOrderAtEqualLength) {
    const auto ab = BuildBson([](bson_t* d) {
        bson_append_int32(d, "a", -1, 1);
        bson_append_utf8(d, "b", -1, "x", -1);
    });
    const auto ba = BuildBson([](bson_t* d) {
        bson_append_utf8(d, "b", -1, "x", -1);
        bson_append_int32(d, "a", -1, 1);
    });
    const auto otherValue = BuildBson([](bson_t* d) {
        bson_append_utf8(d, "b", -1, "y", -1);
        bson_append_int32(d, "a", -1, 1);
    });
    const auto otherType = BuildBson([](bson_t* d) {
        bson_append_utf8(d, "b", -1, "x", -1);
        bson_append_double(d, "a", -1, 1);
    });
    const auto repeated = BuildBson([](bson_t* d) {
        bson_append_int32(d, "a", -1, 1);
        bson_append_int32(d, "a", -1, 1);
    });
    // Same length as repeated, 19 bytes. Both elements of repeated are found in aa, yet "b" has no
    // partner the other way, so a match looked up from one side alone would wrongly report
    // equality.
    const auto aa = BuildBson([](bson_t* d) {
        bson_append_int32(d, "a", -1, 1);
        bson_append_int32(d, "b", -1, 1);
    });
    // A null on either side counts as not equal, and so do two nulls, unlike a plain pointer
    // comparison.
    struct Case {
        const std::vector<std::uint8_t>* a;
        const std::vector<std::uint8_t>* b;
        bool equal;
    };
    const Case cases[] = {
        {&ab, &ab, true},          {&ab, &ba, true},          {&ab, &otherValue, false},
        {&ab, &otherType, false},  {&aa, &repeated, false},   {&ab, nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BsonDataEquals(c.a, c.b), c.equal);
    }
    // The same elements at a different byte length never compare equal.
    const auto abLonger = BuildBson([](bson_t* d) {
        // An Int64 takes 8 bytes where the Int32 in ab takes 4, so this document has 25 bytes
        // against 21.
        bson_append_int64(d, "a", -1, 1);
        bson_append_utf8(d, "b", -1, "x", -1);
    });
    EXPECT_FALSE(BsonDataEquals(&ab, &abLonger));
    // Nested documents compare ignoring order too; arrays in order.
    const auto nestedA = BuildBson([](bson_t* d) {
        bson_t child;
        bson_append_document_begin(d, "n", -1, &child);
        bson_append_int32(&child, "x", -1, 1);
        bson_append_int32(&child, "y", -1, 2);
        bson_append_document_end(d, &child);
    });
    const auto nestedB = BuildBson([](bson_t* d) {
        bson_t child;
        bson_append_document_begin(d, "n", -1, &child);
        // Swapping the two children leaves the length unchanged, so the result hangs on the order
        // inside "n" alone.
        bson_append_int32(&child, "y", -1, 2);
        bson_append_int32(&child, "x", -1, 1);
        bson_append_document_end(d, &child);
    });
    EXPECT_TRUE(BsonDataEquals(&nestedA, &nestedB));
}

TEST(BsonHelpers, JsonModes) {
    LogCapture capture;
    const JsonSample sample{1, 5, "q\"", 0.5};
    // Three renderings of one object: this one is a single line with 64-bit integers wrapped as
    // NumberLong, the next, with true, a single line with plain numbers, and the third, without
    // the flag, is indented and wrapped.
    EXPECT_EQ(Serialization::ToJsonString(sample),
              "{ \"a\" : 1, \"big\" : NumberLong(5), \"text\" : \"q\\\"\", \"ratio\" : 0.5 }");
    EXPECT_EQ(Serialization::SerializeToString(sample, true),
              "{ \"a\" : 1, \"big\" : 5, \"text\" : \"q\\\"\", \"ratio\" : 0.5 }");
    EXPECT_EQ(Serialization::SerializeToString(sample),
              "{\n  \"a\" : 1,\n  \"big\" : NumberLong(5),\n  \"text\" : \"q\\\"\",\n  \"ratio\" : 0.5\n}");
    EXPECT_EQ(Serialization::ToJsonString(JsonSample{}), "{ }");
    // A plain top-level value is rendered alone.
    EXPECT_EQ(Serialization::ToJsonString(std::int32_t{42}), "42");
    EXPECT_EQ(Serialization::SerializeToString(std::optional<std::string>("s"), true), "\"s\"");
    // A BSON buffer has to be a document, so a bare number that renders well as JSON cannot be
    // serialized to bytes.
    EXPECT_THROW(Serialization::Serialize(std::int32_t{42}), SerializationException);

    JsonSample read;
    // The extended JSON form {"$numberLong": "9"} is accepted as the 64-bit value 9. "ratio" is
    // missing from the text and that is no error.
    Serialization::DeserializeFromString(R"({"a": 3, "big": {"$numberLong": "9"}, "text": "t"})", read);
    EXPECT_EQ(read.a, 3);
    EXPECT_EQ(read.big, 9);
    EXPECT_EQ(read.text, "t");
    EXPECT_THROW(Serialization::DeserializeFromString("{oops", read), SerializationException);
}

}  // namespace
}  // namespace korv::serialization_test
