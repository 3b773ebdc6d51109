/*
 * Pins the exact numbers Hasher produces. Each Add multiplies the running hash by 397 and adds the
 * new value within 32 bits, and floats enter through FloatHash.
 */
#include "shared/profile/hasher.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace tamrows {
namespace {

struct Vector {
    float x;
    float y;
    float z;
};

TEST(HasherTest, AddsMultiplyBy397WithWrapAround) {
    // 0 * 397 + 1 = 1, then 1 * 397 + 2 = 399.
    EXPECT_EQ(Hasher(0).Add(1).Add(2).hash, 399);
    EXPECT_EQ(Hasher(5).Add(korv::Duration::HOUR).hash, 5 * 397 + 3600);
    // 2^31 - 1 times 397 wraps; the result is the low 32 bits of the exact product.
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(INT32_MAX) * 397u + 1u);
    EXPECT_EQ(Hasher(INT32_MAX).Add(1).hash, wrapped);
}

TEST(HasherTest, FloatsHashByBitPatternWithZerosAndNaNsCollapsed) {
    struct Case {
        float value;
        std::int32_t expected;
    };
    // Every NaN gives the same number as positive infinity, 0x7F800000, so those two share a hash.
    const Case cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 2139095040},
        {-std::numeric_limits<float>::quiet_NaN(), 2139095040},
        {std::bit_cast<float>(0x7F800001u), 2139095040},
        {std::numeric_limits<float>::infinity(), 2139095040},
        {-std::numeric_limits<float>::infinity(), static_cast<std::int32_t>(0xFF800000u)},
        {1.0f, 1065353216},
        {-1.0f, static_cast<std::int32_t>(0xBF800000u)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hasher::FloatHash(c.value), c.expected) << c.value;
        // Starting from 0 makes the product vanish, so the result is the float's own hash.
        EXPECT_EQ(Hasher(0).Add(c.value).hash, c.expected) << c.value;
    }
}

TEST(HasherTest, VectorAddsItsComponentsInOrder) {
    EXPECT_EQ(Hasher(1).Add(Vector{1.0f, 0.0f, -1.0f}).hash, Hasher(1).Add(1.0f).Add(0.0f).Add(-1.0f).hash);
    EXPECT_NE(Hasher(1).Add(Vector{1.0f, 2.0f, 3.0f}).hash, Hasher(1).Add(Vector{3.0f, 2.0f, 1.0f}).hash);
}

}  // namespace
}  // namespace tamrows
