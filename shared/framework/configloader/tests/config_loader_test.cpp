#include "shared/framework/configloader/config_loader.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include <gtest/gtest.h>

#include "shared/framework/configloader/config_loader_builder.h"
#include "shared/framework/configloader/tests/support/config_test_types.h"
#include "shared/framework/core/system_errors.h"

namespace korv {
namespace {

using testing::TestConfigTypes;
using testing::TestItem;
using Opcode = ConfigLoader::Opcode;

// A hand-written stream: opcodes, ints and strings appended in order.
struct Stream {
    std::vector<std::uint8_t> bytes;
    Stream& Op(Opcode opcode) { return Byte(static_cast<std::uint8_t>(opcode)); }
    Stream& Byte(std::uint8_t value) { bytes.push_back(value); return *this; }
    Stream& Int(std::int32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Stream& Text(const std::string& text) {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Stream& NewString(const std::string& text) { return Op(Opcode::NewString).Text(text); }
};

ConfigLoadResult Load(const std::vector<std::uint8_t>& bytes) {
    ConfigLoader loader(bytes, TestConfigTypes());
    return loader.BuildObjects();
}

template <class E>
std::string FailureOf(const std::vector<std::uint8_t>& bytes) {
    try {
        Load(bytes);
    } catch (const E& error) {
        return error.what();
    }
    return "no failure";
}

TEST(ConfigLoaderBuilderTest, ExampleEmitsThePositionsInOrder) {
    TestConfigTypes();
    const ConfigType& item = ConfigType::Of<TestItem>();
    ConfigLoaderBuilder builder;
    const auto object = builder.EmitNewObject(item, "items/first");
    const ConfigLoaderBuilder::ObjectIndex elements[] = {object};
    const auto objects = builder.EmitObjectsArray(item, elements, false);
    const std::int32_t seven[] = {7};
    const auto values = builder.EmitPrimitiveArray<std::int32_t>(std::span<const std::int32_t>(seven), false);
    builder.EmitSetFields(*item.FindField("secret_"), objects, values);

    EXPECT_EQ(object.index, 3);
    EXPECT_EQ(objects.index, 4);
    EXPECT_EQ(values.index, 7);
    const std::string typeName = "korv.testing.TestItem, Korv.Tests";
    const std::string intName = "std.int32_t, Std";
    Stream expected;
    expected.NewString(typeName).Op(Opcode::NewType).Int(1).Op(Opcode::NewObject).Int(2);
    expected.Op(Opcode::NewArrayOfObjects).Int(2).Byte(0).Int(1).Int(3);
    expected.NewString(intName).Op(Opcode::NewType).Int(5);
    expected.Op(Opcode::NewArrayOfPrimitives).Int(6).Byte(0).Int(1).Byte(7).Byte(0).Byte(0).Byte(0);
    expected.NewString("secret_").Op(Opcode::NewField).Int(2).Int(8);
    expected.Op(Opcode::SetFields).Int(9).Int(4).Int(7);
    EXPECT_EQ(builder.Bytes(), expected.bytes);
    // A private field is assigned by its declared name like any other.
    EXPECT_EQ(builder.GetObjectTag({9}), "Field TestItem.secret_");

    builder.EmitReturn(objects);
    const ConfigLoadResult loaded = Load(builder.Bytes());
    const auto& root = std::get<ConfigArray>(loaded.Root());
    ASSERT_EQ(root.refs.size(), 1u);
    EXPECT_EQ(static_cast<const TestItem*>(std::get<ConfigObject>(loaded.list[3]).instance.get())->Secret(), 7);
}

TEST(ConfigLoaderBuilderTest, PoolsStringsAndTypes) {
    TestConfigTypes();
    ConfigLoaderBuilder builder;
    EXPECT_EQ(builder.GetStringIndex(std::optional<std::string>()).index, 0);
    EXPECT_TRUE(builder.Bytes().empty());
    const auto first = builder.GetStringIndex(std::string_view("abc"));
    EXPECT_EQ(builder.GetStringIndex(std::string_view("abc")), first);
    EXPECT_EQ(builder.Bytes(), Stream().NewString("abc").bytes);

    ConfigLoaderBuilder fresh;
    EXPECT_EQ(fresh.GetTypeIndex(&ConfigType::Of<testing::TestPoint>()).index, 2);
    const auto& tags = fresh.GetAllTags();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_FALSE(tags[0].has_value());
    EXPECT_EQ(*tags[1], "String korv.testing.TestPoint, Korv.Tests");
    EXPECT_EQ(*tags[2], "Type TestPoint");
    EXPECT_EQ(fresh.Bytes(), Stream().NewString("korv.testing.TestPoint, Korv.Tests").Op(Opcode::NewType).Int(1).bytes);
}

TEST(ConfigLoaderBuilderTest, RefusesGenericDefinitionsAndNullTypes) {
    ConfigType generic(std::type_index(typeid(void)), ConfigTypeKind::Class, 0);
    generic.name = "korv.Collection`2, Korv.Core";
    generic.isGenericDefinition = true;
    ConfigLoaderBuilder builder;
    try {
        builder.GetTypeIndex(&generic);
        FAIL();
    } catch (const NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Open generic types are not supported");
    }
    EXPECT_THROW(builder.GetTypeIndex(nullptr), ArgumentNullException);
}

TEST(ConfigLoaderTest, ErrorTexts) {
    TestConfigTypes();
    const std::string abstractName = "korv.testing.TestAbstract, Korv.Tests";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"only Return 0", Stream().Op(Opcode::Return).Int(0).bytes, "Element is null"},
        {"unknown type name", Stream().NewString("korv.Missing, Korv.Tests").Op(Opcode::NewType).Int(1).bytes,
         "Type cannot be null"},
        {"no parameterless constructor",
         Stream().NewString(abstractName).Op(Opcode::NewType).Int(1).Op(Opcode::NewObject).Int(2).bytes,
         "Unable to add null element"},
        {"type ref at a string", Stream().NewString("x").Op(Opcode::NewObject).Int(1).bytes, "Element is null"},
        {"missing field used", Stream().NewString("korv.testing.TestItem, Korv.Tests").Op(Opcode::NewType).Int(1)
                                   .NewString("nothing").Op(Opcode::NewField).Int(2).Int(3)
                                   .Op(Opcode::SetFields).Int(4).Int(0).Int(0).bytes,
         "Element is null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureOf<NotSupportedException>(c.bytes), c.message) << c.what;
    }
}

TEST(ConfigLoaderTest, NegativeRefsCountBackAndUnknownOpcodesAreSkipped) {
    const ConfigLoadResult loaded = Load(Stream().Byte(9).Byte(255).NewString("abc").Byte(42).Op(Opcode::Return).Int(-1).bytes);
    EXPECT_EQ(std::get<std::string>(loaded.Root()), "abc");
    EXPECT_EQ(loaded.list.size(), 2u);
}

// The element refs of an object array all count back from the list's end before the array is
// appended; a ref to an entry of another kind gives a null element, one outside the list fails.
TEST(ConfigLoaderTest, ObjectArrayElementRefs) {
    Stream stream;
    stream.NewString("std.string, Std").Op(Opcode::NewType).Int(1).NewString("a").NewString("b");
    Stream good = stream;
    good.Op(Opcode::NewArrayOfObjects).Int(2).Byte(0).Int(4).Int(-1).Int(-2).Int(2).Int(0).Op(Opcode::Return).Int(-1);
    const ConfigLoadResult loaded = Load(good.bytes);
    const auto& array = std::get<ConfigArray>(loaded.Root());
    EXPECT_EQ(array.count, 4);
    EXPECT_EQ(std::vector<std::int32_t>(array.refs.begin(), array.refs.end()), (std::vector<std::int32_t>{4, 3, 0, 0}));

    Stream outside = stream;
    outside.Op(Opcode::NewArrayOfObjects).Int(2).Byte(0).Int(2).Int(-1).Int(5).Op(Opcode::Return).Int(-1);
    EXPECT_THROW(Load(outside.bytes), IndexOutOfRangeException);
    Stream before = stream;
    before.Op(Opcode::NewArrayOfObjects).Int(2).Byte(0).Int(1).Int(-6).Op(Opcode::Return).Int(-1);
    EXPECT_THROW(Load(before.bytes), IndexOutOfRangeException);
}

TEST(ConfigLoaderTest, MissingFieldAppendsNull) {
    const ConfigLoadResult loaded = Load(Stream().NewString("korv.testing.TestItem, Korv.Tests").Op(Opcode::NewType).Int(1)
                                             .NewString("nothing").Op(Opcode::NewField).Int(2).Int(3)
                                             .Op(Opcode::Return).Int(3).bytes);
    ASSERT_EQ(loaded.list.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(loaded.list[4]));
}

TEST(ConfigLoaderTest, PrimitiveArraysAsArrayOrList) {
    for (const bool asList : {false, true}) {
        Stream stream;
        stream.NewString("std.int32_t, Std").Op(Opcode::NewType).Int(1);
        stream.Op(Opcode::NewArrayOfPrimitives).Int(2).Byte(asList ? 1 : 0).Int(3).Int(10).Int(-20).Int(30);
        stream.Op(Opcode::Return).Int(3);
        const ConfigLoadResult loaded = Load(stream.bytes);
        const auto& array = std::get<ConfigArray>(loaded.Root());
        EXPECT_EQ(array.count, 3);
        EXPECT_EQ(array.bytes.size(), 12u);
        EXPECT_EQ(array.asList, asList);
        std::vector<std::int32_t> values;
        ConfigValueTraits<std::vector<std::int32_t>>::FromEntry(values, loaded.Root(), loaded.list);
        EXPECT_EQ(values, (std::vector<std::int32_t>{10, -20, 30}));
    }
}

// Primitive arrays, small ones sharing a block and a large one in its own, keep their values after
// the stream's bytes and the loader are gone, in a copy of the list too.
TEST(ConfigLoaderTest, PrimitiveArraysOutliveTheStream) {
    const std::size_t counts[] = {3, 0, 5000, 2};
    ConfigReferenceList list;
    {
        Stream stream;
        stream.NewString("std.int32_t, Std").Op(Opcode::NewType).Int(1);
        std::int32_t next = 0;
        for (const std::size_t count : counts) {
            stream.Op(Opcode::NewArrayOfPrimitives).Int(2).Byte(0).Int(static_cast<std::int32_t>(count));
            for (std::size_t i = 0; i < count; ++i) stream.Int(next++);
        }
        stream.Op(Opcode::Return).Int(-1);
        ConfigLoadResult loaded = Load(stream.bytes);
        std::fill(stream.bytes.begin(), stream.bytes.end(), std::uint8_t{0xEE});
        list = loaded.list;
    }
    std::int32_t next = 0;
    for (std::size_t a = 0; a < std::size(counts); ++a) {
        std::vector<std::int32_t> values;
        ConfigValueTraits<std::vector<std::int32_t>>::FromEntry(values, list[3 + a], list);
        ASSERT_EQ(values.size(), counts[a]) << "array " << a;
        for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], next++) << "array " << a << " element " << i;
    }
}

// Arrays of different element sizes packed one after another: each is stored on its elements'
// alignment, so a field reads them in place, and a hand-made array whose bytes are not aligned
// still reads the same values.
TEST(ConfigLoaderTest, PrimitiveArraysOfMixedSizesReadBack) {
    TestConfigTypes();
    const std::uint8_t bytes[] = {1, 2, 3};
    const std::int64_t longs[] = {-1, 1LL << 40};
    const testing::TestPoint points[] = {{1, -2}, {3, -4}, {5, -6}};
    const std::int16_t shorts[] = {-7};
    const double doubles[] = {0.5, -2.25};
    ConfigLoaderBuilder builder;
    builder.EmitPrimitiveArray<std::uint8_t>(std::span<const std::uint8_t>(bytes), false);
    builder.EmitPrimitiveArray<std::int64_t>(std::span<const std::int64_t>(longs), false);
    builder.EmitPrimitiveArray<testing::TestPoint>(std::span<const testing::TestPoint>(points), false);
    builder.EmitPrimitiveArray<std::int16_t>(std::span<const std::int16_t>(shorts), false);
    builder.EmitReturn(builder.EmitPrimitiveArray<double>(std::span<const double>(doubles), false));
    const ConfigLoadResult loaded = Load(builder.Bytes());
    std::vector<const ConfigEntry*> arrays;
    for (const ConfigEntry& entry : loaded.list) {
        if (const auto* array = std::get_if<ConfigArray>(&entry); array != nullptr && array->primitive) arrays.push_back(&entry);
    }
    ASSERT_EQ(arrays.size(), 5u);
    const auto alignedTo = [](const ConfigEntry* entry, std::size_t alignment) {
        return reinterpret_cast<std::uintptr_t>(std::get<ConfigArray>(*entry).bytes.data()) % alignment == 0;
    };
    const auto read = [&loaded](const ConfigEntry* entry, auto& out) {
        ConfigValueTraits<std::remove_cvref_t<decltype(out)>>::FromEntry(out, *entry, loaded.list);
    };
    std::vector<std::uint8_t> readBytes;
    std::vector<std::int64_t> readLongs;
    std::vector<testing::TestPoint> readPoints;
    std::vector<std::int16_t> readShorts;
    std::vector<double> readDoubles;
    read(arrays[0], readBytes);
    read(arrays[1], readLongs);
    read(arrays[2], readPoints);
    read(arrays[3], readShorts);
    read(arrays[4], readDoubles);
    EXPECT_EQ(readBytes, std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
    EXPECT_EQ(readLongs, std::vector<std::int64_t>(std::begin(longs), std::end(longs)));
    EXPECT_EQ(readPoints, std::vector<testing::TestPoint>(std::begin(points), std::end(points)));
    EXPECT_EQ(readShorts, std::vector<std::int16_t>(std::begin(shorts), std::end(shorts)));
    EXPECT_EQ(readDoubles, std::vector<double>(std::begin(doubles), std::end(doubles)));
    EXPECT_TRUE(alignedTo(arrays[1], alignof(std::int64_t)));
    EXPECT_TRUE(alignedTo(arrays[2], alignof(testing::TestPoint)));
    EXPECT_TRUE(alignedTo(arrays[3], alignof(std::int16_t)));
    EXPECT_TRUE(alignedTo(arrays[4], alignof(double)));

    // The same longs one byte off their alignment.
    alignas(8) std::uint8_t shifted[1 + sizeof(longs)] = {};
    std::memcpy(shifted + 1, longs, sizeof(longs));
    ConfigArray unaligned = ConfigArray::Make(&ConfigType::Of<std::int64_t>(), false, true);
    unaligned.count = 2;
    unaligned.bytes = std::span<const std::uint8_t>(shifted + 1, sizeof(longs));
    std::vector<std::int64_t> readShifted;
    ConfigValueTraits<std::vector<std::int64_t>>::FromEntry(readShifted, ConfigEntry(unaligned), {});
    EXPECT_EQ(readShifted, readLongs);
}

// A class whose described base sits after another base, so a pointer to it and to its base differ.
struct Padding {
    virtual ~Padding() = default;
    std::int64_t pad = 0;
};
class TestOffsetItem : public Padding, public testing::TestBase {
    BOOST_DESCRIBE_CLASS(TestOffsetItem, (testing::TestBase), (), (), ())
};

// An array of references over objects of several exact types in turn (one with its base at an
// offset), with nulls between: every element points at its own object's base, and an element of
// a class that is not one fails though objects of other types came before it.
TEST(ConfigLoaderTest, ReferenceArraysOfMixedTypesPointAtEachObject) {
    using testing::TestBase;
    ConfigReferenceList list(1);
    std::vector<const TestBase*> bases{nullptr};
    const auto add = [&](const ConfigType& type, const std::shared_ptr<void>& instance, const TestBase* base) {
        list.emplace_back(ConfigObject{&type, instance});
        bases.push_back(base);
    };
    for (int i = 0; i < 12; ++i) {
        if (i % 3 == 0) {
            auto object = std::make_shared<TestOffsetItem>();
            add(ConfigType::Of<TestOffsetItem>(), object, object.get());
        } else if (i % 3 == 1) {
            auto object = std::make_shared<TestItem>();
            add(ConfigType::Of<TestItem>(), object, object.get());
        } else {
            auto object = std::make_shared<TestBase>();
            add(ConfigType::Of<TestBase>(), object, object.get());
        }
    }
    ASSERT_NE(static_cast<const void*>(bases[1]), static_cast<const void*>(std::get<ConfigObject>(list[1]).instance.get()));
    std::vector<std::int32_t> refs;
    for (int round = 0; round < 2; ++round) {
        for (std::int32_t position = 1; position < static_cast<std::int32_t>(list.size()); ++position) {
            refs.push_back(position);
            if (position % 4 == 0) refs.push_back(0);
        }
    }
    ConfigArray array = ConfigArray::Make(&ConfigType::Of<TestBase>(), false, false);
    array.count = static_cast<std::int32_t>(refs.size());
    array.refs = refs;
    using Traits = ConfigValueTraits<std::vector<std::shared_ptr<TestBase>>>;
    std::vector<std::shared_ptr<TestBase>> read;
    Traits::FromEntry(read, ConfigEntry(array), list);
    ASSERT_EQ(read.size(), refs.size());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(read[i].get(), bases[static_cast<std::size_t>(refs[i])]) << "element " << i;
    }

    list.emplace_back(ConfigObject{&ConfigType::Of<testing::TestEntry>(), std::make_shared<testing::TestEntry>()});
    refs.push_back(static_cast<std::int32_t>(list.size() - 1));
    array.count = static_cast<std::int32_t>(refs.size());
    array.refs = refs;
    EXPECT_THROW(Traits::FromEntry(read, ConfigEntry(array), list), ArgumentException);
}

// Loaded objects are made in the loader's storage but keep their own lifetimes: one still held
// works after the stream's bytes, the loader and the list are gone, and the others went with the
// list.
TEST(ConfigLoaderTest, LoadedObjectsOutliveTheStreamTheLoaderAndTheList) {
    TestConfigTypes();
    const ConfigType& item = ConfigType::Of<TestItem>();
    std::shared_ptr<void> kept;
    std::vector<std::weak_ptr<void>> others;
    {
        ConfigLoaderBuilder builder;
        std::vector<ConfigLoaderBuilder::ObjectIndex> objects;
        std::vector<std::int32_t> ns;
        std::vector<ConfigLoaderBuilder::ObjectIndex> titles;
        for (int i = 0; i < 500; ++i) {
            objects.push_back(builder.EmitNewObject(item, "item"));
            ns.push_back(i);
            titles.push_back(builder.GetStringIndex(std::string_view("a title long enough to live on the heap " + std::to_string(i))));
        }
        const auto column = builder.EmitObjectsArray(item, objects, false);
        builder.EmitSetFields(*item.FindField("n"), column, builder.EmitPrimitiveArray<std::int32_t>(std::span<const std::int32_t>(ns), false));
        builder.EmitSetFields(*item.FindField("title"), column, builder.EmitObjectsArray(ConfigType::Of<std::string>(), titles, false));
        builder.EmitReturn(column);
        std::vector<std::uint8_t> bytes = builder.Bytes();
        ConfigLoadResult loaded = Load(bytes);
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xEE});
        const auto& roots = std::get<ConfigArray>(loaded.Root());
        ASSERT_EQ(roots.refs.size(), 500u);
        for (std::size_t i = 0; i < roots.refs.size(); ++i) {
            const auto& object = std::get<ConfigObject>(loaded.list[static_cast<std::size_t>(roots.refs[i])]);
            if (i == 321) {
                kept = object.instance;
            } else {
                others.emplace_back(object.instance);
            }
        }
    }
    for (const auto& other : others) EXPECT_TRUE(other.expired());
    ASSERT_NE(kept, nullptr);
    const auto& survivor = *static_cast<const TestItem*>(kept.get());
    EXPECT_EQ(survivor.n, 321);
    EXPECT_EQ(survivor.title, "a title long enough to live on the heap 321");
}

