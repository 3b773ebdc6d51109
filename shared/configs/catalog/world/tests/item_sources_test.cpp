/*
 * Checks how the items cache is filled from production, recipe and obstacle configs. One test
 * links all of them to four items, loads them together and then reads the cache, which answers two
 * questions about an item: how much energy it gives back as fuel, and where it comes from. Several
 * configs share an item on purpose, to show which source wins and which are collected in a list.
 */
#include <gtest/gtest.h>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"

namespace tamrows::configs::testing {
namespace {

TEST(ItemSourcesTest, WorldConfigsFillTheItemsCache) {
    WorldRules world;
    auto wood = MakeItem<ItemData>(1, "wood");
    auto milk = MakeItem<ItemData>(2, "milk");
    auto coal = MakeItem<ItemData>(3, "coal");
    auto stone = MakeItem<ItemData>(4, "stone");
    auto global = MakeItem<GlobalConfigs>(10, "global");
    auto fuel = MakeItem<FuelProductionData>(11, "furnace");
    // Four points yield 3 energy, so a point is worth 0.75. Wood brings 2 points and therefore 1.5
    // energy. The second fuel is an energy stack and not an item.
    fuel->pointsForResult = 4;
    fuel->result = ItemStack::Energy(EnergyType::Normal, 3);
    fuel->fuels = {{ItemStack::Item(wood.get(), 1), 2}, {ItemStack::Energy(EnergyType::Normal, 1), 5}};
    global->homeFuelProduction = fuel;
    auto simple = MakeItem<SimpleProduction>(12, "well");
    // The well and the cow both give milk, but an item has a single source building, so one has to
    // win.
    simple->rewards = ItemStack::Item(milk.get(), 1);
    auto cow = MakeItem<AnimalData>(13, "cow");
    cow->recipeRewards = {ItemStack::Item(milk.get(), 2)};
    auto rock = MakeItem<ObstacleData>(14, "rock");
    rock->energyItem = stone;
    auto chest = MakeItem<MapChestData>(15, "chest");
    // Two stacks of the same item, yet the chest must be listed just once among the sources of
    // stone.
    chest->rewards = {ItemStack::Item(stone.get(), 1), ItemStack::Item(stone.get(), 2)};
    auto collection = MakeItem<RecipeCollection>(16, "recipes");
    auto visible = MakeComponent<RecipeData>(1, "plank");
    visible->rewards = {ItemStack::Item(coal.get(), 1)};
    auto hidden = MakeComponent<RecipeData>(2, "secret");
    hidden->hidden = true;
    hidden->rewards = {ItemStack::Item(wood.get(), 1)};
    collection->elements = {visible, hidden};
    auto craft = MakeItem<CraftBuildingData>(17, "sawmill");
    // Sets the field declared in the base class RecipesBuildingData, which is why the base is
    // named explicitly.
    SetLoadedField<RecipesBuildingData>(*craft, "recipes", collection);
    // Everything is linked before this call, and the cache is read after it.
    world.Load({wood, milk, coal, stone, global, fuel, simple, cow, rock, chest, collection, craft});

    const PrecomputedItemsCache& cache = world.cache();
    // 3 / 4 * 2 in single precision; an item that is no fuel has none.
    EXPECT_FLOAT_EQ(cache.GetCashbackEnergyValue(*wood), 1.5f);
    EXPECT_EQ(cache.GetCashbackEnergyValue(*coal), 0.0f);
    EXPECT_EQ(cache.itemSourceCache.at(milk->itemId).sourceBuilding, cow) << "the animal replaces the simple production";
    EXPECT_EQ(cache.itemSourceCache.at(coal->itemId).sourceRecipe, visible);
    EXPECT_EQ(cache.itemSourceCache.at(wood->itemId).sourceRecipe, nullptr) << "hidden recipes are no source";
    const auto& obstacles = cache.itemSourceCache.at(stone->itemId).sourceObstacles;
    ASSERT_TRUE(obstacles);
    // The exact list also fixes the order, the obstacle before the chest, and puts both kinds of
    // config into one list.
    EXPECT_EQ(*obstacles, (std::vector<std::shared_ptr<GameItem>>{rock, chest}));
    // An item without obstacle sources has no list at all, so a reader must test the pointer
    // first.
    EXPECT_FALSE(cache.itemSourceCache.at(wood->itemId).sourceObstacles);
}

}  // namespace
}  // namespace tamrows::configs::testing
