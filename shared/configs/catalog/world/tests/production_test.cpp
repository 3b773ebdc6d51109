/*
 * Checks which recipes a player sees, how a recipe's view, product and labor cost are derived,
 * when research items are equal, how timed production is collected or bought, and which recipe
 * collection a building uses. Tests build their configs in memory and load them into the world
 * before asking for results. Expected times are offsets from world.now(), so the clock must not
 * move within a test.
 */
#include <gtest/gtest.h>

#include <array>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;
using korv::Timestamp;

class ProductionTest : public ::testing::Test {
protected:
    // A view reference whose GUID starts with the byte.
    static AssetReference<ObjectTemplate> View(std::uint8_t id) {
        // The remaining bytes are zero, so two views differ only by their id.
        std::array<std::uint8_t, 16> bytes{};
        bytes[0] = id;
        return AssetReference<ObjectTemplate>(korv::Guid(bytes));
    }
    static std::shared_ptr<RecipeData> Recipe(std::int32_t fileId, std::int32_t level, bool hidden = false) {
        auto recipe = MakeComponent<RecipeData>(fileId, "recipe" + std::to_string(fileId));
        recipe->level = level;
        recipe->hidden = hidden;
        return recipe;
    }
    // Keeps the order of the recipes, so comparing the ids also checks the sorting.
    static std::vector<std::int32_t> FileIds(const std::vector<std::shared_ptr<RecipeData>>& recipes) {
        std::vector<std::int32_t> ids;
        for (const auto& recipe : recipes) ids.push_back(static_cast<std::int32_t>(recipe->fileId));
        return ids;
    }

    WorldRules world;
    std::shared_ptr<ItemData> wood = MakeItem<ItemData>(1, "wood");
};