// n of two objects from a values list of one: an index error, not a read past the list.
TEST(ConfigLoaderTest, ShortValuesListFailsWithIndexError) {
    TestConfigTypes();
    const ConfigType& item = ConfigType::Of<TestItem>();
    ConfigLoaderBuilder builder;
    const ConfigLoaderBuilder::ObjectIndex two[] = {builder.EmitNewObject(item, "a"), builder.EmitNewObject(item, "b")};
    const auto objects = builder.EmitObjectsArray(item, two, false);
    const std::int32_t one[] = {1};
    builder.EmitSetFields(*item.FindField("n"), objects, builder.EmitPrimitiveArray<std::int32_t>(std::span<const std::int32_t>(one), false));
    builder.EmitReturn(objects);
    EXPECT_THROW(Load(builder.Bytes()), IndexOutOfRangeException);
}

// Every proper prefix of a valid stream fails cleanly, with the end-of-stream error.
TEST(ConfigLoaderTest, TruncatedStreamsEndWithEndOfStream) {
    TestConfigTypes();
    const ConfigType& item = ConfigType::Of<TestItem>();
    ConfigLoaderBuilder builder;
    const ConfigLoaderBuilder::ObjectIndex one[] = {builder.EmitNewObject(item, "a")};
    const auto objects = builder.EmitObjectsArray(item, one, false);
    const ConfigLoaderBuilder::ObjectIndex text[] = {builder.GetStringIndex(std::string_view("hello"))};
    builder.EmitSetFields(*item.FindField("title"), objects, builder.EmitObjectsArray(ConfigType::Of<std::string>(), text, false));
    builder.EmitReturn(objects);
    const std::vector<std::uint8_t>& full = builder.Bytes();
    EXPECT_NO_THROW(Load(full));
    for (std::size_t length = 0; length < full.size(); ++length) {
        const std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(Load(prefix), EndOfStreamException) << "prefix of " << length << " bytes";
    }
}

