/*
 * Checks how described C++ types are written to BSON and read back, both by the regular object
 * serializer and by serializers that types bring themselves. The sample types come first,
 * described through Boost.Describe; the SerializationTraits specializations in namespace korv then
 * say which members are properties and which are persisted. The tests compare the debug text or
 * the bytes, and read back over objects filled beforehand, so that a stale value would show. Each
 * test installs a LogCapture before its first call, because many rules are visible only as log
 * messages. Registrations and ProbeSerializer::seenSafeModes outlive a test, so a type or list
 * used by one test can affect another.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/tests/support/bson_build.h"
#include "shared/framework/serialization/tests/support/log_capture.h"

namespace korv::serialization_test {

// Pairs a plain value with one that can be null: when an element is absent from the stored
// document, count goes back to 0 and name to no value.
struct Sample {
    int count = 0;
    std::optional<std::string> name;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (count, name))

// Member order: properties before fields, own members before the base's, nearest base first;
// private members of bases are not seen.
class OrderBase {
public:
    // The virtual destructor makes the hierarchy polymorphic, so typeid through an OrderBase
    // reference yields OrderLeaf. DerivedObjects depends on that to find the run-time type's
    // serializer.
    virtual ~OrderBase() = default;
    int baseField = 1;
    int BaseProp = 2;

private:
    int basePrivate = 3;
    // The macro sits inside the class so that it can name private members. Its lists are, in
    // order, the bases, then the public, protected and private members.
    BOOST_DESCRIBE_CLASS(OrderBase, (), (baseField, BaseProp), (), (basePrivate))
};

class OrderMid : public OrderBase {
public:
    int midField = 4;
    int MidProp = 5;
    BOOST_DESCRIBE_CLASS(OrderMid, (OrderBase), (midField, MidProp), (), ())
};

class OrderLeaf : public OrderMid {
public:
    int leafField = 6;
    int LeafProp = 7;
    int NotPersisted = 8;

protected:
    // Described, but named in no serialized list of the traits, so it is missing from the output
    // that MemberOrder expects.
    int hiddenProtected = 9;

private:
    int secret = 10;
    int PrivateProp = 11;
    BOOST_DESCRIBE_CLASS(OrderLeaf, (OrderMid), (leafField, LeafProp, NotPersisted), (hiddenProtected),
                         (secret, PrivateProp))
};

// A class that holds an object of its own type.
struct Node {
    int value = 0;
    // A null pointer is left out when writing, which is how a chain ends: the last node of three
    // is stored as {value: 3} with no next element.
    std::shared_ptr<Node> next;
};
BOOST_DESCRIBE_STRUCT(Node, (), (value, next))

// Public members of a class whose marker sets neither publicSet nor valueType.
class Warned {
public:
    int Prop = 0;
    int field = 0;
    BOOST_DESCRIBE_CLASS(Warned, (), (Prop, field), (), ())
};

class ReadOnlyHolder {
public:
    int Number = 3;
    Sample Nested;
    BOOST_DESCRIBE_CLASS(ReadOnlyHolder, (), (Number, Nested), (), ())
};

class Tolerant {
public:
    int a = 0;
    BOOST_DESCRIBE_CLASS(Tolerant, (), (a), (), ())
};

// Carries a marker like the other types, but the pure virtual Run makes it abstract. GetSerializer
// returns null for it and logs the same message as for a type that is not serializable.
class AbstractMarked {
public:
    virtual ~AbstractMarked() = default;
    virtual void Run() = 0;
    int a = 0;
    BOOST_DESCRIBE_CLASS(AbstractMarked, (), (a), (), ())
};

// Described but given no SerializationTraits specialization, which leaves it without a serializer;
// HoldsUnmarked shows what happens to a member of such a type.
struct Unmarked {
    int a = 0;
};
BOOST_DESCRIBE_STRUCT(Unmarked, (), (a))

struct HoldsUnmarked {
    int kept = 0;
    Unmarked dropped;
};
BOOST_DESCRIBE_STRUCT(HoldsUnmarked, (), (kept, dropped))

#define KORV_TEST_MEMBERS_40                                                                                      \
    m00, m01, m02, m03, m04, m05, m06, m07, m08, m09, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, \
        m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39
struct Forty {
    // One macro supplies both the declaration and the description below, so the two lists cannot
    // drift apart. The members have no initializers, so objects must be created with {} to start
    // at zero.
    int KORV_TEST_MEMBERS_40;
};
BOOST_DESCRIBE_STRUCT(Forty, (), (KORV_TEST_MEMBERS_40))

struct SixtyFour : Forty {
    int n00, n01, n02, n03, n04, n05, n06, n07, n08, n09, n10, n11, n12, n13, n14, n15, n16, n17, n18, n19, n20,
        n21, n22, n23;
};
// Naming Forty as a base adds its 40 members to the 24 declared here, 64 in total, the largest
// number the regular serializer accepts.
BOOST_DESCRIBE_STRUCT(SixtyFour, (Forty), (n00, n01, n02, n03, n04, n05, n06, n07, n08, n09, n10, n11, n12, n13,
                                           n14, n15, n16, n17, n18, n19, n20, n21, n22, n23))

struct SixtyFive : SixtyFour {
    // The 65th member, one more than the limit; MemberLimit expects an exception for this type.
    int extra;
};
BOOST_DESCRIBE_STRUCT(SixtyFive, (SixtyFour), (extra))

// Records the safe mode each read receives.
struct Probe {
    int value = 0;
};

class ProbeSerializer final : public Serializer<Probe> {
public:
    // Static because the serializer is named as a type in the traits and the tests never hold an
    // instance of it. Entries pile up in the order of the reads, so a test has to clear the list
    // before the read it wants to look at.
    static inline std::vector<bool> seenSafeModes;
    void Serialize(BsonWriter& writer, const Probe& value) const override { writer.WriteInt32(value.value); }
    void Deserialize(const BsonReader& reader, Probe& current, bool safeMode) const override {
        // Safe mode of the whole read travels in the reader; members marked AllowDeletion get the flag.
        seenSafeModes.push_back(safeMode || Serialization::IsSafeMode(reader));
        current.value = reader.ReadInt32();
    }
};

struct ProbeHolder {
    Probe Guarded;
    Probe plain;
};
BOOST_DESCRIBE_STRUCT(ProbeHolder, (), (Guarded, plain))

// Writes itself as an Int32 and is left out when zero.
class Counter final : public ISelfSerializer {
public:
    int value = 0;
    // Counts the calls to Deserialize, so a test can tell a member that was read from an absent
    // element from one that was merely left alone.
    int reads = 0;
    void Serialize(BsonWriter& writer) const override { writer.WriteInt32(value); }
    void Deserialize(const BsonReader& reader) override {
        ++reads;
        value = reader.ReadInt32();
    }
    // A false result leaves the whole element out of the parent document, as with counter when its
    // value is 0.
    bool ShouldSerialize() const override { return value != 0; }
};

// Not described at all: its traits name NullSerializer, which needs no member list. The pin is
// neither written nor touched by a read.
struct Secret {
    int pin = 0;
};

struct SelfHolder {
    Counter counter;
    Secret secret;
    int a = 0;
};
BOOST_DESCRIBE_STRUCT(SelfHolder, (), (counter, secret, a))

// A type looked up by its run-time type, replaced later, and a type registered only after a
// failed lookup.
struct LateReplaced {
    int a = 0;
};
BOOST_DESCRIBE_STRUCT(LateReplaced, (), (a))
struct LateRegistered {
    int b = 0;
};
BOOST_DESCRIBE_STRUCT(LateRegistered, (), (b))

}  // namespace korv::serialization_test

namespace korv {
namespace t = serialization_test;
// These specializations must stand in the namespace of the primary template and before the first
// use of the type with Serialization, since a template may not be specialized after it has been
// instantiated.
template <>
struct SerializationTraits<t::SelfHolder> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct SerializationTraits<t::Secret> {
    template <class U>
    using CustomSerializer = NullSerializer<U>;
};
template <>
struct SerializationTraits<t::LateReplaced> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct SerializationTraits<t::LateRegistered> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct SerializationTraits<t::Sample> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct SerializationTraits<t::OrderBase> {
    // The marker is given only here, yet OrderLeaf serializes too, so a marker on a base also
    // serves the classes derived from it. The member lists are given per class.
    static constexpr SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties = Members("BaseProp");
    // Naming the member here is not enough for a derived object: OrderLeaf's output has no
    // basePrivate.
    static constexpr auto serialized = Members("basePrivate");
};
template <>
struct SerializationTraits<t::OrderMid> {
    static constexpr auto properties = Members("MidProp");
};
template <>
struct SerializationTraits<t::OrderLeaf> {
    static constexpr auto properties = Members("LeafProp", "PrivateProp");
    // Private members are persisted when named here, as secret and PrivateProp are. The latter is
    // also in the properties list, so it is written among the properties, ahead of the fields.
    static constexpr auto serialized = Members("secret", "PrivateProp", "NotPersisted");
    // NotPersisted is public and also stands in the serialized list above; this list wins, and the
    // member stays out of the output.
    static constexpr auto notSerialized = Members("NotPersisted");
};
template <>
struct SerializationTraits<t::Node> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct SerializationTraits<t::Warned> {
    // With no flag set the type still gets a serializer, but its public members are reported in
    // the log.
    static constexpr SharedSerializable sharedSerializable{};
    static constexpr auto properties = Members("Prop");
};
template <>
struct SerializationTraits<t::ReadOnlyHolder> {
    static constexpr SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties = Members("Number", "Nested");
    // Read-only affects the two members differently: a stored Number cannot be assigned and is
    // reported, while Nested is an object whose own members can still be filled in place.
    static constexpr auto readOnly = Members("Number", "Nested");
    static constexpr auto serialized = Members("Number", "Nested");
};
template <>
struct SerializationTraits<t::Tolerant> {
    // The extraFields flag silences the message about elements that match no member; the elements
    // are skipped either way.
    static constexpr SharedSerializable sharedSerializable{.publicSet = true, .extraFields = true};
};
template <>
struct SerializationTraits<t::AbstractMarked> {
    static constexpr SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct SerializationTraits<t::HoldsUnmarked> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct SerializationTraits<t::Forty> {
    // SixtyFour and SixtyFive have no specialization of their own and rely on this marker through
    // their base.
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct SerializationTraits<t::Probe> {
    template <class U>
    using CustomSerializer = t::ProbeSerializer;
};
template <>
struct SerializationTraits<t::ProbeHolder> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
    static constexpr auto properties = Members("Guarded");
    // ProbeSerializer gets safeMode as true for this member even in an ordinary read; plain gets
    // true only when the whole read is in safe mode.
    static constexpr auto allowDeletion = Members("Guarded");
};
}  // namespace korv

namespace korv::serialization_test {
namespace {

TEST(ObjectSerializer, EmptyDocumentResetsMembers) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(Sample{});
    // An empty BSON document is 5 bytes: a 4-byte length and a terminating zero. Both members are
    // at their empty value, so neither is written.
    EXPECT_EQ(bytes.size(), 5u);
    Sample sample{5, "x"};
    Serialization::Deserialize(bytes, sample);
    EXPECT_EQ(sample.count, 0);
    EXPECT_FALSE(sample.name.has_value());
}

TEST(ObjectSerializer, MemberOrder) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(OrderLeaf{});
    // Each Int32 element takes its name length plus 6 bytes: a type byte, the name's terminator
    // and 4 bytes of value. The eight names have 66 characters, so 66 + 48 + 5 for the document
    // gives 119.
    EXPECT_EQ(Serialization::ToDebugString(bytes),
              "{LeafProp: 7, PrivateProp: 11, MidProp: 5, BaseProp: 2, leafField: 6, secret: 10, midField: 4, "
              "baseField: 1} :: 119b");
    EXPECT_TRUE(capture.Log().Contains(
        "Serialized fields for OrderLeaf are: LeafProp, PrivateProp, MidProp, BaseProp, leafField, secret, midField, "
        "baseField"));
    // A detail for developers: logged at the debug level, so a host can keep it off a person's terminal.
    for (const auto& entry : capture.Log().Entries()) {
        // rfind with position 0 can match only at the start of the text, so this is a prefix test.
        // The Contains check above ensures that there is at least one such entry for the loop to
        // examine.
        if (entry.text.rfind("Serialized fields for ", 0) == 0) {
            EXPECT_EQ(entry.level, MemoryLogger::Level::Debug) << entry.text;
        }
    }
}

TEST(ObjectSerializer, ElementsInAnyOrderAndRepeatedElements) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) {
        // The key length -1 tells libbson that the key is terminated by a zero. name comes before
        // count here, the reverse of the declaration, and count appears twice; the later value, 2,
        // wins.
        bson_append_utf8(d, "name", -1, "n", -1);
        bson_append_int32(d, "count", -1, 1);
        bson_append_int32(d, "count", -1, 2);
    });
    const Sample sample = Serialization::Deserialize<Sample>(bytes);
    EXPECT_EQ(sample.count, 2);
    EXPECT_EQ(sample.name, "n");
}

TEST(ObjectSerializer, ExtraDataIsLoggedUnlessTheMarkerAllowsIt) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) {
        bson_append_int32(d, "k", -1, 1);
        bson_append_int32(d, "count", -1, 3);
        bson_append_int32(d, "a", -1, 4);
    });
    const Sample sample = Serialization::Deserialize<Sample>(bytes);
    EXPECT_EQ(sample.count, 3);
    // Nothing in Sample is called k, so it is reported, and the read still goes on to store count.
    // The log must be cleared before the second read or the last check would find this message.
    EXPECT_TRUE(capture.Log().Contains("Serialized data for Sample contains extra data with key k"));
    capture.Log().Clear();
    const Tolerant tolerant = Serialization::Deserialize<Tolerant>(bytes);
    EXPECT_EQ(tolerant.a, 4);
    EXPECT_FALSE(capture.Log().Contains("extra data"));
}

TEST(ObjectSerializer, MemberLimit) {
    LogCapture capture;
    SixtyFour full{};
    full.n23 = 5;
    full.m00 = 1;
    // A round trip at the limit: n23 is the last of the 64 members and must survive with its
    // value.
    SixtyFour read = Serialization::Deserialize<SixtyFour>(Serialization::Serialize(full));
    EXPECT_EQ(read.n23, 5);
    read.n23 = 9;
    // Only m00 is present, so n23 has to fall from 9 to 0.
    Serialization::Deserialize(BuildBson([](bson_t* d) { bson_append_int32(d, "m00", -1, 1); }), read);
    EXPECT_EQ(read.n23, 0);  // the 64th member is reset like any other

    try {
        Serialization::Serialize(SixtyFive{});
        FAIL() << "expected NotSupportedException";
    } catch (const NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "RegularObjectSerializer does not support objects with >64 serializable members");
    }
    // The half-built serializer stays registered and keeps failing.
    EXPECT_THROW(Serialization::Serialize(SixtyFive{}), NotSupportedException);
}

TEST(ObjectSerializer, SelfReferringType) {
    LogCapture capture;
    // Three nodes deep, while the target below has two: its second node must be reused and its
    // third created during the read.
    Node head{1, std::make_shared<Node>(Node{2, std::make_shared<Node>(Node{3, nullptr})})};
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(head);
    // The innermost document takes 16 bytes, the middle one 5 + 11 + 6 + 16 = 38 and the outer one
    // 5 + 11 + 6 + 38 = 60, where 11 is the value element and 6 the header of next.
    EXPECT_EQ(Serialization::ToDebugString(bytes), "{value: 1, next: {value: 2, next: {value: 3}}} :: 60b");
    Node target{9, std::make_shared<Node>()};
    const Node* second = target.next.get();
    Serialization::Deserialize(bytes, target);
    EXPECT_EQ(target.next.get(), second);  // filled in place
    EXPECT_EQ(target.next->next->value, 3);
    EXPECT_EQ(target.next->next->next, nullptr);
}

TEST(ObjectSerializer, StoredNonDocumentReadsAsEmptyObject) {
    LogCapture capture;
    Node target{1, std::make_shared<Node>(Node{2, nullptr})};
    // The stored next is the number 5 instead of a document. The read does not throw; it drops the
    // node that the target held and leaves a null pointer.
    Serialization::Deserialize(BuildBson([](bson_t* d) { bson_append_int32(d, "next", -1, 5); }), target);
    EXPECT_EQ(target.next, nullptr);
}

TEST(ObjectSerializer, SelfSerializingAndNullSerializedMembers) {
    LogCapture capture;
    t::SelfHolder holder;
    holder.counter.value = 5;
    holder.secret.pin = 1234;
    holder.a = 1;
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(holder);
    // The secret element is absent although pin was set. The size is 5 for the document, 13 for
    // counter and 7 for a.
    EXPECT_EQ(Serialization::ToDebugString(bytes), "{counter: 5, a: 1} :: 25b");
    t::SelfHolder target;
    target.secret.pin = 9;
    Serialization::Deserialize(bytes, target);
    EXPECT_EQ(target.counter.value, 5);
    EXPECT_EQ(target.secret.pin, 9);  // never persisted, left as it was
    // An absent self-serializing member reads itself from nothing.
    Serialization::Deserialize(Serialization::Serialize(t::SelfHolder{}), target);
    EXPECT_EQ(target.counter.value, 0);
    // One call came from the stored 5 and one from the absent element, so Deserialize runs for a
    // self-serializing member even when there is nothing to read.
    EXPECT_EQ(target.counter.reads, 2);
}

TEST(ObjectSerializer, PublicMemberWarnings) {
    LogCapture capture;
    ASSERT_NE(Serialization::GetSerializer<Warned>(), nullptr);
    EXPECT_TRUE(capture.Log().Contains("Property Prop in type Warned should have non-public setter"));
    EXPECT_TRUE(capture.Log().Contains(
        "Field field in type Warned should be readonly or non-public (or the type itself should be value-type)"));
    // Clearing matters because the check for Sample searches for a word that occurs in both
    // messages about Warned. Sample is marked as a value type, so its public fields are
    // acceptable.
    capture.Log().Clear();
    ASSERT_NE(Serialization::GetSerializer<Sample>(), nullptr);
    EXPECT_FALSE(capture.Log().Contains("should"));
}

TEST(ObjectSerializer, ReadOnlyProperties) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) {
        bson_append_int32(d, "Number", -1, 8);
        bson_t nested;
        // The nested document is built through its own bson_t, and the parent must not be appended
        // to until bson_append_document_end has closed it.
        bson_append_document_begin(d, "Nested", -1, &nested);
        bson_append_int32(&nested, "count", -1, 6);
        bson_append_document_end(d, &nested);
    });
    ReadOnlyHolder holder;
    Serialization::Deserialize(bytes, holder);
    // The stored 8 is not assigned: the member keeps its initial 3 and the read carries on to
    // Nested.
    EXPECT_EQ(holder.Number, 3);
    EXPECT_EQ(holder.Nested.count, 6);  // objects are filled in place
    EXPECT_TRUE(capture.Log().Contains("Unable to set read-only property Number while deserializing "
                                       "korv::serialization_test::ReadOnlyHolder"));
}

TEST(ObjectSerializer, TypesWithoutSerializer) {
    LogCapture capture;
    EXPECT_EQ(Serialization::GetSerializer<AbstractMarked>(), nullptr);
    EXPECT_TRUE(capture.Log().Contains("Type AbstractMarked is not serializable. It should be marked as "
                                       "[SharedSerializable] or [CustomSerializer] or implement ISelfSerializer or a "
                                       "custom serializer should be registered for it"));
    capture.Log().Clear();
    // A member whose type has no serializer is not persisted.
    HoldsUnmarked holder;
    holder.kept = 2;
    holder.dropped.a = 5;
    // The parent is still written when a member type has no serializer; the 5 held in dropped is
    // lost and just the log tells of it.
    EXPECT_EQ(Serialization::ToDebugString(Serialization::Serialize(holder)), "{kept: 2} :: 15b");
    EXPECT_TRUE(capture.Log().Contains("Type Unmarked is not serializable"));
}

TEST(ObjectSerializer, SafeModeReachesAllowDeletionMembersAndTheWholeRead) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(ProbeHolder{{1}, {2}});
    EXPECT_EQ(Serialization::ToDebugString(bytes), "{Guarded: 1, plain: 2} :: 29b");
    // Cleared before each of the two reads, so that the list holds exactly two entries: Guarded
    // first and plain second, in the order of the stored elements.
    ProbeSerializer::seenSafeModes.clear();
    ProbeHolder target;
    Serialization::Deserialize(bytes, target);
    EXPECT_EQ(ProbeSerializer::seenSafeModes, (std::vector<bool>{true, false}));
    EXPECT_EQ(target.plain.value, 2);
    ProbeSerializer::seenSafeModes.clear();
    // The third argument puts the whole read in safe mode. It reaches plain through the reader,
    // which is why ProbeSerializer asks IsSafeMode as well as its own flag.
    Serialization::Deserialize(bytes, target, true);
    EXPECT_EQ(ProbeSerializer::seenSafeModes, (std::vector<bool>{true, true}));
}

// A serializer added before first use takes precedence over the marker.
struct Replaced {
    int a = 0;
};
BOOST_DESCRIBE_STRUCT(Replaced, (), (a))

// Writes {<name>: a} and reads every document as a = -1.
template <class T>
class RenamingSerializer final : public Serializer<T> {
public:
    explicit RenamingSerializer(std::string name) : name_(std::move(name)) {}
    void Serialize(BsonWriter& writer, const T& value) const override {
        writer.WriteStartDocument();
        writer.WriteName(name_);
        writer.WriteInt32(value.a);
        writer.WriteEndDocument();
    }
    // Ignoring the reader and setting -1 gives a value that no stored document here contains, so a
    // test can tell that this serializer did the reading.
    void Deserialize(const BsonReader&, T& current, bool) const override { current.a = -1; }

private:
    std::string name_;
};

TEST(ObjectSerializer, AddedSerializerTakesPrecedence) {
    LogCapture capture;
    // Added before Replaced is first serialized. The expected name "replaced" can come only from
    // this instance, as the member itself is called a.
    Serialization::AddSerializer<Replaced>(std::make_shared<RenamingSerializer<Replaced>>("replaced"));
    EXPECT_EQ(Serialization::ToDebugString(Serialization::Serialize(Replaced{4})), "{replaced: 4} :: 19b");
}

TEST(ObjectSerializer, RunTimeLookupsFollowLaterRegistrations) {
    LogCapture capture;
    // Run-time lookups know a type only by its typeid, so the type has to be registered before
    // SerializeDynamic can find a serializer for it.
    Serialization::RegisterType<LateReplaced>();
    const LateReplaced value{3};
    // Looked up twice by run-time type: the second lookup may be answered from memory.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Serialization::ToDebugString(Serialization::SerializeDynamic(&value, typeid(LateReplaced))),
                  "{a: 3} :: 12b");
    }
    Serialization::AddSerializer<LateReplaced>(std::make_shared<RenamingSerializer<LateReplaced>>("late"));
    // The same call with the same value must now give the name late. An answer remembered from the
    // loop above would still give {a: 3}.
    EXPECT_EQ(Serialization::ToDebugString(Serialization::SerializeDynamic(&value, typeid(LateReplaced))),
              "{late: 3} :: 15b");
    LateReplaced read;
    // The source is an empty document, so the -1 proves that Populate also goes through the
    // replacement serializer.
    Serialization::Populate(Serialization::Serialize(Sample{}), typeid(LateReplaced), &read);
    EXPECT_EQ(read.a, -1);

    // This holds only while nothing earlier in the process has registered the type, so keep
    // LateRegistered out of other tests. The failed lookup must not be remembered, or the one
    // after RegisterType would fail as well.
    EXPECT_EQ(Serialization::GetSerializer(typeid(LateRegistered), false), nullptr);
    Serialization::RegisterType<LateRegistered>();
    const ISerializer* registered = Serialization::GetSerializer(typeid(LateRegistered), false);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->ValueType(), typeid(LateRegistered));
    // Repeated lookups return the same object, so the pointer can be compared.
    EXPECT_EQ(Serialization::GetSerializer(typeid(LateRegistered), false), registered);
}

TEST(ObjectSerializer, DerivedObjects) {
    LogCapture capture;
    Serialization::RegisterType<OrderLeaf>();
    const OrderLeaf leaf;
    const OrderBase& asBase = leaf;
    // Through the entry points the run-time type's serializer writes it.
    EXPECT_EQ(Serialization::Serialize(asBase), Serialization::Serialize(leaf));
    // The base's own serializer refuses it.
    BsonWriter writer;
    try {
        // Calling the serializer directly skips the choice by run-time type. It throws instead of
        // writing just the base's part and silently losing the derived members.
        Serialization::GetSerializer<OrderBase>()->Serialize(writer, asBase);
        FAIL() << "expected NotSupportedException";
    } catch (const NotSupportedException& error) {
        EXPECT_STREQ(error.what(),
                     "Trying to serialize object of type OrderLeaf as OrderBase. This is not supported by regular "
                     "object serializer.");
    }
    const std::shared_ptr<void> created = Serialization::CreateInstance(typeid(OrderLeaf));
    ASSERT_NE(created, nullptr);
    // The instance comes back as shared_ptr<void>, so the cast must name exactly the type that was
    // asked for. The value 7 shows that the member initializers have run.
    EXPECT_EQ(static_cast<OrderLeaf*>(created.get())->LeafProp, 7);
}

}  // namespace
}  // namespace korv::serialization_test
