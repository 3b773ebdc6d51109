/*
 * Feeds the BSON reader and ValidateBsonDocument with damaged, oversized and deeply nested input
 * and checks that they fail with SerializationException instead of reading on. Most inputs start
 * as a correct document and have one thing changed, so the failure can be tied to that change. The
 * remaining tests pin down the neutral answers of an absent reader and the wording of a type
 * error. Body can contain itself, which lets the depth limit be tried in both directions, reading
 * and writing.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include <string>
#include <utility>
#include <vector>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/tests/support/bson_build.h"
#include "shared/framework/serialization/tests/support/log_capture.h"

namespace korv::serialization_test {

// The child pointer makes the type recursive, so it can mirror what Nested builds and can also be
// linked into a cycle.
struct Body {
    int a = 0;
    std::optional<std::string> s;
    std::shared_ptr<Body> child;
};
BOOST_DESCRIBE_STRUCT(Body, (), (a, s, child))

}  // namespace korv::serialization_test

template <>
struct korv::SerializationTraits<korv::serialization_test::Body> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace korv::serialization_test {
namespace {

// A document nested `depth` levels deep (the top level counting as 1) through elements "child".
std::vector<std::uint8_t> Nested(int depth) {
    // Depth 1 is this innermost document, and the loop adds one wrapper a pass: Nested(3) gives
    // {child: {child: {a: 1}}}.
    std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) { bson_append_int32(d, "a", -1, 1); });
    for (int level = 1; level < depth; ++level) {
        bson_t inner;
        // inner only borrows the bytes. That holds up because the new document is built in full,
        // with inner copied into it, before the assignment replaces the old buffer.
        bson_init_static(&inner, bytes.data(), bytes.size());
        bytes = BuildBson([&](bson_t* d) { bson_append_document(d, "child", -1, &inner); });
    }
    return bytes;
}

TEST(BsonReader, RejectsMalformedDocuments) {
    LogCapture capture;
    const std::vector<std::uint8_t> valid = BuildBson([](bson_t* d) {
        bson_append_int32(d, "a", -1, 1);
        bson_append_utf8(d, "s", -1, "text", -1);
    });
    // valid has 24 bytes and says so in its header. Here 21 are left, while longerThanHeader has
    // 25; the buffer size and the header must agree exactly.
    std::vector<std::uint8_t> truncated(valid.begin(), valid.end() - 3);
    std::vector<std::uint8_t> longerThanHeader = valid;
    longerThanHeader.push_back(0);
    std::vector<std::uint8_t> unknownType = valid;
    // The first 4 bytes are the length, so index 4 is the type byte of element "a".
    unknownType[4] = 0x42;
    std::vector<std::uint8_t> stringTooLong = valid;
    // The offset skips the header (4), element "a" (1 + 2 + 4) and the type and name of "s" (1 +
    // 2), which is 14. The length then claims 127 bytes, far past the end.
    stringTooLong[4 + 1 + 2 + 4 + 1 + 2] = 0x7f;  // the length of "text"
    std::vector<std::uint8_t> badUtf8 = valid;
    // The last two bytes are the string's NUL and the document's terminator, so this hits the
    // final "t" of "text".
    badUtf8[valid.size() - 3] = 0xff;
    std::vector<std::uint8_t> noTerminator = valid;
    noTerminator.back() = 1;
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, {1, 0, 0, 0}, truncated, longerThanHeader, unknownType, stringTooLong, badUtf8, noTerminator,
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_THROW(ValidateBsonDocument(cases[i]), SerializationException) << "case " << i;
        Body body;
        EXPECT_THROW(Serialization::Deserialize(cases[i], body), SerializationException) << "case " << i;
    }
    EXPECT_NO_THROW(ValidateBsonDocument(valid));
}

TEST(BsonReader, TextsAreCheckedWhereverTheirFirstWideByteLies) {
    // Names and texts of every length around the eight-byte steps of the check, with one sequence
    // at each position: valid two-byte characters pass, a stray byte or a cut sequence fails, as
    // libbson's UTF-8 check decides.
    const std::vector<std::pair<std::string, bool>> sequences = {
        {"\xc3\xa9", true}, {"\xe2\x82\xac", true}, {"\xff", false}, {"\x80", false}, {"\xc3", false}};
    // Lengths up to 18 cover two whole eight-byte steps and a remainder. With at = 7, a two-byte
    // character has its first byte in one step and its second in the next, counted from the start
    // of the text.
    for (std::size_t length = 0; length <= 18; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (const auto& [sequence, valid] : sequences) {
                std::string text(length, 'a');
                text.insert(at, sequence);
                // Checks the expected flag against libbson itself, so the table cannot drift from
                // the rule it stands for.
                ASSERT_EQ(bson_utf8_validate(text.data(), text.size(), true), valid) << length << " " << at;
                const auto asValue = BuildBson([&](bson_t* d) {
                    bson_append_utf8(d, "s", -1, text.data(), static_cast<int>(text.size()));
                });
                const auto asName = BuildBson([&](bson_t* d) {
                    bson_append_int32(d, text.c_str(), static_cast<int>(text.size()), 1);
                });
                for (const auto* bytes : {&asValue, &asName}) {
                    if (valid) {
                        EXPECT_NO_THROW(ValidateBsonDocument(*bytes)) << length << " " << at;
                    } else {
                        EXPECT_THROW(ValidateBsonDocument(*bytes), SerializationException) << length << " " << at;
                    }
                }
            }
        }
    }
}

TEST(BsonReader, BoundsNesting) {
    LogCapture capture;
    EXPECT_NO_THROW(ValidateBsonDocument(Nested(BsonLimits::MaxDepth)));
    Body body;
    // The deepest permitted document must also be readable into objects, not merely pass
    // validation.
    Serialization::Deserialize(Nested(BsonLimits::MaxDepth), body);
    EXPECT_NE(body.child, nullptr);
    try {
        Serialization::Deserialize(Nested(BsonLimits::MaxDepth + 1), body);
        // FAIL returns from the test without throwing, so the handler below does not swallow it.
        FAIL() << "expected SerializationException";
    } catch (const SerializationException& error) {
        // The limit is spelled out in the text, so a change of MaxDepth needs a change here.
        EXPECT_STREQ(error.what(), "BSON document is nested deeper than 100 levels");
    }
    // Writing a cyclic graph fails cleanly instead of recursing without end.
    auto cyclic = std::make_shared<Body>();
    cyclic->child = cyclic;
    EXPECT_THROW(Serialization::Serialize(*cyclic), SerializationException);
    // The object holds a reference to itself and would not be freed otherwise. The check above is
    // a non-fatal one, so this line runs even when it fails.
    cyclic->child.reset();
}

TEST(BsonReader, BoundsSize) {
    // All zeros is an invalid document at any size, as its header says 0. Matching the message
    // shows that it was the size limit that refused it.
    std::vector<std::uint8_t> huge(BsonLimits::MaxDocumentSize + 1, 0);
    try {
        ValidateBsonDocument(huge);
        FAIL() << "expected SerializationException";
    } catch (const SerializationException& error) {
        EXPECT_NE(std::string(error.what()).find("exceeds the limit"), std::string::npos);
    }
}

TEST(BsonReader, AbsentReaderAnswersEmptyValues) {
    const BsonReader absent = BsonReader::Absent(true);
    EXPECT_TRUE(absent.IsAbsent());
    EXPECT_TRUE(absent.IsSafeMode());
    EXPECT_EQ(absent.CurrentType(), BSON_TYPE_NULL);
    // Reading from an absent value yields the zero or empty value of the type instead of the type
    // error a present value of another type raises.
    EXPECT_EQ(absent.ReadInt32(), 0);
    EXPECT_EQ(absent.ReadInt64(), 0);
    EXPECT_FALSE(absent.ReadBoolean());
    EXPECT_TRUE(absent.ReadString().empty());
    EXPECT_TRUE(absent.ReadBinary().empty());
    EXPECT_TRUE(absent.ReadObjectId().IsEmpty());
    BsonReader child;
    // The false result tells the caller there is nothing to walk through, so child is not to be
    // used.
    EXPECT_FALSE(absent.EnterDocument(child));
}

TEST(BsonReader, TypeErrorText) {
    const std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) { bson_append_utf8(d, "a", -1, "x", -1); });
    bson_t document;
    // document borrows the memory of bytes, which therefore has to outlive the reader.
    bson_init_static(&document, bytes.data(), bytes.size());
    BsonReader element;
    ASSERT_TRUE(BsonReader::ForDocument(document).EnterDocument(element));
    // Entering leaves the reader before the first element; Next moves it onto "a". Both steps are
    // fatal checks, since ReadInt32 needs a current element.
    ASSERT_TRUE(element.Next());
    try {
        element.ReadInt32();
        FAIL() << "expected SerializationException";
    } catch (const SerializationException& error) {
        EXPECT_STREQ(error.what(), "ReadInt32 can only be called when CurrentBsonType is Int32, not when "
                                   "CurrentBsonType is String.");
    }
}

}  // namespace
}  // namespace korv::serialization_test
