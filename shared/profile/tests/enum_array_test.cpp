/*
 * Checks arrays indexed by an enumeration: their length, their stored form as a document keyed by
 * position, and how reading fits stored data to the enumeration. EnumArray fills its positions
 * with values or fresh objects, while EnumArrayGameItem leaves them empty. The enumerations and
 * elements below are described so that the arrays and the serializer can inspect them.
 */
#include "shared/profile/enum_array.h"

#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/serialization/serialization.h"

namespace tamrows {
namespace {

enum class Currency : std::int32_t { Cash = 0, Money = 1, WebTokens = 2 };
BOOST_DESCRIBE_ENUM(Currency, Cash, Money, WebTokens)

enum class Slot : std::int32_t { None = -1, Hairs = 0, Hat = 8 };
// The highest value is 8, so an array over Slot has positions 0 to 8 although only two of them are
// named. None is negative and gets no position.
BOOST_DESCRIBE_ENUM(Slot, None, Hairs, Hat)

struct Amount {
    std::int32_t value = 0;
    BOOST_DESCRIBE_CLASS(Amount, (), (value), (), ())
};

struct Item {
    std::int32_t id = 0;
    BOOST_DESCRIBE_CLASS(Item, (), (id), (), ())
};

}  // namespace
}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Amount> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<tamrows::Item> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows {
namespace {

// Reads a JSON array into the enum array (an array at the top level of a document, as the
// serializer stores raw arrays).
template <class A>
void ReadArray(A& array, const std::string& json) {
    korv::Serialization::DeserializeFromString(json, array);
}

TEST(EnumArrayTest, FreshArrayIsWrittenWithEveryPosition) {
    EnumArray<Currency, Amount> currency;
    // A zero `value` is left out of each element, but the element itself is still written, so
    // every position keeps its number.
    EXPECT_EQ(korv::Serialization::ToJsonString(currency), R"({ "0" : { }, "1" : { }, "2" : { } })");
    currency[Currency::Money].value = 5;
    EXPECT_EQ(currency[Currency::Money].value, 5) << "positions are changed in place";
}

TEST(EnumArrayTest, ReadsAreFittedToTheEnumeration) {
    // Two stored elements are padded to three, five are cut to the first three, and an empty
    // document gives three defaults.
    const struct {
        const char* stored;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {R"({"0": {"value": 1}, "1": {"value": 2}})", {1, 2, 0}},
        {R"({"0": {"value": 1}, "1": {"value": 2}, "2": {"value": 3}, "3": {"value": 4}, "4": {"value": 5}})", {1, 2, 3}},
        {R"({})", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EnumArray<Currency, Amount> currency;
        ReadArray(currency, c.stored);
        std::vector<std::int32_t> values;
        for (const Amount& amount : currency.GetBackingData()) values.push_back(amount.value);
        EXPECT_EQ(values, c.expected) << c.stored;
    }
}

TEST(EnumArrayTest, NullGivesFreshObjectsAndHeldObjectsAreFilledInPlace) {
    EnumArray<Currency, std::shared_ptr<Item>> items;
    // Keeps a second pointer to the object, so that later checks can tell filling it from
    // replacing it.
    const std::shared_ptr<Item> first = items[Currency::Cash];
    ASSERT_NE(first, nullptr);
    EXPECT_NE(items[Currency::Money], first) << "positions never share an object";

    ReadArray(items, R"({"0": {"id": 4}})");
    EXPECT_EQ(items[Currency::Cash], first);
    EXPECT_EQ(first->id, 4);
    // The document had only position 0, yet the positions it lacks still hold an object.
    ASSERT_NE(items[Currency::WebTokens], nullptr);

    // Builds a document with one null member and moves a reader onto it, so that Deserialize
    // receives the null itself.
    korv::BsonWriter writer;
    writer.WriteStartDocument();
    writer.WriteName("a");
    writer.WriteNull();
    writer.WriteEndDocument();
    const auto bytes = writer.ToBytes();
    bson_t bson;
    // bson_init_static does not copy, so `bytes` must stay alive while the reader is in use.
    bson_init_static(&bson, bytes.data(), bytes.size());
    korv::BsonReader members;
    ASSERT_TRUE(korv::BsonReader::ForDocument(bson).EnterDocument(members));
    ASSERT_TRUE(members.Next());
    items.Deserialize(members);
    EXPECT_EQ(items.GetBackingData().size(), 3U);
    // A null replaces the held object. `first` still owns the old one, so the new object cannot
    // have the same address.
    EXPECT_NE(items[Currency::Cash], first);
}

TEST(EnumArrayTest, GameItemPositionsStartEmptyAndNegativeValuesHaveNone) {
    EnumArrayGameItem<Slot, Item> clothing;
    EXPECT_EQ(clothing.GetBackingData().size(), 9U);
    EXPECT_EQ(clothing[Slot::Hat], nullptr);
    EXPECT_THROW(clothing[Slot::None], korv::IndexOutOfRangeException);
    using Clothing = EnumArrayGameItem<Slot, Item>;
    // keys() lists only the named, non-negative values, so neither None nor the unnamed positions
    // 1 to 7 appear.
    EXPECT_EQ(Clothing::keys(), (std::vector<Slot>{Slot::Hairs, Slot::Hat}));

    // A given vector is not padded to the three currencies: it has one element, so index 1 is out
    // of range.
    EnumArray<Currency, std::int32_t> given(std::vector<std::int32_t>{7});
    EXPECT_EQ(given[Currency::Cash], 7);
    EXPECT_THROW(given[Currency::Money], korv::IndexOutOfRangeException) << "kept at the given length until a read";
}

}  // namespace
}  // namespace tamrows
