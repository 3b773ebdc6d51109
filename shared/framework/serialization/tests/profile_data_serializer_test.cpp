/*
 * Checks the serializer for ProfileData, which stores a few identity elements followed by named
 * modules, each module kept as the raw bytes of a BSON document. Module builds such a document,
 * Names lists the element names of a result in order, and the tests pass whole, partial and
 * malformed profiles through Serialization. Unlike a regular object, a profile read over an
 * existing one keeps what the stored document does not mention.
 */
#include <gtest/gtest.h>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/tests/support/bson_build.h"

namespace korv::serialization_test {
namespace {

Bytes Module(const char* field, int value) {
    return BuildBson([&](bson_t* d) { bson_append_int32(d, field, -1, value); });
}

std::vector<std::string> Names(const Bytes& document) {
    // bson_init_static only wraps the caller's bytes, so there is nothing to destroy; the names
    // are copied into strings and stay valid after the document is gone.
    bson_t bson;
    bson_init_static(&bson, document.data(), document.size());
    bson_iter_t iter;
    bson_iter_init(&iter, &bson);
    std::vector<std::string> names;
    while (bson_iter_next(&iter)) names.emplace_back(bson_iter_key(&iter));
    return names;
}

TEST(ProfileDataSerializerTest, WritesIdentityThenModulesWithTheirBytesUnchanged) {
    ProfileData profile;
    profile.Id = "p1";
    profile.Version = StringVersion::FromString("1.2-7");
    profile.IsCheater = true;
    profile.Set("A", Module("x", 1));
    profile.Set("B", Module("y", 2));

    const Bytes bytes = Serialization::Serialize(profile);
    // Neither an unset Hash nor IsCheater, although true, gets an element. That is why IsCheater
    // is false again after the read below.
    EXPECT_EQ(Names(bytes), (std::vector<std::string>{"_id", "_version", "A", "B"}));
    EXPECT_EQ(BsonToDebugText(bytes), R"({_id: "p1", _version: "1.2-7", A: {x: 1}, B: {y: 2}})");

    const ProfileData read = Serialization::Deserialize<ProfileData>(bytes);
    EXPECT_EQ(read.Id, "p1");
    EXPECT_FALSE(read.Hash.has_value());
    EXPECT_EQ(ToText(read.Version), "1.2-7");
    EXPECT_FALSE(read.IsCheater);
    EXPECT_EQ(read.Data, profile.Data);
}

TEST(ProfileDataSerializerTest, ObjectIdBecomesLowerCaseHexAndStateIsDropped) {
    const Bytes stored = BuildBson([](bson_t* d) {
        bson_oid_t oid;
        // The digits are given in upper case, but an id stored as an ObjectId is turned into
        // lower-case text in Id.
        bson_oid_init_from_string(&oid, "65A1B2C3D4E5F60718293A4B");
        bson_append_oid(d, "_id", -1, &oid);
        bson_append_utf8(d, "pstate", -1, "gone", -1);
        bson_t module;
        bson_append_document_begin(d, "A", -1, &module);
        bson_append_int32(&module, "x", -1, 1);
        bson_append_document_end(d, &module);
    });
    const ProfileData read = Serialization::Deserialize<ProfileData>(stored);
    EXPECT_EQ(read.Id, "65a1b2c3d4e5f60718293a4b");
    // Only A counts as a module: _id goes to its own member and pstate is discarded, so looking it
    // up gives null.
    EXPECT_EQ(read.Data.size(), 1u);
    EXPECT_EQ(read["pstate"], nullptr);
    ASSERT_NE(read["A"], nullptr);
    EXPECT_EQ(*read["A"], Module("x", 1));
}

TEST(ProfileDataSerializerTest, PatchReadsOverAWholeProfile) {
    ProfileData whole;
    whole.Id = "p1";
    whole.Hash = "h1";
    whole.Set("A", Module("a", 1));
    whole.Set("B", Module("b", 1));
    ProfileData patch;
    patch.Hash = "h2";
    patch.Set("B", Module("b", 2));

    // The patch carries Hash and B alone. Id and module A must survive the read, while the patch's
    // h2 and its B replace the older values.
    Serialization::Deserialize(Serialization::Serialize(patch), whole);
    EXPECT_EQ(whole.Id, "p1");
    EXPECT_EQ(whole.Hash, "h2");
    EXPECT_EQ(*whole["A"], Module("a", 1));
    EXPECT_EQ(*whole["B"], Module("b", 2));
}

TEST(ProfileDataSerializerTest, MistypedElementsFailWithTheReaderError) {
    // Three kinds of mismatch: a number where a module document belongs, a number where the hash
    // text belongs, and a version text without a dash.
    const Bytes badModule = BuildBson([](bson_t* d) { bson_append_int32(d, "A", -1, 1); });
    const Bytes badHash = BuildBson([](bson_t* d) { bson_append_int32(d, "_hash", -1, 1); });
    const Bytes badVersion = BuildBson([](bson_t* d) { bson_append_utf8(d, "_version", -1, "nodash", -1); });
    for (const Bytes* bytes : {&badModule, &badHash, &badVersion}) {
        ProfileData target;
        EXPECT_THROW(Serialization::Deserialize(*bytes, target), SerializationException);
    }
    // An embedded module whose last byte is not the terminator fits its parent but is no document.
    const Bytes unterminated{0x14, 0, 0, 0, 0x03, 'm', 0, 0x0c, 0, 0, 0, 0x10, 's', 'e', 's', 's', 'i', 'o', 'n', 0};
    ProfileData target;
    EXPECT_THROW(Serialization::Deserialize(unterminated, target), SerializationException);
    EXPECT_TRUE(target.Data.empty());

    ProfileData broken;
    // Set accepts these three bytes; the error comes when the profile is written, as the shortest
    // BSON document has 5 bytes.
    broken.Set("A", Bytes{1, 2, 3});
    EXPECT_THROW(Serialization::Serialize(broken), SerializationException);
}

}  // namespace
}  // namespace korv::serialization_test
