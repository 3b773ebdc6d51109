/*
 * Checks how lists, nullable arrays, sets, dictionaries, tuples, enumerations and time values are
 * stored, and what reading does to an object that already holds data. Most tests fill a Holder,
 * read JSON-made bytes into it and compare both values and object identity, because reading
 * updates in place where it can. The order of slots in SlotMap and SlotSet is visible in the
 * written bytes, so several expectations depend on the sequence of inserts and removals. Canonical
 * serves where the integer width matters, Debug where a short text will do.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/tests/support/bson_build.h"
#include "shared/framework/serialization/tests/support/log_capture.h"

namespace korv::serialization_test {

// These types have external linkage, so another source file linked into the same program must not
// define a different type of the same name in this namespace.
struct Element {
    int value = 0;
};
BOOST_DESCRIBE_STRUCT(Element, (), (value))

enum class Small : std::uint8_t { None = 0 };
// The four enumerations differ in underlying type, which decides whether a value is stored as
// Int32 or Int64.
enum class Short : std::int16_t { None = 0 };
enum class Wide : std::int64_t { None = 0 };
enum class Kind : std::int32_t { None = 0, Seven = 7 };

// The member names are also the element names in the stored document, as the JSON inputs below
// show.
struct Holder {
    std::vector<std::shared_ptr<Element>> list;
    // The optional is what separates a null array from an empty one; list has no such state and
    // turns null into empty.
    std::optional<std::vector<Element>> array;
    SlotSet<std::string> set;
    SlotMap<Kind, std::shared_ptr<Element>> byKind;
    SlotMap<std::string, int> counts;
    std::pair<int, std::string> pair{0, ""};
    std::tuple<int, bool, std::string> triple{0, false, ""};
};
BOOST_DESCRIBE_STRUCT(Holder, (), (list, array, set, byKind, counts, pair, triple))

struct Enums {
    Small small = Small::None;
    Short shortValue = Short::None;
    Kind kind = Kind::None;
    Wide wide = Wide::None;
};
BOOST_DESCRIBE_STRUCT(Enums, (), (small, shortValue, kind, wide))

struct Times {
    Timestamp at;
    Duration length;
    ProfileDay day;
};
BOOST_DESCRIBE_STRUCT(Times, (), (at, length, day))

}  // namespace korv::serialization_test

// Specialized at global scope, since a namespace enclosing the template is required, and ahead of
// the first use for these types.
template <>
struct korv::SerializationTraits<korv::serialization_test::Element> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<korv::serialization_test::Holder> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<korv::serialization_test::Enums> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<korv::serialization_test::Times> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace korv::serialization_test {
namespace {

// Canonical extended JSON names the stored type, $numberInt or $numberLong, which the debug text
// does not show.
std::string Canonical(const std::vector<std::uint8_t>& bytes) {
    bson_t document;
    bson_init_static(&document, bytes.data(), bytes.size());
    return BsonToJson(document, JsonOutputMode::Canonical);
}

// Unlike Serialization::ToDebugString, this text carries no byte count at the end.
std::string Debug(const std::vector<std::uint8_t>& bytes) { return BsonToDebugText(bytes); }

// Turns JSON into BSON bytes through libbson, so the inputs do not depend on the serializer under
// test. The text has to be valid JSON.
std::vector<std::uint8_t> FromJson(const char* json) {
    bson_error_t error;
    bson_t* document = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(json), -1, &error);
    // A non-fatal check, as the fatal ones return without a value and cannot be used in a function
    // that returns one.
    EXPECT_NE(document, nullptr) << error.message;
    // The bytes are copied out here because bson_destroy frees the document's memory.
    std::vector<std::uint8_t> bytes(bson_get_data(document), bson_get_data(document) + document->len);
    bson_destroy(document);
    return bytes;
}

TEST(CollectionSerializersTest, ListReadFromShorterArrayKeepsLeadingElementObjects) {
    Holder holder;
    for (int i = 1; i <= 3; ++i) holder.list.push_back(std::make_shared<Element>(Element{i}));
    // Holding these two pointers keeps the original objects alive, so an equal pointer later means
    // the same object and not a reused address.
    const auto first = holder.list[0];
    const auto second = holder.list[1];

    // Three elements meet an array of two: the first two objects are refilled in place and the
    // third is dropped.
    Serialization::Deserialize(FromJson(R"({"list": [{"value": 10}, {"value": 20}]})"), holder);

    ASSERT_EQ(holder.list.size(), 2u);
    EXPECT_EQ(holder.list[0], first);
    EXPECT_EQ(holder.list[1], second);
    EXPECT_EQ(first->value, 10);
    EXPECT_EQ(second->value, 20);

    // Growing again keeps the existing objects and creates one for the new third position.
    Serialization::Deserialize(FromJson(R"({"list": [{"value": 1}, {"value": 2}, {"value": 3}]})"), holder);
    ASSERT_EQ(holder.list.size(), 3u);
    EXPECT_EQ(holder.list[0], first);
    EXPECT_EQ(holder.list[2]->value, 3);
}

// Containers read as empty from a null or an absent value; an array reads as null.
TEST(CollectionSerializersTest, NullOrAbsentContainersReadEmptyAndArraysNull) {
    // The first text leaves the members out, the second stores them as null; both must have the
    // same effect.
    for (const char* json : {R"({})", R"({"list": null, "array": null, "set": null, "byKind": null, "counts": null})"}) {
        Holder holder;
        // Each member starts with content, so an empty result proves that reading cleared it.
        holder.list.push_back(std::make_shared<Element>());
        holder.array.emplace(1);
        holder.set.insert("x");
        holder.byKind[Kind::Seven] = std::make_shared<Element>();
        holder.counts["a"] = 1;
        Serialization::Deserialize(FromJson(json), holder);
        EXPECT_TRUE(holder.list.empty()) << json;
        EXPECT_FALSE(holder.array.has_value()) << json;
        EXPECT_TRUE(holder.set.empty()) << json;
        EXPECT_TRUE(holder.byKind.empty()) << json;
        EXPECT_TRUE(holder.counts.empty()) << json;
    }
    // Empty containers are written; a null array is not.
    EXPECT_EQ(Debug(Serialization::Serialize(Holder{})),
              R"({list: [], set: [], byKind: {}, counts: {}, pair: [0, ""], triple: [0, false, ""]})");
}

TEST(CollectionSerializersTest, EnumKeysAreDecimalAndDictionaryReadsMerge) {
    Holder holder;
    holder.byKind[Kind::Seven] = std::make_shared<Element>(Element{1});
    holder.byKind[static_cast<Kind>(-3)] = std::make_shared<Element>(Element{2});
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(holder);
    // Keys are the enumeration's number in decimal, sign included, even for Seven, which has a
    // name.
    EXPECT_NE(Debug(bytes).find("byKind: {7: {value: 1}, -3: {value: 2}}"), std::string::npos) << Debug(bytes);

    const auto seven = holder.byKind[Kind::Seven];
    // Key 9 is missing from the stored document below, and so is -3. Both disappear, 7 keeps its
    // object with the new value, and 8 is created, which leaves two entries.
    holder.byKind[static_cast<Kind>(9)] = std::make_shared<Element>();
    Serialization::Deserialize(FromJson(R"({"byKind": {"7": {"value": 5}, "8": {"value": 6}}})"), holder);
    ASSERT_EQ(holder.byKind.size(), 2u);
    EXPECT_EQ(holder.byKind[Kind::Seven], seven);
    EXPECT_EQ(seven->value, 5);
    EXPECT_EQ(holder.byKind[static_cast<Kind>(8)]->value, 6);

    // A key that is not a decimal number is an error and is not skipped.
    EXPECT_THROW(Serialization::Deserialize(FromJson(R"({"byKind": {"seven": {}}})"), holder), SerializationException);
}

// Reading documents one after another into the same dictionary: present keys keep their slots, new
// keys take the slot freed last, so the written order follows the slot rule.
TEST(CollectionSerializersTest, PersistedDictionaryOrderFollowsSlotReuse) {
    struct Step {
        const char* stored;
        const char* written;
    };
    // New keys go in before missing ones are removed. Step 1 fills slots 0 to 2 with A, B, C. Step
    // 2 puts D in slot 3, then frees B's slot 1, and step 3 gives that slot to E. Step 4 frees 0,
    // 1 and 2 in turn, so in step 5 F takes slot 2 and G slot 1, written as G, F, D.
    const Step steps[] = {
        {R"({"counts": {"A": 1, "B": 1, "C": 1}})", "{A: 1, B: 1, C: 1}"},
        {R"({"counts": {"C": 2, "A": 2, "D": 2}})", "{A: 2, C: 2, D: 2}"},
        {R"({"counts": {"A": 3, "C": 3, "D": 3, "E": 3}})", "{A: 3, E: 3, C: 3, D: 3}"},
        {R"({"counts": {"D": 4}})", "{D: 4}"},
        {R"({"counts": {"D": 5, "F": 5, "G": 5}})", "{G: 5, F: 5, D: 5}"},
    };
    // One holder serves all the steps, because each expected order builds on the slots left by the
    // step before.
    Holder holder;
    for (const Step& step : steps) {
        Serialization::Deserialize(FromJson(step.stored), holder);
        const std::string written = Debug(Serialization::Serialize(holder));
        EXPECT_NE(written.find(std::string("counts: ") + step.written), std::string::npos)
            << step.stored << " gave " << written;
    }
}

TEST(CollectionSerializersTest, SetKeepsEnumerationOrderAndObject) {
    Holder holder;
    for (const char* key : {"b", "a", "c"}) holder.set.insert(key);
    // Removing "a" frees the middle slot and "d" moves into it, hence b, d, c and not b, c, d.
    holder.set.erase("a");
    holder.set.insert("d");
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(holder);
    EXPECT_NE(Debug(bytes).find(R"(set: ["b", "d", "c"])"), std::string::npos) << Debug(bytes);

    const SlotSet<std::string>* before = &holder.set;
    Holder again;
    // A fresh set receives the elements in stored order, so the order survives a round trip even
    // without the gap that caused it.
    Serialization::Deserialize(bytes, again);
    Serialization::Deserialize(bytes, holder);
    EXPECT_EQ(&holder.set, before);
    EXPECT_EQ(std::vector<std::string>(again.set.begin(), again.set.end()), (std::vector<std::string>{"b", "d", "c"}));
}

TEST(CollectionSerializersTest, TuplesAreArraysAndNullKeepsThem) {
    Holder holder;
    holder.pair = {3, "x"};
    holder.triple = {4, true, "y"};
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(holder);
    EXPECT_NE(Debug(bytes).find(R"(pair: [3, "x"], triple: [4, true, "y"])"), std::string::npos) << Debug(bytes);

    Holder read;
    Serialization::Deserialize(bytes, read);
    EXPECT_EQ(read.pair, holder.pair);
    EXPECT_EQ(read.triple, holder.triple);

    // Tuples differ from containers here: null leaves the pair as it was, and a short array
    // replaces just the leading positions, so true and "y" stay.
    Serialization::Deserialize(FromJson(R"({"pair": null, "triple": [9]})"), read);
    EXPECT_EQ(read.pair, (std::pair<int, std::string>{3, "x"}));
    EXPECT_EQ(read.triple, (std::tuple<int, bool, std::string>{9, true, "y"}));
}

TEST(CollectionSerializersTest, EnumWidths) {
    Enums value;
    // The underlying type is unsigned, so 200 must come back as 200 and not as the -56 of a signed
    // byte.
    value.small = static_cast<Small>(200);
    value.shortValue = static_cast<Short>(-5);
    value.kind = Kind::Seven;
    // The shift needs a 64-bit operand; 2 to the power 40 does not fit in an Int32 and is stored
    // as Int64.
    value.wide = static_cast<Wide>(std::int64_t{1} << 40);
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(value);
    EXPECT_EQ(Canonical(bytes),
              R"({ "small" : { "$numberInt" : "200" }, "shortValue" : { "$numberInt" : "-5" }, )"
              R"("kind" : { "$numberInt" : "7" }, "wide" : { "$numberLong" : "1099511627776" } })");
    Enums read;
    Serialization::Deserialize(bytes, read);
    EXPECT_EQ(read.small, value.small);
    EXPECT_EQ(read.shortValue, value.shortValue);
    EXPECT_EQ(read.kind, value.kind);
    EXPECT_EQ(read.wide, value.wide);

    // Zero values are left out for all four widths.
    EXPECT_EQ(Debug(Serialization::Serialize(Enums{})), "{}");
    // A value must be stored as a number: the text "7" is refused here although dictionary keys
    // are such texts.
    EXPECT_THROW(Serialization::Deserialize(FromJson(R"({"kind": "7"})"), read), SerializationException);
}

TEST(CollectionSerializersTest, TimeValuesAreInt32AndLeftOutWhenZero) {
    Times times;
    times.at = Timestamp(1700000000);
    times.length = Duration(-60);
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(times);
    EXPECT_EQ(Canonical(bytes),
              R"({ "at" : { "$numberInt" : "1700000000" }, "length" : { "$numberInt" : "-60" } })");
    Times read;
    // Set beforehand because day is zero in times and so missing from the bytes; reading must put
    // it back to its default.
    read.day = ProfileDay(5);
    Serialization::Deserialize(bytes, read);
    EXPECT_EQ(read.at, times.at);
    EXPECT_EQ(read.length, times.length);
    EXPECT_EQ(read.day, ProfileDay());
}

// Raw array bytes (a document keyed "0", "1", ...) read at the top level as a list.
TEST(CollectionSerializersTest, TopLevelDocumentReadsAsList) {
    const std::vector<std::uint8_t> raw = BuildBson([](bson_t* d) {
        bson_append_int32(d, "0", -1, 4);
        bson_append_int32(d, "1", -1, 5);
    });
    EXPECT_EQ(Serialization::Deserialize<std::vector<int>>(raw), (std::vector<int>{4, 5}));
    // A list written at the top level has the same bytes as a document with the keys "0" and "1",
    // so the two forms are interchangeable.
    EXPECT_EQ(Serialization::Serialize(std::vector<int>{4, 5}), raw);
}

TEST(CollectionSerializersTest, CollectionsOfUnserializableTypesHaveNoSerializer) {
    // Has neither a description nor traits, and a container of it has to report that as false at
    // run time instead of failing to compile.
    struct Opaque {};
    LogCapture log;
    // The additional parentheses keep the macro from splitting its argument at the commas of the
    // template list.
    EXPECT_TRUE((Serialization::IsSerializable<SlotMap<std::string, std::vector<int>>>()));
    EXPECT_FALSE(Serialization::IsSerializable<std::vector<Opaque>>());
}

}  // namespace
}  // namespace korv::serialization_test
