/*
 * Checks the level tables and the reward pairing against five handmade items loaded through the
 * shared logic singleton. Each test starts from a fresh load, and the fixture disposes of it
 * afterwards.
 */
#include "shared/configs/itemsmap/items_map.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shared/framework/configloader/config_type_of.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::configs {
namespace {

// An order-board item available from `level` (the level field is set as the config loader sets it).
std::shared_ptr<ItemData> Item(std::int32_t id, std::int32_t level, bool plane = false) {
    const korv::ConfigType& type = korv::ConfigType::Of<ItemData>();
    auto item = std::make_shared<ItemData>();
    item->itemId = static_cast<korv::ItemId>(id);
    item->appearsInOrderboard = !plane;
    item->appearsInPlane = plane;
    korv::ConfigValue value = korv::ConfigValue::Make(korv::ConfigValue::Kind::Raw, &korv::ConfigType::Of<std::int32_t>());
    value.bytes.resize(sizeof(level));
    std::memcpy(value.bytes.data(), &level, sizeof(level));
    // Goes through the type description's setter, which takes the level as the raw bytes of an
    // int32.
    type.FindField("level")->set(item.get(), value);
    return item;
}

// Keeps the list order, so the comparisons below check order as well as content.
std::vector<korv::ItemId> Ids(const PrecomputedItemsCache::Items& items) {
    std::vector<korv::ItemId> ids;
    for (const auto& item : *items) ids.push_back(item->itemId);
    return ids;
}

class ItemsMapTest : public ::testing::Test {
protected:
    ItemsMapTest() {
        // `hidden` is declared further down but already set, because member initialisers run
        // before the constructor body.
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList(
            {Item(1, 1), Item(2, 3), Item(3, 6), Item(4, 2, true), hidden});
    }
    ~ItemsMapTest() override {
        TamrowsSharedLogic::Instance().Dispose();
        // The source is static and would carry over into later tests; null brings back the level
        // taken from the items.
        ItemsMap::maxLevelSource = nullptr;
    }
    std::shared_ptr<ItemData> hidden = [] {
        auto item = Item(5, 1);
        item->hideFromInventory = true;
        return item;
    }();
};

TEST_F(ItemsMapTest, RecentOrderboardItemsAreAllOfThemBelowLevelFiveAndTheNewOnesFromThere) {
    ItemsMap map;
    // The map was never initialised explicitly, so this call builds the caches; the check of
    // `initialized` at the end relies on it.
    const PrecomputedItemsCache& cache = map.Current();
    EXPECT_EQ(cache.orderboardItemsAtLevel.size(), 6u);  // up to the highest item level
    for (std::int32_t level = 1; level <= 4; ++level) {
        const auto& [all, recent] = cache.OrderboardItemsAtLevel(level);
        // Compares addresses, not contents: below level 5 both halves must be one shared list.
        EXPECT_EQ(all.get(), recent.get()) << level;
    }
    // Item 4 is also available at level 2 but belongs to the plane, so it must not show up here.
    EXPECT_EQ(Ids(cache.OrderboardItemsAtLevel(2).first), (std::vector<korv::ItemId>{korv::ItemId(1)}));
    EXPECT_EQ(Ids(cache.OrderboardItemsAtLevel(6).first),
              (std::vector<korv::ItemId>{korv::ItemId(1), korv::ItemId(2), korv::ItemId(3)}));
    // Item 2 came at level 3, so three levels before 6 it was already there.
    EXPECT_EQ(Ids(cache.OrderboardItemsAtLevel(6).second), (std::vector<korv::ItemId>{korv::ItemId(3)}));
    // Level 5 looks back to level 2, where item 1 was already available and item 2 was not; item 3
    // only comes at 6.
    EXPECT_EQ(Ids(cache.OrderboardItemsAtLevel(5).second), (std::vector<korv::ItemId>{korv::ItemId(2)}));
    EXPECT_EQ(Ids(cache.PlaneItemsAtLevel(2)), (std::vector<korv::ItemId>{korv::ItemId(4)}));
    EXPECT_TRUE(cache.TraderItemsAtLevel(6)->empty());
    // Counts items of every level, as this list is filtered before levels are considered.
    EXPECT_EQ(cache.itemsForRandomGeneration.size(), 4u);  // the hidden item is left out
    EXPECT_EQ(cache.GetCashbackEnergyValue(*hidden), 0.0f);
    EXPECT_TRUE(map.initialized);
}

TEST_F(ItemsMapTest, FromRewardsPairsEachItemStackWithTheLevel) {
    const std::vector<ItemStack> rewards = {ItemStack(StackType::Item, 2, korv::ItemId(3)),
                                            ItemStack(StackType::Currency, 5), ItemStack(StackType::Item, 1, korv::ItemId(1))};
    const auto pairs = PrecomputedItemsCache::FromRewards(4, rewards);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first->itemId, korv::ItemId(3));
    // The currency stack in the middle is skipped, so index 1 is the third reward.
    EXPECT_EQ(pairs[1].second, 4);
}

}  // namespace
}  // namespace tamrows::configs
