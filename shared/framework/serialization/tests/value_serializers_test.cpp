/*
 * Checks the stored form of each supported member kind and what a read makes of absent, null or
 * mistyped elements. AllKinds has one member of each kind and Nullables holds values in
 * std::optional; both are compared as whole objects after a round trip. ElementNames and
 * FindElement look at the bytes through libbson, so the stored form is checked independently of
 * the project's own reader. Many tests read over objects already filled, because a fresh object
 * would hide a member that the read failed to reset.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include <limits>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/tests/support/bson_build.h"
#include "shared/framework/serialization/tests/support/log_capture.h"

namespace korv::serialization_test {

struct Inner {
    int value = 0;
    friend bool operator==(const Inner&, const Inner&) = default;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (value))

// One member of every supported kind.
struct AllKinds {
    std::int32_t i32 = 0;
    std::int16_t i16 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    bool flag = false;
    float f32 = 0;
    double f64 = 0;
    std::optional<std::string> text;
    std::string plainText;
    std::vector<std::uint8_t> bytes;
    std::optional<std::vector<std::uint8_t>> maybeBytes;
    Guid guid;
    ObjectId oid;
    Inner inner;
    std::shared_ptr<Inner> maybeInner;

    friend bool operator==(const AllKinds& a, const AllKinds& b) {
        // Compares the Inner objects and not the pointers: both null, or both present with equal
        // contents. A defaulted comparison would compare shared_ptr addresses, and no round trip
        // could then be equal. The null test has to come before the dereference.
        const bool sameInner = (a.maybeInner == nullptr) == (b.maybeInner == nullptr) &&
                               (a.maybeInner == nullptr || *a.maybeInner == *b.maybeInner);
        return a.i32 == b.i32 && a.i16 == b.i16 && a.u32 == b.u32 && a.i64 == b.i64 && a.u64 == b.u64 &&
               a.flag == b.flag && a.f32 == b.f32 && a.f64 == b.f64 && a.text == b.text &&
               a.plainText == b.plainText && a.bytes == b.bytes && a.maybeBytes == b.maybeBytes &&
               a.guid == b.guid && a.oid == b.oid && a.inner == b.inner && sameInner;
    }
};
// A member added to the struct must also be listed here, or it will not be serialized, and be
// added to the comparison above, or the round trips will not notice its loss.
BOOST_DESCRIBE_STRUCT(AllKinds, (), (i32, i16, u32, i64, u64, flag, f32, f64, text, plainText, bytes, maybeBytes,
                                     guid, oid, inner, maybeInner))

// Values that may be null, held in std::optional.
struct Nullables {
    std::optional<ObjectId> oid;
    std::optional<std::int32_t> number;
    std::optional<Inner> inner;
    // The default suffices here because std::optional compares the values it holds, unlike the
    // pointer in AllKinds.
    friend bool operator==(const Nullables&, const Nullables&) = default;
};
BOOST_DESCRIBE_STRUCT(Nullables, (), (oid, number, inner))

}  // namespace korv::serialization_test

// The specialization must be seen before the first use of the type with Serialization, so it
// stands between the type and the tests, outside the namespace of the tests.
template <>
struct korv::SerializationTraits<korv::serialization_test::Nullables> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<korv::serialization_test::Inner> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<korv::serialization_test::AllKinds> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace korv::serialization_test {
namespace {

const Guid kGuid = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
// TryParse returns an optional that is dereferenced unchecked, so the text must stay a valid id of
// 24 hexadecimal digits.
const ObjectId kOid = *ObjectId::TryParse("0123456789abcdef01234567");

// The element names of a document, in order.
std::vector<std::string> ElementNames(const std::vector<std::uint8_t>& bytes) {
    bson_t document;
    bson_init_static(&document, bytes.data(), bytes.size());
    bson_iter_t iter;
    bson_iter_init(&iter, &document);
    std::vector<std::string> names;
    while (bson_iter_next(&iter)) {
        names.emplace_back(bson_iter_key(&iter));
    }
    return names;
}

bson_iter_t FindElement(const std::vector<std::uint8_t>& bytes, const char* name) {
    bson_t document;
    bson_init_static(&document, bytes.data(), bytes.size());
    bson_iter_t iter;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. The iterator points into the caller's bytes, which must outlive
    // it; the local bson_t only wraps them.
    EXPECT_TRUE(bson_iter_init_find(&iter, &document, name)) << name;
    return iter;
}

TEST(ValueSerializers, EmptyValuesAreLeftOutExceptAlwaysWrittenKinds) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(AllKinds{});
    // Never-null texts and byte arrays, GUIDs, object ids and embedded objects are always written.
    EXPECT_EQ(ElementNames(bytes), (std::vector<std::string>{"plainText", "bytes", "guid", "oid", "inner"}));
    // The elements take 16, 12, 27, 17 and 12 bytes, 84 in all, and the document itself adds 5.
    EXPECT_EQ(Serialization::ToDebugString(bytes),
              "{plainText: \"\", bytes: [], guid: [AAAAAAAAAAAAAAAAAAAAAA==], oid: 000000000000000000000000, "
              "inner: {}} :: 89b");
}

TEST(ValueSerializers, StoredForms) {
    LogCapture capture;
    AllKinds value;
    value.i32 = -7;
    value.i16 = -2;
    // BSON's Int32 is signed, so the largest unsigned value keeps its bits and appears as -1 in
    // the table below. The 64-bit member behaves the same way.
    value.u32 = std::numeric_limits<std::uint32_t>::max();
    value.i64 = std::int64_t{1} << 40;
    value.u64 = std::numeric_limits<std::uint64_t>::max();
    value.flag = true;
    // Both 1.5 and 0.25 are exact in binary, so the stored doubles can be compared with ==.
    value.f32 = 1.5f;
    value.f64 = 0.25;
    // An empty text that is held differs from no text: this one is written, whereas the unset text
    // in the previous test was not.
    value.text = "";
    value.guid = kGuid;
    value.oid = kOid;
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(value);

    // One row per element; integer and real are read only for the matching types, and rows of
    // other types check just the stored type.
    struct Case {
        const char* name;
        bson_type_t type;
        std::int64_t integer;
        double real;
    };
    const Case cases[] = {
        {"i32", BSON_TYPE_INT32, -7, 0},          {"i16", BSON_TYPE_INT32, -2, 0},
        {"u32", BSON_TYPE_INT32, -1, 0},          {"i64", BSON_TYPE_INT64, std::int64_t{1} << 40, 0},
        {"u64", BSON_TYPE_INT64, -1, 0},          {"flag", BSON_TYPE_BOOL, 1, 0},
        {"f32", BSON_TYPE_DOUBLE, 0, 1.5},        {"f64", BSON_TYPE_DOUBLE, 0, 0.25},
        {"text", BSON_TYPE_UTF8, 0, 0},           {"guid", BSON_TYPE_BINARY, 0, 0},
        {"oid", BSON_TYPE_OID, 0, 0},
    };
    for (const Case& c : cases) {
        const bson_iter_t iter = FindElement(bytes, c.name);
        // The type is asserted first because libbson's value functions return zero for an element
        // of another type, which would give a misleading message or even match.
        ASSERT_EQ(bson_iter_type(&iter), c.type) << c.name;
        switch (c.type) {
            case BSON_TYPE_INT32: EXPECT_EQ(bson_iter_int32(&iter), c.integer) << c.name; break;
            case BSON_TYPE_INT64: EXPECT_EQ(bson_iter_int64(&iter), c.integer) << c.name; break;
            case BSON_TYPE_BOOL: EXPECT_EQ(bson_iter_bool(&iter), c.integer != 0) << c.name; break;
            case BSON_TYPE_DOUBLE: EXPECT_EQ(bson_iter_double(&iter), c.real) << c.name; break;
            default: break;
        }
    }
    // A GUID is binary of the generic subtype in the mixed-endian order: the first three groups
    // little-endian.
    const bson_iter_t guid = FindElement(bytes, "guid");
    bson_subtype_t subtype;
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    bson_iter_binary(&guid, &subtype, &length, &data);
    EXPECT_EQ(subtype, BSON_SUBTYPE_BINARY);
    // From 00112233-4455-6677 the groups are reversed one by one to 33 22 11 00, 55 44 and 77 66;
    // the remaining eight bytes stay in the order of the text.
    const std::vector<std::uint8_t> expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                                0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + length), expected);

    const AllKinds read = Serialization::Deserialize<AllKinds>(bytes);
    value.maybeBytes = std::vector<std::uint8_t>{};  // absent byte arrays read as empty ones
    // Equality also covers the members never set above: they were either written in their empty
    // form or left out, and both must read back the same.
    EXPECT_EQ(read, value);
}

TEST(ValueSerializers, ObjectIdTextIsTwentyFourLowerCaseDigitsInByteOrder) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"000000000000000000000000", "000000000000000000000000"},
        {"ffffffffffffffffffffffff", "ffffffffffffffffffffffff"},
        {"0123456789abcdef01234567", "0123456789abcdef01234567"},
        {"F00FA55A0110EFFE7C3D9B00", "f00fa55a0110effe7c3d9b00"},
    };
    for (const auto& c : cases) {
        const auto id = ObjectId::TryParse(c.text);
        ASSERT_TRUE(id.has_value()) << c.text;
        // The last row shows that upper-case digits are accepted when parsing but are not kept.
        EXPECT_EQ(id->ToString(), c.written) << c.text;
    }
}

TEST(ValueSerializers, TolerantReads) {
    LogCapture capture;
    // A float stored as Int32 reads as that number; a float or GUID stored as a string reads as
    // zero and reading goes on; a text stored as Int32 reads as null; absent byte arrays read as
    // empty ones.
    const std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) {
        bson_append_int32(d, "f32", -1, 7);
        bson_append_utf8(d, "f64", -1, "1.5", -1);
        bson_append_utf8(d, "guid", -1, "nope", -1);
        bson_append_int32(d, "text", -1, 3);
        bson_append_int64(d, "i64", -1, 9);
        bson_append_null(d, "maybeInner", -1);
    });
    AllKinds target;
    // The members are filled with other values first, so that a zero or null afterwards shows that
    // the read has reset them and not skipped them.
    target.f64 = 4;
    target.guid = kGuid;
    target.text = "old";
    target.maybeBytes.reset();
    target.maybeInner = std::make_shared<Inner>(Inner{3});
    Serialization::Deserialize(bytes, target);
    EXPECT_EQ(target.f32, 7.0f);
    EXPECT_EQ(target.f64, 0.0);
    EXPECT_TRUE(target.guid.IsEmpty());
    EXPECT_FALSE(target.text.has_value());
    // This element comes after the mistyped texts and number, so finding 9 here shows that reading
    // did continue past them.
    EXPECT_EQ(target.i64, 9);
    EXPECT_EQ(target.maybeBytes, std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{}));
    EXPECT_EQ(target.maybeInner, nullptr);
    // The tolerated mismatches must not log the text that names a failing field, which the next
    // test expects for a real failure.
    EXPECT_FALSE(capture.Log().Contains("In field"));
}

TEST(ValueSerializers, WrongStoredTypeFailsAndNamesTheField) {
    LogCapture capture;
    const std::vector<std::uint8_t> bytes = BuildBson([](bson_t* d) {
        bson_append_int32(d, "i32", -1, 5);
        // A text in an integer member is an error, unlike a text in a float member, which reads as
        // zero.
        bson_append_utf8(d, "i64", -1, "x", -1);
    });
    AllKinds target;
    EXPECT_THROW(Serialization::Deserialize(bytes, target), SerializationException);
    // i32 comes before the faulty element, so it is already stored when the exception leaves. A
    // failed read can therefore leave the target partly changed.
    EXPECT_EQ(target.i32, 5);  // what was read before the failure is kept
    EXPECT_TRUE(capture.Log().Contains("In field 'i64'"));
}

TEST(ValueSerializers, RoundTripTable) {
    LogCapture capture;
    auto make = [](auto fill) {
        AllKinds value;
        fill(value);
        return value;
    };
    // Covers the edges of each kind: an empty text against no text, a multi-byte UTF-8 letter, the
    // lowest signed numbers, and unsigned values whose top bit makes them negative when stored.
    // 0.1f returns exactly because widening a float to double loses nothing. An Inner holding 0
    // must come back as an object and not as a null pointer.
    const std::vector<AllKinds> cases = {
        AllKinds{},
        make([](AllKinds& v) { v.text = ""; }),
        make([](AllKinds& v) { v.text = "héllo"; v.plainText = "x"; }),
        make([](AllKinds& v) { v.i32 = std::numeric_limits<std::int32_t>::min(); v.i16 = -32768; }),
        make([](AllKinds& v) { v.u32 = 0x80000000u; v.u64 = 0x8000000000000000ull; }),
        make([](AllKinds& v) { v.i64 = std::numeric_limits<std::int64_t>::min(); v.flag = true; }),
        make([](AllKinds& v) { v.f32 = 0.1f; v.f64 = -1e300; }),
        make([](AllKinds& v) { v.bytes = {0, 1, 255}; v.maybeBytes = std::vector<std::uint8_t>{}; }),
        make([](AllKinds& v) { v.maybeBytes = std::vector<std::uint8_t>{9}; }),
        make([](AllKinds& v) { v.guid = kGuid; v.oid = kOid; }),
        make([](AllKinds& v) { v.inner.value = 4; v.maybeInner = std::make_shared<Inner>(); }),
        make([](AllKinds& v) { v.maybeInner = std::make_shared<Inner>(Inner{-9}); }),
    };
    AllKinds filled;
    filled.i32 = 1;
    filled.text = "stale";
    filled.bytes = {1};
    filled.maybeInner = std::make_shared<Inner>(Inner{1});
    filled.guid = kGuid;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::vector<std::uint8_t> bytes = Serialization::Serialize(cases[i]);
        // A null byte array is left out, and an absent byte array reads as an empty one.
        AllKinds expected = cases[i];
        expected.maybeBytes = cases[i].maybeBytes.value_or(std::vector<std::uint8_t>{});
        EXPECT_EQ(Serialization::Deserialize<AllKinds>(bytes), expected) << "case " << i;
        // The copy shares filled's Inner rather than cloning it. A case that stores maybeInner
        // fills that object in place, so later copies see its new value.
        AllKinds over = filled;
        Serialization::Deserialize(bytes, over);
        EXPECT_EQ(over, expected) << "case " << i << " read over a filled object";
    }
}

TEST(ValueSerializers, NestedObjectIsFilledInPlace) {
    LogCapture capture;
    AllKinds target;
    target.maybeInner = std::make_shared<Inner>(Inner{1});
    const Inner* before = target.maybeInner.get();
    AllKinds stored;
    stored.maybeInner = std::make_shared<Inner>(Inner{8});
    Serialization::Deserialize(Serialization::Serialize(stored), target);
    // The address must not change: code that holds a pointer to the nested object sees the new
    // value 8 in the same object.
    EXPECT_EQ(target.maybeInner.get(), before);
    EXPECT_EQ(target.maybeInner->value, 8);
}

TEST(ValueSerializers, OptionalValuesWriteWhenHeldAndReadNullFromNullOrNothing) {
    LogCapture capture;
    struct Case {
        Nullables value;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {Nullables{}, {}},
        // A held value is written even when it equals its type's empty form.
        {Nullables{ObjectId(), 0, Inner{}}, {"oid", "number", "inner"}},
        {Nullables{kOid, -7, Inner{5}}, {"oid", "number", "inner"}},
        {Nullables{std::nullopt, 3, std::nullopt}, {"number"}},
    };
    // All three optionals hold a value, so an absent element that was merely skipped would leave a
    // stale one behind and fail the comparison.
    const Nullables filled{kOid, 1, Inner{1}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::vector<std::uint8_t> bytes = Serialization::Serialize(cases[i].value);
        EXPECT_EQ(ElementNames(bytes), cases[i].written) << "case " << i;
        EXPECT_EQ(Serialization::Deserialize<Nullables>(bytes), cases[i].value) << "case " << i;
        Nullables over = filled;
        Serialization::Deserialize(bytes, over);
        // For the row that holds just a number, oid and inner must be emptied while number becomes
        // 3.
        EXPECT_EQ(over, cases[i].value) << "case " << i << " read over a filled object";
    }

    // number is not mentioned at all, while oid and inner are stored as null; both ways must end
    // in an empty optional.
    const std::vector<std::uint8_t> nulls = BuildBson([](bson_t* d) {
        bson_append_null(d, "oid", -1);
        bson_append_null(d, "inner", -1);
    });
    Nullables over = filled;
    Serialization::Deserialize(nulls, over);
    EXPECT_EQ(over, (Nullables{}));

    const std::vector<std::uint8_t> wrong = BuildBson([](bson_t* d) { bson_append_utf8(d, "oid", -1, "x", -1); });
    // Being optional does not make the read lenient: a text in place of an object id throws and
    // does not count as null.
    EXPECT_THROW(Serialization::Deserialize<Nullables>(wrong), SerializationException);
}

}  // namespace
}  // namespace korv::serialization_test
