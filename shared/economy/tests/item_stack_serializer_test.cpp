#include "shared/economy/item_stack_serializer.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/tests/support/economy_world.h"

namespace tamrows::testing {
namespace {

using configs::ItemStack;

// The bytes of a stored stack whose `amount` is the given double, beside an item type.
std::vector<std::uint8_t> StackWithAmount(double amount) {
    bson_t document = BSON_INITIALIZER;
    BSON_APPEND_INT32(&document, "type", 3);
    BSON_APPEND_DOUBLE(&document, "amount", amount);
    std::vector<std::uint8_t> bytes(bson_get_data(&document), bson_get_data(&document) + document.len);
    bson_destroy(&document);
    return bytes;
}

// A stored number is one of the stack's 32-bit words only when it is whole and within the Int32
// range; anything else (a fraction, NaN, an infinity, a huge value) is a read error naming the
// field, never a cast out of range.
TEST(ItemStackSerializerTest, AStoredNumberMustBeAWholeInt32) {
    const EconomyWorld world;
    EXPECT_EQ(korv::Serialization::Deserialize<ItemStack>(std::span<const std::uint8_t>(StackWithAmount(-2147483648.0))).amount,
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(korv::Serialization::Deserialize<ItemStack>(std::span<const std::uint8_t>(StackWithAmount(7.0))).amount, 7);
    for (const double bad : {std::nan(""), 1e178, -1e178, 2147483648.0, -2147483649.0, 0.5, std::numeric_limits<double>::infinity()}) {
        const std::vector<std::uint8_t> bytes = StackWithAmount(bad);
        try {
            (void)korv::Serialization::Deserialize<ItemStack>(std::span<const std::uint8_t>(bytes));
            ADD_FAILURE() << bad << " was read";
        } catch (const korv::SerializationException& error) {
            EXPECT_NE(std::string(error.what()).find("ItemStack field \"amount\""), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace tamrows::testing
