/*
 * Writes a record of config references, reads it back and checks that only ids are stored and that
 * reading yields the very objects of the loaded configs. Items are stored by item id and
 * components by a packed id, so a read depends on which configs are loaded at that moment. Each
 * test therefore keeps a LoadedConfigs alive around its reads, after the fixture has registered
 * the reference serializer. The remaining cases cover ids that do not resolve: zero, values of the
 * wrong type and items dropped by a reload.
 */
#include "shared/configs/catalog/config_reference_serializers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs::testing {

// A persisted record holding config references, as module state does.
struct ReferenceRecord {
    std::shared_ptr<ItemData> item;
    std::shared_ptr<TestComponent> node;
    // Typed as the common base, so this one field can hold either an item or a component.
    std::shared_ptr<korv::GameItemOrComponent> starter;
    std::vector<std::shared_ptr<ItemData>> items;
};
BOOST_DESCRIBE_STRUCT(ReferenceRecord, (), (item, node, starter, items))

}  // namespace tamrows::configs::testing

// Has to come before the first Serialize or Deserialize of the record, because an explicit
// specialization must be declared before a use would instantiate the primary template.
template <>
struct korv::SerializationTraits<tamrows::configs::testing::ReferenceRecord> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::configs {
namespace {

using testing::LoadedConfigs;
using testing::MakeComponent;
using testing::MakeItem;
using testing::ReferenceRecord;

class ConfigReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameItemOrComponentSerializer::Register();
        // Added before a test loads the container, since loading sets the element's owner and
        // packing needs it. File id 3 in container 5 packs to 3 * 2^32 + 5 = 12884901893.
        container->elements.push_back(MakeComponent(3, "node"));
    }

    std::shared_ptr<ItemData> wood = MakeItem<ItemData>(42, "wood");
    std::shared_ptr<testing::TestContainer> container = MakeItem<testing::TestContainer>(5, "expedition");
};

TEST_F(ConfigReferenceTest, ReferencesReadBackAsTheLoadedConfigs) {
    LoadedConfigs configs({wood, container});
    ReferenceRecord record;
    record.item = wood;
    record.node = container->elements[0];
    record.starter = container->elements[0];
    record.items = {wood, nullptr};
    const auto bytes = korv::Serialization::Serialize(record);
    // 72 bytes: the item as an Int32, the component references as Int64 packed ids, the list's
    // missing item as the item serializer's Int32 0.
    EXPECT_EQ(korv::Serialization::ToDebugString(bytes), "{item: 42, node: 12884901893, starter: 12884901893, items: [42, 0]} :: 72b");

    ReferenceRecord read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.item, wood);
    EXPECT_EQ(read.node, container->elements[0]);
    EXPECT_EQ(read.starter, container->elements[0]);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0], wood);
    EXPECT_EQ(read.items[1], nullptr);

    // The same field now holds an item instead of a component. The serialized temporary lives
    // until the end of the full expression, so the span over it stays valid during the read.
    record.starter = wood;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(korv::Serialization::Serialize(record)), read);
    EXPECT_EQ(read.starter, wood);
}

TEST_F(ConfigReferenceTest, ZeroAndWrongTypesReadAsNull) {
    LoadedConfigs configs({wood, container});
    ReferenceRecord read;
    // Starts non-null, so the null below shows that a stored 0 clears the field.
    read.item = wood;
    korv::Serialization::DeserializeFromString(R"({"item": 0, "node": {"$numberLong": "0"}})", read);
    EXPECT_EQ(read.item, nullptr);
    EXPECT_EQ(read.node, nullptr);
    // Item 42 is loaded, yet an Int64 42 does not resolve: an item reference is accepted only as
    // an Int32. The text "42" below is refused the same way, without an exception.
    korv::Serialization::DeserializeFromString(R"({"item": {"$numberLong": "42"}})", read);
    EXPECT_EQ(read.item, nullptr);
    korv::Serialization::DeserializeFromString(R"({"item": "42"})", read);
    EXPECT_EQ(read.item, nullptr);
}

TEST_F(ConfigReferenceTest, DeletedItemsReadAsNullOnlyInSafeMode) {
    LoadedConfigs configs({wood, container});
    ReferenceRecord record;
    record.item = wood;
    record.node = container->elements[0];
    const auto bytes = korv::Serialization::Serialize(record);

    // Unloads everything while the fixture still owns both objects: references resolve through the
    // loaded configs, not through objects that happen to be alive.
    configs.Reload({});
    ReferenceRecord safe;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), safe, true);
    EXPECT_EQ(safe.item, nullptr);
    EXPECT_EQ(safe.node, nullptr);

    ReferenceRecord strict;
    try {
        korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), strict, false);
        FAIL() << "a deleted item was read without safe mode";
    } catch (const GameDataException& error) {
        // Item 42 is 0x2A, written as eight hex digits.
        EXPECT_STREQ(error.what(), "ItemData id:0000002A not found in configs");
    }
}

}  // namespace
}  // namespace tamrows::configs