// The columns of one objects array are assigned object by object; what each object ends with is
// what assigning column after column gives: the later of two columns of one field wins, and an
// object listed twice takes its later row's values.
TEST(ConfigLoaderTest, ColumnsOfOneArrayEndAsAssignedInTheirOrder) {
    TestConfigTypes();
    const ConfigType& item = ConfigType::Of<TestItem>();
    ConfigLoaderBuilder builder;
    const auto a = builder.EmitNewObject(item, "a");
    const auto b = builder.EmitNewObject(item, "b");
    const ConfigLoaderBuilder::ObjectIndex rows[] = {a, b, a};
    const auto objects = builder.EmitObjectsArray(item, rows, false);
    const auto ints = [&](std::vector<std::int32_t> values) {
        return builder.EmitPrimitiveArray<std::int32_t>(std::span<const std::int32_t>(values), false);
    };
    const auto texts = [&](std::vector<std::string_view> values) {
        std::vector<ConfigLoaderBuilder::ObjectIndex> refs;
        for (const std::string_view text : values) refs.push_back(builder.GetStringIndex(text));
        return builder.EmitObjectsArray(ConfigType::Of<std::string>(), refs, false);
    };
    builder.EmitSetFields(*item.FindField("n"), objects, ints({1, 2, 3}));
    builder.EmitSetFields(*item.FindField("title"), objects, texts({"a1", "b1", "a2"}));
    builder.EmitSetFields(*item.FindField("n"), objects, ints({4, 5, 6}));
    builder.EmitSetFields(*item.FindField("assetName"), objects, texts({"first", "second", "third"}));
    // `next` refers to objects of the rows' own type: assigned where it stands.
    const ConfigLoaderBuilder::ObjectIndex nexts[] = {b, a, b};
    builder.EmitSetFields(*item.FindField("next"), objects, builder.EmitObjectsArray(ConfigType::Of<testing::TestBase>(), nexts, false));
    builder.EmitSetFields(*item.FindField("secret_"), objects, ints({7, 8, 9}));
    builder.EmitReturn(objects);
    const ConfigLoadResult loaded = Load(builder.Bytes());
    const auto& list = loaded.list;
    const auto& first = *static_cast<const TestItem*>(std::get<ConfigObject>(list[static_cast<std::size_t>(a.index)]).instance.get());
    const auto& second = *static_cast<const TestItem*>(std::get<ConfigObject>(list[static_cast<std::size_t>(b.index)]).instance.get());
    EXPECT_EQ(first.n, 6);
    EXPECT_EQ(first.title, "a2");
    EXPECT_EQ(first.assetName, "third");
    EXPECT_EQ(first.next.get(), &second);
    EXPECT_EQ(first.Secret(), 9);
    EXPECT_EQ(second.n, 5);
    EXPECT_EQ(second.title, "b1");
    EXPECT_EQ(second.assetName, "second");
    EXPECT_EQ(second.next.get(), &first);
    EXPECT_EQ(second.Secret(), 8);
}

