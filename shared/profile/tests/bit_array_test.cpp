/*
 * Checks how the bit arrays and the byte dictionary lay their contents out as bytes, and which
 * indexes and keys they accept. Each test fills an object through its setters or through
 * ReadStored, then compares the backing bytes with literal values or reads single entries back.
 * Bits count from the lowest bit of the first byte, and what lies past the stored bytes reads as
 * false.
 */
#include "shared/profile/bit_array.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/byte_dictionary.h"
#include "shared/profile/tests/support/self_serialized_value.h"

namespace tamrows {
namespace {

using testing::Bytes;
using testing::ReadStored;
using testing::StoredBytes;

TEST(BitArrayTest, SettingBitsGrowsOnlyForTrueBits) {
    BitArray bits(0);
    EXPECT_TRUE(bits.GetBackingData().empty());
    bits.Set(9, true);
    // Bit 9 lands in byte 9 / 8 = 1 at position 9 % 8 = 1, hence 0x02; byte 0 is added as zero
    // filling.
    EXPECT_EQ(StoredBytes(bits), (Bytes{0x00, 0x02}));
    // An absent bit already reads as false, so writing false past the end stores nothing and the
    // size stays at 2.
    bits.Set(100, false);
    EXPECT_EQ(bits.GetBackingData().size(), 2U);
    EXPECT_TRUE(bits[9]);
    EXPECT_FALSE(bits[8]);
    EXPECT_FALSE(bits[1000]);
    EXPECT_FALSE(bits[-1]);
}

TEST(BitArrayTest, CapacityConstructors) {
    // The capacity is in bits and rounds up to whole bytes: 17 bits take 3. A negative capacity
    // counts as none.
    EXPECT_EQ(BitArray(17).GetBackingData(), (Bytes{0, 0, 0}));
    EXPECT_TRUE(BitArray(-5).GetBackingData().empty());
}

TEST(BitArrayTest, IndexLimits) {
    BitArray bits;
    bits.Set(65535, true);
    // 65535 is the last index Set accepts, and it needs 65535 / 8 + 1 = 8192 bytes.
    EXPECT_EQ(bits.GetBackingData().size(), 8192U);
    try {
        bits.Set(65536, true);
        FAIL() << "bit 65536 must not be settable";
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Bit index is too large");
    }
    EXPECT_EQ(bits.GetBackingData().size(), 8192U);
    EXPECT_FALSE(bits[65536]);

    CloudIdBitArray clouds;
    EXPECT_FALSE(clouds[CloudId::Special]);
    EXPECT_THROW(clouds.Set(CloudId::Special, true), korv::IndexOutOfRangeException);
    // Unlike the plain array, which ignores a false past its end, the enum version refuses an
    // unusable id even when the value is false. Reading such an id merely answers false.
    EXPECT_THROW(clouds.Set(CloudId::None, false), korv::IndexOutOfRangeException);
    EXPECT_TRUE(clouds.GetBackingData().empty());
    clouds.Set(static_cast<CloudId>(3), true);
    EXPECT_TRUE(clouds[static_cast<CloudId>(3)]);
}

TEST(BitArrayTest, ClearNeverShrinks) {
    BitArray bits(80);
    bits.Set(3, true);
    // Clear(16) needs only 2 bytes, but the 10 bytes made for 80 bits stay and are zeroed.
    // Clear(200) then grows them to 25.
    bits.Clear(16);
    EXPECT_EQ(bits.GetBackingData(), Bytes(10, 0));
    bits.Clear(200);
    EXPECT_EQ(bits.GetBackingData(), Bytes(25, 0));
    bits.Set(3, true);
    bits.EnsureCapacity(300);
    // 300 bits round up to 38 bytes, and growing this way keeps the bits already set, unlike
    // Clear.
    EXPECT_EQ(bits.GetBackingData().size(), 38U);
    EXPECT_TRUE(bits[3]);
}

TEST(BitArrayTest, ReadsStoredBytesAndHashesThem) {
    FileIdBitArray bits;
    // 0x05 holds bits 0 and 2, and 0x80 in the second byte is bit 8 + 7 = 15. Indexes 16 to 23 lie
    // past the data and must read false.
    ReadStored(bits, {0x05, 0x80});
    for (std::int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(bits[static_cast<korv::FileId>(i)], i == 0 || i == 2 || i == 15) << i;
    }
    BitArray hashed(Bytes{0xFF, 0x01});
    EXPECT_EQ(hashed.GetContentHash(), 256);
    BitArray copy = hashed.GetCopy();
    copy.Set(1, true);
    EXPECT_EQ(hashed.GetBackingData(), (Bytes{0xFF, 0x01})) << "the copy owns its bytes";
}

TEST(ByteDictionaryTest, StoredAsKeyValuePairsInEntryOrder) {
    ByteDictionary dictionary;
    dictionary.Set(1, 10);
    dictionary.Add(2, 20);
    EXPECT_EQ(StoredBytes(dictionary), (Bytes{0x01, 0x0A, 0x02, 0x14}));
    EXPECT_THROW(dictionary.Add(2, 30), korv::ArgumentException);
    EXPECT_EQ(dictionary[2], 20);

    // Removal by pair needs the value to match too: key 2 holds 20, so asking for 21 removes
    // nothing.
    EXPECT_FALSE(dictionary.Remove({2, 21}));
    EXPECT_TRUE(dictionary.Remove(2));
    EXPECT_EQ(StoredBytes(dictionary), (Bytes{0x01, 0x0A}));

    ByteDictionary read;
    ReadStored(read, {0x01, 0x0A});
    EXPECT_EQ(read.Count(), 1);
    EXPECT_EQ(read[1], 10);
    EXPECT_THROW(read[2], korv::KeyNotFoundException);
}

TEST(ByteDictionaryTest, ReadingKeepsTheLastPairOfAKeyAndIgnoresAnOddByte) {
    ByteDictionary dictionary;
    dictionary.Set(9, 9);
    // The pairs are (7, 1) and (7, 2), with 0x05 left over as a key without a value. Key 9 from
    // before the read is gone, since reading replaces the contents.
    ReadStored(dictionary, {0x07, 0x01, 0x07, 0x02, 0x05});
    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_EQ(dictionary[7], 2);
    EXPECT_EQ(dictionary.GetBackingData().size(), 5U) << "the bytes are kept as read";
    dictionary.Clear();
    EXPECT_EQ(dictionary.Count(), 0);
    EXPECT_TRUE(dictionary.GetBackingData().empty());
}

}  // namespace
}  // namespace tamrows
