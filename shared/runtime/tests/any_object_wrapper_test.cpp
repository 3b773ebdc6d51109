#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "shared/runtime/any_object_wrapper.h"

namespace korv {
namespace {

struct OfferState {
    int shown = 0;
    std::optional<std::string> tag;
    friend bool operator==(const OfferState&, const OfferState&) = default;
};
BOOST_DESCRIBE_STRUCT(OfferState, (), (shown, tag))

// A persisted object carrying a wrapper, as a module or request does.
struct Carrier {
    int before = 0;
    AnyObjectWrapper extra;
};
BOOST_DESCRIBE_STRUCT(Carrier, (), (before, extra))

}  // namespace
}  // namespace korv

template <>
struct korv::SerializationTraits<korv::OfferState> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<korv::Carrier> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace korv {
namespace {

// Writes `carrier` and reads it into a fresh one.
Carrier RoundTrip(const Carrier& carrier) {
    Carrier read;
    Serialization::Deserialize(Serialization::Serialize(carrier), read);
    return read;
}

TEST(AnyObjectWrapperTest, ObjectsComeBackAsRawBytesUntilTyped) {
    Carrier carrier;
    carrier.extra.Set(OfferState{3, "x"});
    Carrier read = RoundTrip(carrier);
    EXPECT_TRUE(read.extra.containsRawData());

    // Written again untouched, the raw bytes stay the same.
    EXPECT_EQ(Serialization::Serialize(read), Serialization::Serialize(carrier));

    OfferState state;
    ASSERT_TRUE(read.extra.TryGet(state));
    EXPECT_EQ(state, (OfferState{3, "x"}));
    EXPECT_FALSE(read.extra.containsRawData());

    // Typed now: a further read fills the held object in place.
    OfferState* held = read.extra.TryGetPtr<OfferState>();
    Serialization::Deserialize(Serialization::Serialize(Carrier{0, AnyObjectWrapper(OfferState{9, {}})}), read);
    EXPECT_EQ(read.extra.TryGetPtr<OfferState>(), held);
    EXPECT_EQ(held->shown, 9);
}

TEST(AnyObjectWrapperTest, PlainValuesKeepTheTypeBsonGaveThem) {
    Carrier carrier;
    carrier.extra.Set(std::int32_t{5});
    Carrier read = RoundTrip(carrier);
    EXPECT_EQ(read.extra.GetOrDefault<std::int32_t>(), 5);

    carrier.extra.Set(std::int16_t{5});
    read = RoundTrip(carrier);
    EXPECT_EQ(read.extra.GetOrDefault<std::int32_t>(), 5);
    std::int16_t small = 0;
    try {
        read.extra.TryGet(small);
        FAIL() << "a 16-bit read of a stored Int32 must fail";
    } catch (const NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "AnyObjectWrapper should be accessed as object of single type");
    }
    EXPECT_EQ(read.extra.GetOrDefault<std::int32_t>(), 5);

    carrier.extra.Set(std::string("text"));
    EXPECT_EQ(RoundTrip(carrier).extra.GetOrDefault<std::string>(), "text");
}

TEST(AnyObjectWrapperTest, EmptyWrapperIsLeftOutAndAbsentClearsRawBytes) {
    Carrier carrier;
    carrier.before = 1;
    EXPECT_EQ(BsonToDebugText(Serialization::Serialize(carrier)), "{before: 1}");

    Carrier read;
    read.extra.Set(OfferState{1, {}});
    read = RoundTrip(Carrier{0, read.extra});
    ASSERT_TRUE(read.extra.containsRawData());
    Serialization::Deserialize(Serialization::Serialize(carrier), read);
    EXPECT_FALSE(read.extra.HasValue());
    std::int32_t value = 7;
    EXPECT_FALSE(read.extra.TryGet(value));
    EXPECT_EQ(value, 0);
}

// A client applies the server's patch in place: a storage the server emptied (left out of its
// document) must clear the client's typed value too, so both write the same bytes again.
TEST(AnyObjectWrapperTest, NothingStoredClearsATypedValueToo) {
    Carrier emptied;
    emptied.before = 2;
    const auto stored = Serialization::Serialize(emptied);
    Carrier read;
    read.extra.GetOrCreateNew<OfferState>().shown = 3;
    Serialization::Deserialize(stored, read);
    EXPECT_FALSE(read.extra.HasValue());
    EXPECT_EQ(Serialization::Serialize(read), stored);

    // A stored document is still read into the held object in place.
    OfferState& held = read.extra.GetOrCreateNew<OfferState>();
    Serialization::Deserialize(Serialization::Serialize(Carrier{0, AnyObjectWrapper(OfferState{5, {}})}), read);
    EXPECT_EQ(read.extra.TryGetPtr<OfferState>(), &held);
    EXPECT_EQ(held.shown, 5);
}

TEST(AnyObjectWrapperTest, GetOrCreateNewHoldsOneObject) {
    AnyObjectWrapper wrapper;
    OfferState& first = wrapper.GetOrCreateNew<OfferState>();
    first.shown = 4;
    EXPECT_EQ(&wrapper.GetOrCreateNew<OfferState>(), &first);
    AnyObjectWrapper copy = wrapper;
    copy.GetOrCreateNew<OfferState>().shown = 5;
    EXPECT_EQ(first.shown, 4);
}

TEST(AnyObjectWrapperTest, ListSurvivesRepeatedStorage) {
    Carrier carrier;
    carrier.extra.Set(std::vector<OfferState>{{1, "a"}, {2, "b"}});
    Carrier read = RoundTrip(RoundTrip(carrier));
    EXPECT_EQ(read.extra.GetOrDefault<std::vector<OfferState>>(), (std::vector<OfferState>{{1, "a"}, {2, "b"}}));
    read = RoundTrip(read);
    EXPECT_TRUE(read.extra.containsRawData());
    // An untouched raw list is written back as the same array, byte for byte.
    EXPECT_EQ(Serialization::Serialize(read), Serialization::Serialize(carrier));
    EXPECT_EQ(read.extra.GetOrDefault<std::vector<OfferState>>().size(), 2u);

    // A wrapper written on its own is the document of its raw bytes.
    AnyObjectWrapper alone = RoundTrip(carrier).extra;
    EXPECT_EQ(Serialization::Deserialize<std::vector<OfferState>>(Serialization::Serialize(alone)).size(), 2u);
}

TEST(AnyObjectWrapperTest, RawBytesThatDoNotReadAsTheTypeStayRaw) {
    Carrier carrier;
    carrier.extra.Set(OfferState{1, {}});
    Carrier read = RoundTrip(carrier);
    std::int32_t number = 0;
    EXPECT_THROW(read.extra.TryGet(number), SerializationException);
    EXPECT_TRUE(read.extra.containsRawData());
}

}  // namespace
}  // namespace korv
