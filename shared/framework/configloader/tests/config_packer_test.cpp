/*
 * Packs small object graphs into bytes, loads them again and compares the outcome, so packer and
 * loader are tested as a pair. One graph carries varied field shapes, a shared object, an empty
 * root and a link between roots; it must return with equal contents and the same sharing, and pack
 * again to identical bytes. The others cover a reference cycle, which must not keep loaded objects
 * alive, and a class that cannot be packed. The test classes have to be registered before their
 * objects are packed.
 */
#include "shared/framework/configloader/config_packer.h"

#include <gtest/gtest.h>

#include "shared/framework/configloader/tests/support/config_test_types.h"

namespace korv {
namespace {

using testing::TestBase;
using testing::TestColor;
using testing::TestConfigTypes;
using testing::TestItem;

ConfigValue Root(const std::shared_ptr<DataAsset>& asset) {
    return ConfigValueTraits<std::shared_ptr<DataAsset>>::Get(asset);
}

TEST(ConfigPackerTest, GraphSurvivesPackAndLoadAndPacksToTheSameBytes) {
    // Pack is given no type table, so this call, which fills the table on first use, comes before
    // it.
    TestConfigTypes();
    auto shared = std::make_shared<TestBase>();
    shared->n = -5;
    shared->assetName = "base";
    auto item = std::make_shared<TestItem>();
    item->assetName = "item";
    item->n = 42;
    // Present but empty, unlike the unset label of the second item; the two states must stay
    // distinct after loading. The same goes for maybeValues.
    item->label = "";
    item->title = "Title";
    item->values = {1, 2, 3};
    item->maybeValues = std::vector<std::int32_t>{};
    item->points = {{1, 2}, {3, 4}};
    item->next = shared;
    item->entry = {"single", 9};
    item->entries = {{"a", 1}, {"b", 2}};
    item->tags = {"x", "", "y"};
    item->grid = {{1}, {}, {2, 3}};
    item->color = TestColor::Blue;
    // ItemId names no enumerator for this number, so the test also shows that the raw number is
    // kept.
    item->itemId = static_cast<ItemId>(0x1234);
    item->weight = 0.1f;
    item->precise = -2.5;
    item->flag = true;
    item->big = 1LL << 40;
    item->SetSecret(77);
    auto second = std::make_shared<TestItem>();
    second->next = item;  // a reference to another root

    // The shared object is reached through the item before its own root entry, and the last root
    // points back to the first, so references are tested in both orders.
    const std::vector<ConfigValue> roots = {Root(item), Root(shared), ConfigValue(), Root(second)};
    const std::vector<std::uint8_t> bytes = ConfigPacker::Pack(ConfigType::Of<DataAsset>(), roots);

    ConfigLoader loader(bytes, TestConfigTypes());
    const ConfigLoadResult loaded = loader.BuildObjects();
    const std::vector<ConfigValue> back = RootObjects(loaded);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[2].kind, ConfigValue::Kind::Null);
    // The static_cast below is valid only for this exact type, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(back[0].type, &ConfigType::Of<TestItem>());
    const auto& loadedItem = *static_cast<const TestItem*>(back[0].object.get());
    EXPECT_EQ(loadedItem.assetName, "item");
    EXPECT_EQ(loadedItem.n, 42);
    EXPECT_EQ(loadedItem.label, std::optional<std::string>(""));
    EXPECT_EQ(loadedItem.title, "Title");
    EXPECT_EQ(loadedItem.values, item->values);
    EXPECT_EQ(loadedItem.maybeValues, std::optional<std::vector<std::int32_t>>(std::vector<std::int32_t>{}));
    EXPECT_EQ(loadedItem.points, item->points);
    EXPECT_EQ(loadedItem.entry, item->entry);
    EXPECT_EQ(loadedItem.entries, item->entries);
    EXPECT_EQ(loadedItem.tags, item->tags);
    EXPECT_EQ(loadedItem.grid, item->grid);
    EXPECT_EQ(loadedItem.color, TestColor::Blue);
    EXPECT_EQ(loadedItem.itemId, item->itemId);
    EXPECT_EQ(loadedItem.weight, 0.1f);
    EXPECT_EQ(loadedItem.precise, -2.5);
    EXPECT_TRUE(loadedItem.flag);
    EXPECT_EQ(loadedItem.big, 1LL << 40);
    EXPECT_EQ(loadedItem.Secret(), 77);
    // The shared object is one object, reached from the item and from the root array.
    ASSERT_NE(loadedItem.next, nullptr);
    EXPECT_EQ(loadedItem.next.get(), back[1].object.get());
    EXPECT_EQ(loadedItem.next->n, -5);
    const auto& loadedSecond = *static_cast<const TestItem*>(back[3].object.get());
    EXPECT_EQ(loadedSecond.next.get(), back[0].object.get());
    EXPECT_FALSE(loadedSecond.label.has_value());
    EXPECT_FALSE(loadedSecond.maybeValues.has_value());

    // Compares the whole output, so a change in order or sharing shows even where no field check
    // above would notice it.
    EXPECT_EQ(ConfigPacker::Pack(ConfigType::Of<DataAsset>(), back), bytes);
}

// Loaded references do not own their objects, so a cycle in the file is freed with the list.
TEST(ConfigPackerTest, CyclicReferencesAreFreedWithTheList) {
    TestConfigTypes();
    auto a = std::make_shared<TestItem>();
    auto b = std::make_shared<TestItem>();
    a->next = b;
    b->next = a;
    const auto bytes = ConfigPacker::Pack(ConfigType::Of<DataAsset>(), {Root(a)});
    // The source objects own each other through shared_ptr and would never be freed. The link is
    // cut only after packing, so the bytes still hold the cycle.
    b->next.reset();

    std::weak_ptr<void> watched;
    {
        ConfigLoader loader(bytes, TestConfigTypes());
        const ConfigLoadResult loaded = loader.BuildObjects();
        const auto roots = RootObjects(loaded);
        const auto& first = *static_cast<const TestItem*>(roots[0].object.get());
        ASSERT_NE(first.next, nullptr);
        EXPECT_EQ(static_cast<const TestItem&>(*first.next).next.get(), &first);
        // A weak pointer adds no owner, so it expires once the loader, the result and the roots
        // leave this block.
        watched = roots[0].object;
    }
    EXPECT_TRUE(watched.expired());
}

// Has a Boost description but is never added to a type table, which is the one step the test
// leaves out.
struct Unregistered : DataAsset {
    BOOST_DESCRIBE_CLASS(Unregistered, (DataAsset), (), (), ())
};

TEST(ConfigPackerTest, UnregisteredClassFails) {
    // Never described as a config type, so its objects cannot be named in the file.
    EXPECT_THROW(ConfigPacker::Pack(ConfigType::Of<DataAsset>(), {Root(std::make_shared<Unregistered>())}),
                 InvalidOperationException);
}

}  // namespace
}  // namespace korv
