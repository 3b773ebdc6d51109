/*
 * Checks the keyed collections: their entry order, their behaviour when changed during an
 * enumeration, and how reading JSON merges into what they hold. An open iterator or view keeps the
 * map it started on, and the first change after that moves the collection to a copy. Small value
 * types stand in for real module data. Their serialization traits are specialized between two
 * halves of the tamrows namespace, before the tests that serialize them.
 */
#include "shared/profile/collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization.h"
#include "shared/profile/file_id_collection.h"

namespace tamrows {
namespace {

struct Progress {
    std::int32_t count = 0;
    std::int32_t level = 0;
    BOOST_DESCRIBE_CLASS(Progress, (), (count, level), (), ())
};

// A value that keeps its key and refuses keys starting with "bad".
struct KeyedProgress : ICollectionKey<std::string> {
    std::string key;
    std::int32_t count = 0;
    // Writes `valid` only to refuse, so the caller must pass it in as true. A refused key leaves
    // the previous `key` untouched.
    void SetKey(const std::string& newKey, bool& valid) override {
        if (newKey.rfind("bad", 0) == 0) {
            valid = false;
            return;
        }
        key = newKey;
    }
    // Only `count` is described, so `key` is neither written nor read as a field. After a load it
    // can be filled only through SetKey.
    BOOST_DESCRIBE_CLASS(KeyedProgress, (), (count), (), ())
};

}  // namespace
}  // namespace tamrows