// Visible recipes come sorted by level, and those sharing a level stay in the order of elements,
// which puts recipe 1 before 4 in the first case. Only the nearest level above the player's is
// previewed, so the level-7 recipe stays out.
TEST_F(ProductionTest, VisibleRecipesPreviewTheNextLevel) {
    world.inventory().level = 3;
    struct Case {
        std::vector<std::shared_ptr<RecipeData>> recipes;
        std::vector<std::int32_t> visible;
    };
    const Case cases[] = {
        // Levels 1, 5, 5, 7 for a level-3 player: the level-1 and both level-5 recipes.
        {{Recipe(1, 5), Recipe(2, 1), Recipe(3, 7), Recipe(4, 5)}, {2, 1, 4}},
        // Hidden ones are skipped, also as the preview.
        {{Recipe(1, 1, true), Recipe(2, 4, true), Recipe(3, 6), Recipe(4, 2)}, {4, 3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        auto collection = MakeItem<RecipeCollection>(10, "recipes");
        collection->elements = c.recipes;
        world.Load({wood, collection});
        EXPECT_EQ(FileIds(collection->AllVisibleRecipes()), c.visible);
    }
}

TEST_F(ProductionTest, RecipeRulesReadTheirFields) {
    auto recipe = Recipe(1, 2);
    recipe->inProgressView = {View(1)};
    recipe->completedView = View(2);
    recipe->duration = Duration::Minutes(10);
    recipe->rewards = {ItemStack::Money(5), ItemStack::Item(wood.get(), 2)};
    world.Load({wood});
    struct Case {
        Duration ago;
        std::uint8_t view;
        Timestamp next;
    };
    // One minute into a 10-minute recipe the progress view shows, and the next change is due in 9
    // minutes. At exactly 10 minutes the recipe already counts as completed, and no further change
    // follows.
    const Case cases[] = {
        {Duration::Minutes(1), 1, world.now() + Duration::Minutes(9)},
        {Duration::Minutes(10), 2, Timestamp::Never},
    };
    for (const Case& c : cases) {
        Timestamp next;
        EXPECT_EQ(recipe->GetView(world.now() - c.ago, next), View(c.view));
        EXPECT_EQ(next, c.next);
    }
    // The money reward comes first in the list but is passed over: the production item is the
    // first real item.
    EXPECT_EQ(recipe->GetProductionItem(), wood);
    // Without an override the cost passed in comes back unchanged; an override of 3 replaces the
    // 7.
    EXPECT_EQ(recipe->GetNoLaborStartCost(7), 7);
    recipe->overrideLaborCost = 3;
    EXPECT_EQ(recipe->GetNoLaborStartCost(7), 3);

    ResearchStationData::ResearchItem a{ItemStack::Item(wood.get(), 1), {ItemStack::Money(3)}, Duration::Hours(1)};
    ResearchStationData::ResearchItem b = a;
    EXPECT_TRUE(a == b);
    b.cost[0].amount = 4;
    EXPECT_FALSE(a == b) << "amounts count";
    // Restoring the copy first makes the duration the only difference in the next comparison.
    b = a;
    b.duration = Duration::Hours(2);
    EXPECT_FALSE(a == b);
}

TEST_F(ProductionTest, SimpleProductionCollectsWholeUnits) {
    auto scene = MakeItem<RegularSceneData>(5, "scene");
    auto global = MakeItem<GlobalConfigs>(6, "global");
    global->speedupTypes.resize(8);
    global->speedupPrices = {{Duration::Hours(1), Duration::Minutes(1)}};
    SimpleProduction well;
    well.rewards = ItemStack::Item(wood.get(), 2);
    world.Load({wood, scene, global});
    world.inventory().CurrencyOf(CurrencyType::Cash).count = 100;
    struct Case {
        Duration ago;
        std::int32_t units;
        // The stored time afterwards, before now.
        Duration storedAgo;
    };
    // One unit takes 5 minutes: 12 minutes give 2 units and leave 2 minutes on the timer. Twenty
    // minutes would give 4, but at most 3 accumulate, and the timer then restarts at now without
    // the surplus.
    const Case cases[] = {
        {Duration::Minutes(12), 2, Duration::Minutes(2)},
        {Duration::Minutes(20), 3, Duration::Zero},
    };
    for (const Case& c : cases) {
        const std::int32_t before = world.inventory().ItemCount(wood->itemId);
        // Interact receives the start time as a raw timestamp value by reference and rewrites it.
        // The offered price is 0 here because ready units cost nothing.
        std::int32_t stored = (world.now() - c.ago).value;
        EXPECT_FALSE(well.Interact(*scene, 4, stored, 0));
        EXPECT_EQ(world.inventory().ItemCount(wood->itemId) - before, 2 * c.units);
        EXPECT_EQ(stored, (world.now() - c.storedAgo).value);
    }

    // Nothing ready: too little cash fails, enough buys one unit and restarts the timer.
    std::int32_t stored = (world.now() - Duration::Minutes(2)).value;
    // Two of the 5 minutes have passed, so the price covers the remaining 3.
    const std::int32_t price = global->SpeedupCash(SpeedupType::Craft, world.now() + Duration::Minutes(3));
    // A price of 0 would make the offer of price - 1 negative, and the case of too little cash
    // would no longer be the one tested.
    ASSERT_GT(price, 0);
    // This call proves that an exception is thrown; the repeated call below only reads its message
    // and would pass silently without one. Both must leave the stored time alone, as the paying
    // call reuses it.
    EXPECT_THROW(well.Interact(*scene, 4, stored, price - 1), korv::AssertionException);
    try {
        well.Interact(*scene, 4, stored, price - 1);
    } catch (const korv::AssertionException& error) {
        EXPECT_STREQ(error.what(), "Nothing ready");
    }
    const std::int32_t before = world.inventory().ItemCount(wood->itemId);
    well.Interact(*scene, 4, stored, price);
    EXPECT_EQ(world.inventory().ItemCount(wood->itemId) - before, 2);
    // The balance is still the initial 100 before this purchase, so neither collecting ready units
    // nor the failed attempts may take cash.
    EXPECT_EQ(world.inventory().cash(), 100 - price);
    EXPECT_EQ(stored, world.now().value);
}

TEST_F(ProductionTest, BuildingsTakeTheNewPlayerRecipes) {
    auto own = MakeItem<RecipeCollection>(10, "own");
    auto npeRecipes = MakeItem<RecipeCollection>(11, "npe recipes");
    auto farm = MakeItem<FarmBuildingData>(12, "farm");
    SetLoadedField<RecipesBuildingData>(*farm, "recipes", own);
    auto npe = MakeItem<NewPlayerExperienceConfig>(13, "npe");
    npe->recipesOverrides = {{farm, npeRecipes}};
    world.Load({own, npeRecipes, farm, npe});
    EXPECT_EQ(farm->GetRecipes(), own);
    // The override is keyed by building and applies only once the scenes name this experience;
    // loading it changed nothing above. GetBaseRecipes keeps returning the building's own
    // collection even then.
    world.scenes().npe = npe;
    EXPECT_EQ(farm->GetRecipes(), npeRecipes);
    EXPECT_EQ(farm->GetBaseRecipes(), own);
}

}  // namespace
}  // namespace tamrows::configs::testing