// A column that fails reports its own failure, as when it stood alone: before a later column's
// failure (though that one meets an earlier object) and before the end of a stream cut after it.
TEST(ConfigLoaderTest, ColumnFailuresComeInTheColumnsOrder) {
    TestConfigTypes();
    const ConfigType& item = ConfigType::Of<TestItem>();
    ConfigLoaderBuilder builder;
    const ConfigLoaderBuilder::ObjectIndex rows[] = {builder.EmitNewObject(item, "a"), builder.EmitNewObject(item, "b")};
    const auto objects = builder.EmitObjectsArray(item, rows, false);
    const auto text = builder.GetStringIndex(std::string_view("text"));
    // title: null, then an object where a text belongs.
    const ConfigLoaderBuilder::ObjectIndex titles[] = {ConfigLoaderBuilder::ObjectIndex{0}, rows[0]};
    builder.EmitSetFields(*item.FindField("title"), objects, builder.EmitObjectsArray(item, titles, false));
    const std::size_t cut = builder.Bytes().size();
    // entry: a text where an object held by value belongs, in the first row.
    const ConfigLoaderBuilder::ObjectIndex entries[] = {text, text};
    builder.EmitSetFields(*item.FindField("entry"), objects, builder.EmitObjectsArray(ConfigType::Of<testing::TestEntry>(), entries, false));
    builder.EmitReturn(objects);
    const std::string failure = FailureOf<ArgumentException>(builder.Bytes());
    EXPECT_NE(failure.find("not a string"), std::string::npos) << failure;
    const std::vector<std::uint8_t> cutAfterTitle(builder.Bytes().begin(), builder.Bytes().begin() + static_cast<std::ptrdiff_t>(cut));
    const std::string cutFailure = FailureOf<ArgumentException>(cutAfterTitle);
    EXPECT_NE(cutFailure.find("not a string"), std::string::npos) << cutFailure;
}