// A specialization of a korv template cannot be declared inside tamrows, so the namespace is
// closed here. It must also come before the first use that would instantiate the general template.
template <>
struct korv::SerializationTraits<tamrows::Progress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::KeyedProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows {
namespace {

using Ints = StringCollection<std::int32_t>;

// Returns the keys in enumeration order, so comparing the result checks the order as well as the
// content.
std::vector<std::string> Keys(const Ints& collection) {
    std::vector<std::string> keys;
    for (const auto& entry : collection) keys.push_back(entry.first);
    return keys;
}

// Numbers the values from 1 in argument order, so Make({"B", "A"}) gives B = 1 and A = 2.
Ints Make(std::initializer_list<std::string> keys) {
    Ints collection;
    std::int32_t value = 1;
    for (const auto& key : keys) collection.Set(key, value++);
    return collection;
}

// A collection wrapped in a document, as a module member would be stored.
struct Holder {
    Ints values;
    BOOST_DESCRIBE_CLASS(Holder, (), (values), (), ())
};

}  // namespace
}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Holder> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows {
namespace {

std::string Json(const Ints& collection) { return korv::Serialization::ToJsonString(collection); }

void Read(Ints& collection, const std::string& json) { korv::Serialization::DeserializeFromString(json, collection); }

TEST(CollectionTest, MissingKeyAnswersDefaultWithoutStoringIt) {
    Ints collection;
    // Unlike std::map, indexing with a missing key inserts nothing; GetOrAdd is the call that
    // stores the default.
    EXPECT_EQ(collection["a"], 0);
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_EQ(collection.GetOrAdd("a"), 0);
    EXPECT_EQ(collection.Count(), 1);
    std::int32_t value = 7;
    // A miss overwrites the output with the default: the 7 becomes 0. A caller cannot keep a
    // fallback value in that variable.
    EXPECT_FALSE(collection.TryGetValue("b", value));
    EXPECT_EQ(value, 0);
}

TEST(CollectionTest, ChangesDuringEnumerationGoToACopy) {
    Ints collection = Make({"A", "B", "C"});
    std::vector<std::string> seen;
    for (const auto& entry : collection) {
        seen.push_back(entry.first);
        if (entry.first == "A") {
            // The running loop holds the map of A, B and C, so this Set goes to a copy. The loop
            // therefore never meets D, and removing A does not disturb its position.
            collection.Set("D", 4);
            collection.Remove("A");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Keys(collection), (std::vector<std::string>{"B", "C", "D"}));
}

TEST(CollectionTest, EntryOrderReusesTheFreedSlotUnlessAForkCompacted) {
    Ints reused = Make({"A", "B", "C"});
    reused.Remove("B");
    reused.Set("D", 4);
    // D moves into the slot that B left, so it is listed between A and C although it was added
    // last.
    EXPECT_EQ(Keys(reused), (std::vector<std::string>{"A", "D", "C"}));

    Ints forked = Make({"A", "B", "C"});
    forked.Remove("B");
    {
        // While `live` exists, Set has to copy the map. The copy closes the gap left by B, so D
        // goes to the end instead of into the freed slot.
        auto live = forked.GetEnumerator();
        forked.Set("D", 4);
    }
    EXPECT_EQ(Keys(forked), (std::vector<std::string>{"A", "C", "D"}));
}

TEST(CollectionTest, OneForkServesEveryChangeUntilTheNextEnumeration) {
    Ints collection = Make({"A"});
    auto values = collection.Values();
    auto live = collection.GetEnumerator();
    collection.Set("B", 2);
    collection.Set("C", 3);
    // The view and the iterator made before the change keep the old map; the second change did
    // not fork again, so both new keys are in the current map.
    EXPECT_EQ(values.Count(), 1);
    EXPECT_EQ(Keys(collection), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(CollectionTest, ReleasingAnIteratorTwiceCountsOnce) {
    Ints collection = Make({"A", "B"});
    auto first = collection.GetEnumerator();
    auto second = collection.GetEnumerator();
    first.Dispose();
    // If this second Dispose were counted, no enumeration would seem open while `second` still is,
    // and the Remove below would change the map under it.
    first.Dispose();
    // `second` is still live, so this change must fork and leave its enumeration intact.
    collection.Remove("A");
    std::vector<std::string> seen;
    for (; !(second == Ints::Sentinel{}); ++second) seen.push_back(second->first);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    // Once the collection has moved on, Reset throws instead of restarting on the old map.
    EXPECT_THROW(second.Reset(), korv::InvalidOperationException);
}

TEST(CollectionTest, WritesEntriesInOrderAndReadsByMerging) {
    Ints collection = Make({"B", "A"});
    // A zero entry is written like any other, because leaving it out would lose the key. The
    // output follows entry order, not alphabetical order.
    collection.Set("Z", 0);
    EXPECT_EQ(Json(collection), R"({ "B" : 1, "A" : 2, "Z" : 0 })");
    EXPECT_EQ(Json(Ints()), "{ }");

    // Merging makes the key set match the document: A and Z are absent and go, B is overwritten
    // and D is added.
    Read(collection, R"({"B": 5, "D": 6})");
    EXPECT_EQ(Keys(collection), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(collection["B"], 5);

    Holder holder;
    holder.values.Set("x", 1);
    korv::Serialization::DeserializeFromString(R"({"values": null})", holder);
    EXPECT_EQ(holder.values.Count(), 1) << "a stored null leaves the collection as it was";
    EXPECT_EQ(korv::Serialization::ToJsonString(Holder()), R"({ "values" : { } })");
}

TEST(CollectionTest, ReadingFillsHeldObjectsInPlace) {
    StringCollection<std::shared_ptr<Progress>> collection;
    auto a = std::make_shared<Progress>();
    auto b = std::make_shared<Progress>();
    collection.Set("A", a);
    collection.Set("B", b);
    // B is updated inside the object already held, so the test's own pointer `b` sees count 3. A
    // is dropped, and D gets a newly created object.
    korv::Serialization::DeserializeFromString(R"({"B": {"count": 3}, "D": {"level": 2}})", collection);
    EXPECT_FALSE(collection.ContainsKey("A"));
    EXPECT_EQ(collection["B"], b);
    EXPECT_EQ(b->count, 3);
    ASSERT_NE(collection["D"], nullptr);
    EXPECT_EQ(collection["D"]->level, 2);
}

TEST(CollectionTest, ValuesRefusingTheirKeyAreNotStored) {
    StringCollection<std::shared_ptr<KeyedProgress>> collection;
    collection.Set("good", std::make_shared<KeyedProgress>());
    EXPECT_EQ(collection["good"]->key, "good");
    // Set reports a refused key by throwing, whereas loading drops such an element silently.
    EXPECT_THROW(collection.Set("bad", std::make_shared<KeyedProgress>()), korv::NotSupportedException);
    EXPECT_FALSE(collection.ContainsKey("bad"));

    // A refused element at load is dropped and does not remove nor replace what is held.
    StringCollection<KeyedProgress> plain;
    korv::Serialization::DeserializeFromString(R"({"bad1": {"count": 1}, "ok": {"count": 2}})", plain);
    EXPECT_EQ(plain.Count(), 1);
    // The key is not part of the stored element, so "ok" here shows that loading calls SetKey as
    // well.
    EXPECT_EQ(plain["ok"].key, "ok");
    EXPECT_EQ(plain["ok"].count, 2);
}

TEST(CollectionTest, FileIdKeysAreDecimalNumbers) {
    FileIdCollection<std::int32_t> collection;
    collection.Set(static_cast<korv::FileId>(3), 9);
    collection.Set(static_cast<korv::FileId>(-12), 1);
    // 3 comes before -12 because entries keep their insertion order; the numbers are not sorted.
    EXPECT_EQ(korv::Serialization::ToJsonString(collection), R"({ "3" : 9, "-12" : 1 })");

    FileIdCollection<std::int32_t> read;
    korv::Serialization::DeserializeFromString(R"({"7": 2})", read);
    EXPECT_EQ(read[static_cast<korv::FileId>(7)], 2);
    // A key that is not a number fails the whole read, in contrast to an element that refuses its
    // key.
    EXPECT_THROW(korv::Serialization::DeserializeFromString(R"({"x7": 2})", read), korv::FormatException);
}

}  // namespace
}  // namespace tamrows
