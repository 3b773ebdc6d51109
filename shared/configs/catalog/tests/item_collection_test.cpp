/*
 * Checks how three collections keyed by configs turn their keys into JSON names, find those keys
 * again in the loaded configs, and react when a name cannot be resolved. The fixture loads two
 * items and one component; the tests write with Json and read the text, or hand-written text, back
 * with Read. Reading therefore depends on the configs being loaded first. An item key is named by
 * eight hex digits, a component key by one decimal number, and a key within a known container by
 * its file id.
 */
#include "shared/configs/catalog/item_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/configs/catalog/component_collection.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {
namespace {

using testing::LoadedConfigs;
using testing::MakeComponent;
using testing::MakeItem;
using testing::TestComponent;
using testing::TestContainer;

// One item 0001F00D that is a container with the component of fileId 3, and an item 0000002A.
class ItemCollectionTest : public ::testing::Test {
protected:
    ItemCollectionTest()
        : container(MakeItem<TestContainer>(0x1F00D, "box")),
          plain(MakeItem<ItemData>(0x2A, "plain")),
          component(MakeComponent(3)) {
        container->elements.push_back(component);
        // Loading waits until the component is in the container, so the provider receives the
        // complete item. The optional makes this delay possible, since it starts out empty.
        configs.emplace(std::vector<std::shared_ptr<korv::GameItemBase>>{container, plain});
    }

    template <class C>
    std::string Json(const C& collection) {
        return korv::Serialization::ToJsonString(collection);
    }
    template <class C>
    void Read(C& collection, const std::string& json) {
        korv::Serialization::DeserializeFromString(json, collection);
    }

    std::shared_ptr<TestContainer> container;
    std::shared_ptr<ItemData> plain;
    std::shared_ptr<TestComponent> component;
    // Declared last, so it is destroyed first, while the members above still hold the items.
    std::optional<LoadedConfigs> configs;
};

TEST_F(ItemCollectionTest, ElementNamesOfTheKeyKinds) {
    ItemCollection<GameItem, std::int32_t> items;
    items.Set(container, 1);
    EXPECT_EQ(Json(items), R"({ "0001F00D" : 1 })");

    ItemComponentCollection<TestComponent, std::int32_t> components;
    components.Set(component, 2);
    // The name packs both ids into one number, with the file id above the 32 bits of the item id:
    // 3 * 4294967296 + 126989 (0x1F00D) = 12885028877.
    EXPECT_EQ(Json(components), R"({ "12885028877" : 2 })");

    ComponentCollection<TestComponent, std::int32_t> owned(container);
    owned.Set(component, 3);
    EXPECT_EQ(Json(owned), R"({ "3" : 3 })");

    // Each reads back into a fresh collection.
    ItemCollection<GameItem, std::int32_t> items2;
    Read(items2, Json(items));
    EXPECT_EQ(items2[container], 1);
    ItemComponentCollection<TestComponent, std::int32_t> components2;
    Read(components2, Json(components));
    EXPECT_EQ(components2[component], 2);
    ComponentCollection<TestComponent, std::int32_t> owned2(container);
    Read(owned2, Json(owned));
    EXPECT_EQ(owned2[component], 3);
}

TEST_F(ItemCollectionTest, MissingConfigsAreSkippedInDeleteModeAndFailOtherwise) {
    const std::string stored = R"({"0001F00D": 1, "00BADBAD": 2, "0000002A": 3})";
    ItemCollection<GameItem, std::int32_t> deleting(true);
    Read(deleting, stored);
    EXPECT_EQ(deleting.Count(), 2);
    EXPECT_EQ(deleting[plain], 3);
    EXPECT_EQ(Json(deleting), R"({ "0001F00D" : 1, "0000002A" : 3 })");

    ItemCollection<GameItem, std::int32_t> strict;
    try {
        Read(strict, stored);
        FAIL() << "a missing config must fail the load";
    } catch (const GameDataException& error) {
        EXPECT_STREQ(error.what(), "GameItem id:00BADBAD not found in configs");
    }
    // 0001F00D was stored before 00BADBAD threw, and 0000002A was not reached. A caller that
    // catches the exception is left with a partly filled collection.
    EXPECT_EQ(strict.Count(), 1) << "entries read before the failure stay";

    // A config of another class counts as missing.
    ItemCollection<TestContainer, std::int32_t> containers(true);
    // 0000002A is loaded, but as ItemData and not as a TestContainer, so only 0001F00D is kept.
    Read(containers, stored);
    EXPECT_EQ(containers.Count(), 1);

    // The last name is 4 * 4294967296 + 126989, which means file id 4 of the container, and the
    // container has no such component. Delete mode skips it as well as the name that cannot be
    // parsed.
    const std::string components = R"({"12885028877": 1, "not a number": 2, "17179996173": 3})";
    ItemComponentCollection<TestComponent, std::int32_t> deletingComponents(true);
    Read(deletingComponents, components);
    EXPECT_EQ(deletingComponents.Count(), 1);
    ItemComponentCollection<TestComponent, std::int32_t> strictComponents;
    try {
        Read(strictComponents, components);
        FAIL() << "an unresolvable component must fail the load";
    } catch (const GameDataException& error) {
        EXPECT_STREQ(error.what(), "TestComponent index:not a number not found in configs");
    }

    ComponentCollection<TestComponent, std::int32_t> owned(container);
    Read(owned, R"({"3": 1, "4": 2})");
    // File id 4 is dropped even though no delete flag was passed, but a name that is not a number
    // still throws.
    EXPECT_EQ(owned.Count(), 1);
    EXPECT_THROW(Read(owned, R"({"x": 1})"), korv::FormatException);
}

TEST_F(ItemCollectionTest, LookupsByItemId) {
    ItemCollection<GameItem, std::int32_t> items;
    items.Set(korv::ItemId{0x2A}, 5);
    EXPECT_EQ(items[plain], 5);
    EXPECT_EQ(items[korv::ItemId{0x2A}], 5);
    EXPECT_THROW(items[korv::ItemId{0x99}], GameDataException);
    EXPECT_THROW(items.Set(korv::ItemId{0x99}, 1), GameDataException);

    std::int32_t value = -1;
    EXPECT_FALSE(items.TryGetValue(korv::ItemId{0x99}, value));
    // A failed lookup overwrites the out value with the default, so the earlier -1 does not
    // survive.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(items.TryGetValue(korv::ItemId{0x2A}, value));
    EXPECT_EQ(items.GetOrDefault(nullptr, 7), 7);
    // The container is loaded but has no entry here, which gives the fallback just as a null key
    // does.
    EXPECT_EQ(items.GetOrDefault(container, 7), 7);
    EXPECT_EQ(items.GetOrDefault(plain, 7), 5);

    // Keys are the same key when their ids are: a reloaded config finds the old entry.
    auto reloaded = MakeItem<ItemData>(0x2A, "plain");
    EXPECT_EQ(items[reloaded], 5);
}

}  // namespace
}  // namespace tamrows::configs