// An object is made where it is first needed, not where the stream files it: one read by value
// though none of its fields was set, two reached through an array of arrays (one of them set
// before) and one nothing refers to all exist after the load with their own values; a column of the rows' own
// type that holds only nulls is assigned with the columns around it. A deep chain of nested
// arrays in front of an object fails as a value that does not fit, not by running out of stack.
TEST(ConfigLoaderTest, ObjectsAreMadeWhereTheyAreFirstNeeded) {
    TestConfigTypes();
    using Index = ConfigLoaderBuilder::ObjectIndex;
    const ConfigType& item = ConfigType::Of<TestItem>();
    const ConfigType& entry = ConfigType::Of<testing::TestEntry>();
    const auto build = [&](std::size_t chainLength) {
        ConfigLoaderBuilder builder;
        const Index plain = builder.EmitNewObject(entry, "plain");
        const Index counted = builder.EmitNewObject(entry, "counted");
        const Index fresh = builder.EmitNewObject(entry, "fresh");
        const Index unused = builder.EmitNewObject(entry, "unused");
        const Index rows[] = {builder.EmitNewObject(item, "a"), builder.EmitNewObject(item, "b")};
        const auto ints = [&](std::vector<std::int32_t> values) {
            return builder.EmitPrimitiveArray<std::int32_t>(std::span<const std::int32_t>(values), false);
        };
        const Index countedRow[] = {counted};
        const Index countedArray = builder.EmitObjectsArray(entry, countedRow, false);
        builder.EmitSetFields(*entry.FindField("count"), countedArray, ints({7}));
        const Index reachedRows[] = {counted, fresh};
        Index reached = builder.EmitObjectsArray(entry, reachedRows, false);
        for (std::size_t i = 0; i < chainLength; ++i) {
            const Index link[] = {reached};
            reached = builder.EmitObjectsArray(entry.ArrayOf(), link, false);
        }
        const auto objects = builder.EmitObjectsArray(item, rows, false);
        builder.EmitSetFields(*item.FindField("n"), objects, ints({1, 2}));
        const Index nulls[] = {Index{0}, Index{0}};
        builder.EmitSetFields(*item.FindField("next"), objects, builder.EmitObjectsArray(ConfigType::Of<testing::TestBase>(), nulls, false));
        builder.EmitSetFields(*item.FindField("secret_"), objects, ints({3, 4}));
        const Index plains[] = {plain, plain};
        builder.EmitSetFields(*item.FindField("entry"), objects, builder.EmitObjectsArray(entry, plains, false));
        const Index lists[] = {reached, builder.EmitEmptyArray(entry)};
        builder.EmitSetFields(*item.FindField("entries"), objects, builder.EmitObjectsArray(entry.ArrayOf(), lists, false));
        builder.EmitReturn(objects);
        return std::tuple{builder.Bytes(), unused, rows[0], rows[1]};
    };
    const auto [bytes, unused, a, b] = build(0);
    const ConfigLoadResult loaded = Load(bytes);
    const auto objectAt = [&](Index index) { return std::get<ConfigObject>(loaded.list[static_cast<std::size_t>(index.index)]).instance.get(); };
    const auto& first = *static_cast<const TestItem*>(objectAt(a));
    const auto& second = *static_cast<const TestItem*>(objectAt(b));
    EXPECT_EQ(first.n, 1);
    EXPECT_EQ(second.n, 2);
    EXPECT_EQ(first.next, nullptr);
    EXPECT_EQ(first.Secret(), 3);
    EXPECT_EQ(second.Secret(), 4);
    EXPECT_EQ(first.entry, testing::TestEntry{});
    EXPECT_EQ(first.entries, (std::vector<testing::TestEntry>{{"", 7}, {"", 0}}));
    EXPECT_TRUE(second.entries.empty());
    ASSERT_NE(objectAt(unused), nullptr);
    EXPECT_EQ(*static_cast<const testing::TestEntry*>(objectAt(unused)), testing::TestEntry{});

    EXPECT_THROW(Load(std::get<0>(build(200000))), ArgumentException);
}

