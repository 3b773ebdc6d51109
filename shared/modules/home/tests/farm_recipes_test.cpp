/*
 * Tests sowing and harvesting on the farm fields, and the fields a new player is given ready to
 * harvest. Fields provides three owned fields and 10 money, and requests carry a list of scene ids
 * so that several fields are handled at once. Wheat is recipe 1: it takes 5 minutes, costs 1 money
 * to sow and pays 4. The last test builds its own world, because there the login step has to place
 * the objects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/tests/support/home_world.h"

namespace tamrows::modules::testing {
namespace {

using configs::testing::FailureOf;
using korv::FileId;

// The home world with fields owned at 10 and at 13 and 14 (further authored fields), and the
// seed money.
struct Fields {
    Fields() {
        // The list is indexed by scene id, so id 14 needs 15 entries. The new fields are entered
        // before Load and before they are owned.
        world.home->entities.resize(15);
        world.home->entities[13] = world.field;
        world.home->entities[14] = world.field;
        world.Load();
        for (const std::int32_t id : {10, 13, 14}) world.Own(id, *world.field);
        world.inventory().CurrencyOf(configs::CurrencyType::Money).count = 10;
    }
    FarmRecipes& farms() { return world.Module<FarmRecipes>(); }
    FarmBuilding& field(std::int32_t id) { return farms().Require(SceneId{id}); }
    std::shared_ptr<configs::RecipeData> wheat() { return HomeWorld::RecipeOf(*world.fieldRecipes, 1); }
    HomeWorld world;
};

TEST(FarmRecipes, SeedingSkipsSeededFieldsButReportsEachField) {
    Fields farm;
    // Field 13 is marked as seeded by hand, which costs no money and reports no start.
    farm.field(13).recipe = FileId{1};
    farm.field(13).start = ScenesWorld::kStart;
    FarmRecipes::Seed seed;
    seed.buildings = {SceneId{10}, SceneId{13}, SceneId{14}};
    seed.recipe = farm.wheat();
    farm.world.Run(seed);
    EXPECT_EQ(farm.world.money(), 8) << "two fields paid";
    EXPECT_EQ(farm.field(10).finishTime(), ScenesWorld::kStart + korv::Duration::Minutes(5));
    // Starts are reported in the order of the request, and the skipped field 13 appears as a null
    // recipe in its place.
    EXPECT_EQ(farm.world.events().started, (std::vector<const configs::RecipeData*>{seed.recipe.get(), nullptr, seed.recipe.get()}));
}

TEST(FarmRecipes, HarvestingPaysAnUnfinishedFieldAndEmptiesIt) {
    Fields farm;
    FarmRecipes::Seed seed;
    seed.buildings = {SceneId{10}, SceneId{13}};
    seed.recipe = farm.wheat();
    farm.world.Run(seed);
    FarmRecipes::Collect collect;
    collect.buildings = {SceneId{10}, SceneId{13}};
    // Cash can speed up one field only, so two fields with cash are refused before either is
    // touched.
    collect.cash = 5;
    EXPECT_EQ(FailureOf([&] { farm.world.Answer<Inventory::RewardsResponse>(collect); }), "Can only speedup 1 farm for cash");
    EXPECT_FALSE(farm.field(10).empty()) << "nothing was collected";
    // Without cash the same two fields are accepted as a list, but neither has finished growing.
    collect.cash = 0;
    EXPECT_THROW(farm.world.Answer<Inventory::RewardsResponse>(collect), korv::NotReadyException);
    collect.buildings = {SceneId{10}};
    collect.cash = 5;
    farm.world.Answer<Inventory::RewardsResponse>(collect);
    EXPECT_EQ(farm.world.cash(), 45) << "five minutes at a cash a minute";
    // Sowing two fields left 8 of the 10 money, and the harvest of one adds 4.
    EXPECT_EQ(farm.world.money(), 12);
    EXPECT_TRUE(farm.field(10).empty());
    EXPECT_EQ(FailureOf([&] { farm.world.Answer<Inventory::RewardsResponse>(collect); }), "No active recipe");
}

TEST(FarmRecipes, TheNewPlayerSetupPlacesTheInitialObjectsAndReadyFields) {
    HomeWorld world;
    const ScenesWorld::NewPlayerExperience setup = world.AddNewPlayerExperience();
    // The setup's home takes over the authored entities, so id 10 is a field there as well.
    setup.home->entities = world.home->entities;
    configs::HomeInitialObjectData field;
    field.id = SceneId{10};
    field.x = 4;
    field.entity = world.field;
    configs::HomeInitialObjectData decor;
    decor.id = SceneId{-1};
    decor.entity = world.decor;
    setup.home->initial = {decor, field};
    world.Load();

    // The experience starts at level 1 only; at another level the login step would not place the
    // setup.
    world.inventory().level = 1;
    world.RunNewPlayerLoginStep();
    PlayerMap& map = world.map();
    EXPECT_EQ(map.Require(SceneId{10}).x, 4);
    EXPECT_NE(map.Find(SceneId{-1}), nullptr) << "the setup places objects below id 1 too";
    // Nothing was sown and no time has passed, so the finished recipe comes from the setup itself.
    const FarmBuilding& ready = world.Module<FarmRecipes>().Require(SceneId{10});
    EXPECT_EQ(ready.recipe, FileId{1});
    EXPECT_TRUE(ready.finished());
}

}  // namespace
}  // namespace tamrows::modules::testing
