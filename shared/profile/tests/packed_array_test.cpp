/*
 * Checks the stored form of PackedArray: the raw bytes of the records, then one byte with the
 * record size. That last byte lets a reader step through records written with another size, which
 * the tests do by reading the same bytes into smaller and larger types. The later tests cover
 * damaged values, the size limit, and the array as a member of a stored record.
 */
#include "shared/profile/packed_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization.h"
#include "shared/profile/tests/support/self_serialized_value.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows {
namespace {

using testing::Bytes;
using testing::ReadStored;
using testing::StoredBytes;

// Small, Pair and Wide begin with the same fields and take 4, 8 and 12 bytes, so they can stand
// for one record type that shrank or grew.
struct Small {
    std::uint32_t a;
};
struct Pair {
    std::uint32_t a;
    std::uint32_t b;
};
struct Wide {
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
};
// A record with alignment padding: one byte, three padding bytes, four bytes.
struct Padded {
    std::uint8_t tag;
    std::uint32_t value;
};
// One byte more than 255, the largest size a single byte can hold.
struct TooLarge {
    std::uint8_t bytes[256];
};

// A stored record holding a packed array between two plain fields.
struct PackedHolder {
    std::int32_t head = 1;
    PackedArray<Pair> pairs;
    std::int32_t tail = 2;
};
// The stored elements are expected in the order of this list, with pairs between head and tail.
BOOST_DESCRIBE_STRUCT(PackedHolder, (), (head, pairs, tail))

}  // namespace
}  // namespace tamrows

// The specialization stands outside tamrows because C++ allows it only in a namespace that
// encloses korv's template. It must also come before the first use that would instantiate the
// general one.
template <>
struct korv::SerializationTraits<tamrows::PackedHolder> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows {
namespace {

TEST(PackedArrayTest, StoresRawRecordsFollowedByTheRecordSize) {
    const PackedArray<Pair> pairs({{1, 2}, {0x01020304, 5}, {0xFFFFFFFF, 0}});
    const Bytes stored = StoredBytes(pairs);
    // Three records of 8 bytes and the size byte make 25 bytes. The numbers are little-endian, so
    // 0x01020304 appears as 4, 3, 2, 1.
    EXPECT_EQ(stored, (Bytes{1, 0, 0, 0, 2, 0, 0, 0,  //
                             4, 3, 2, 1, 5, 0, 0, 0,  //
                             0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 8}));
    // Reading the stored bytes and writing again gives the same bytes.
    PackedArray<Pair> read;
    ReadStored(read, stored);
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read[1].a, 0x01020304u);
    EXPECT_EQ(StoredBytes(read), stored);

    // A padded record keeps its padding bytes in the stored form (the element size counts them).
    PackedArray<Padded> padded;
    // The tag is at offset 0 and the value at offset 4, after three padding bytes; the final 8 is
    // the size of the whole record.
    ReadStored(padded, Bytes{7, 0, 0, 0, 9, 0, 0, 0, 8});
    ASSERT_EQ(padded.Count(), 1);
    EXPECT_EQ(padded[0].tag, 7);
    EXPECT_EQ(padded[0].value, 9u);
    EXPECT_EQ(StoredBytes(padded), (Bytes{7, 0, 0, 0, 9, 0, 0, 0, 8}));
}

TEST(PackedArrayTest, ReadsRecordsOfAnotherSizeByTheirLeadingBytes) {
    // Sixteen data bytes with a stored size of 8 make two records, whatever type reads them. Wide
    // fills a and b from each and leaves c at 0. Small takes the first 4 bytes but still steps by
    // 8, so it sees 1 and 3 rather than 1 and 2.
    const Bytes twoPairs{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 8};
    PackedArray<Wide> grown;
    ReadStored(grown, twoPairs);
    ASSERT_EQ(grown.Count(), 2);
    EXPECT_EQ((std::vector<std::uint32_t>{grown[0].a, grown[0].b, grown[0].c, grown[1].a, grown[1].b, grown[1].c}),
              (std::vector<std::uint32_t>{1, 2, 0, 3, 4, 0}));
    PackedArray<Small> shrunk;
    ReadStored(shrunk, twoPairs);
    ASSERT_EQ(shrunk.Count(), 2);
    EXPECT_EQ(shrunk[0].a, 1u);
    EXPECT_EQ(shrunk[1].a, 3u);
}

TEST(PackedArrayTest, ShortOrSizelessValuesReadAsEmpty) {
    const struct {
        const char* what;
        // The last byte is the record size and the rest is data. In the partial case six data
        // bytes with size 4 give 6 / 4 = 1 record, and in the last case 2 / 4 gives none.
        Bytes stored;
        std::int32_t count;
    } cases[] = {
        {"no bytes", {}, 0},
        {"only a size byte", {4}, 0},
        {"size byte 0", {1, 2, 3, 4, 0}, 0},
        {"a trailing partial record is dropped", {1, 0, 0, 0, 2, 0, 4}, 1},
        {"fewer bytes than one record of the stored size", {1, 2, 4}, 0},
    };
    for (const auto& c : cases) {
        // The array starts with three records, so a read that kept or appended to the old contents
        // would show in the count.
        PackedArray<Small> array({{9}, {9}, {9}});
        ReadStored(array, c.stored);
        EXPECT_EQ(array.Count(), c.count) << c.what;
    }
}

TEST(PackedArrayTest, EmptyArraysAreNotWrittenAndHugeRecordsCannotBe) {
    PackedArray<Small> empty;
    EXPECT_FALSE(empty.ShouldSerialize());
    empty.data.push_back({1});
    EXPECT_TRUE(empty.ShouldSerialize());

    const PackedArray<TooLarge> large({TooLarge{}});
    korv::BsonWriter writer;
    // Serialize writes a bare value, so the document and an element name have to be open first.
    writer.WriteStartDocument();
    writer.WriteName("v");
    try {
        large.Serialize(writer);
        ADD_FAILURE() << "a 256-byte record was written";
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "PackedArray object data is too large");
    }
}

// As a member of a stored record the array is one binary element, left out while empty; a
// record without the element reads as empty.
TEST(PackedArrayTest, AsAMemberAnEmptyArrayIsLeftOutOfTheDocument) {
    using testing::StoredDocument;
    using testing::StoredElement;
    PackedHolder holder;
    EXPECT_EQ(StoredDocument(korv::Serialization::Serialize(holder)).Elements(),
              (std::vector<StoredElement>{{"head", BSON_TYPE_INT32}, {"tail", BSON_TYPE_INT32}}));

    holder.pairs.data = {{1, 2}, {3, 4}};
    const auto stored = korv::Serialization::Serialize(holder);
    EXPECT_EQ(StoredDocument(stored).Elements(), (std::vector<StoredElement>{{"head", BSON_TYPE_INT32},
                                                                               {"pairs", BSON_TYPE_BINARY},
                                                                               {"tail", BSON_TYPE_INT32}}));
    PackedHolder read;
    korv::Serialization::Deserialize(stored, read);
    ASSERT_EQ(read.pairs.Count(), 2);
    EXPECT_EQ(read.pairs[1].b, 4u);

    // The document read here has no pairs element, and the fields around the gap must still be
    // read.
    PackedHolder fresh;
    korv::Serialization::Deserialize(korv::Serialization::Serialize(PackedHolder{}), fresh);
    EXPECT_EQ(fresh.pairs.Count(), 0);
    EXPECT_EQ(fresh.tail, 2);
}

}  // namespace
}  // namespace tamrows