TEST(ConfigLoaderTest, CorruptCountsAndRefsFailBeforeAllocating) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"huge object count", Stream().NewString("std.string, Std").Op(Opcode::NewType).Int(1)
                                  .Op(Opcode::NewArrayOfObjects).Int(2).Byte(0).Int(0x7FFFFFFF).bytes},
        {"negative count", Stream().NewString("std.string, Std").Op(Opcode::NewType).Int(1)
                               .Op(Opcode::NewArrayOfObjects).Int(2).Byte(0).Int(-1).bytes},
        {"huge primitive count", Stream().NewString("std.int64_t, Std").Op(Opcode::NewType).Int(1)
                                     .Op(Opcode::NewArrayOfPrimitives).Int(2).Byte(0).Int(0x20000000).bytes},
        {"huge string length", Stream().Op(Opcode::NewString).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0x0F).bytes},
        {"overlong length", Stream().Op(Opcode::NewString).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0).bytes},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Load(c.bytes), EndOfStreamException) << c.what;
    }
    EXPECT_THROW(Load(Stream().Op(Opcode::Return).Int(5).bytes), IndexOutOfRangeException);
    EXPECT_THROW(Load(Stream().Op(Opcode::Return).Int(-2).bytes), IndexOutOfRangeException);
}

}  // namespace
}  // namespace korv
