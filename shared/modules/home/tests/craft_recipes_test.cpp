/*
 * Covers the workshop side of the home: queueing, collecting and pricing crafts, counting the
 * workforce, the mansion and power station upgrades, and storing the records. Most tests go
 * through Workshop, which owns one craft building at scene id 9 and sends requests as a client
 * would, then compare the queue, the labor counters, the currencies and the recorded events. A
 * queue is a list of recipe ids in which FileId::None marks a free slot, and one start time serves
 * the whole queue. Several tests write module fields directly to reach a state that requests would
 * not give.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/tests/support/home_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::testing::FailureOf;
using korv::FileId;

// The home world with the workshop at id 9 owned and the workforce computed.
struct Workshop {
    // Validate comes after Own because it counts the workforce from what is there; its maxLabor is
    // the limit that AddToQueue checks.
    Workshop() {
        world.Own(9, *world.craft);
        crafts().Validate();
    }
    CraftRecipes& crafts() { return world.Module<CraftRecipes>(); }
    CraftBuilding& building() { return crafts().Require(SceneId{9}); }
    // Failures are thrown out of this helper, so tests that expect one wrap the call in FailureOf.
    void Queue(std::int32_t recipe, bool paidLabor = false) {
        CraftRecipes::AddToQueue add;
        add.building = SceneId{9};
        add.recipe = HomeWorld::RecipeOf(*world.craftRecipes, recipe);
        add.paidLabor = paidLabor;
        world.Run(add);
    }
    // With 0 cash the request takes every finished recipe; with a positive amount it takes one.
    void Collect(std::int32_t cash) {
        CraftRecipes::Collect collect;
        collect.building = SceneId{9};
        collect.cash = cash;
        world.Answer<Inventory::RewardsResponse>(collect);
    }
    HomeWorld world;
};

TEST(RecipesUtils, SimpleAmountReadyCountsWholeCooldownsUpToTheCap) {
    HomeWorld world;
    const korv::Timestamp last = ScenesWorld::kStart - korv::Duration::Seconds(150);
    korv::Timestamp next;
    // In 150 seconds two whole cooldowns of 60 fit, and the third ends at 180, which is 30 seconds
    // after kStart.
    EXPECT_EQ(configs::RecipesUtils::SimpleAmountReady(korv::Duration::Seconds(60), last, 5, next), 2);
    EXPECT_EQ(next, last + korv::Duration::Seconds(180));
    // The same two are ready, but the cap is now reached, so no further one is due and the next
    // time is Never.
    EXPECT_EQ(configs::RecipesUtils::SimpleAmountReady(korv::Duration::Seconds(60), last, 2, next), 2);
    EXPECT_EQ(next, korv::Timestamp::Never);
    // A zero cooldown has nothing to wait for and gives the full cap of 4.
    EXPECT_EQ(configs::RecipesUtils::SimpleAmountReady(korv::Duration(), last, 4, next), 4);
}

TEST(CraftRecipes, AnOwnedWorkshopGetsItsRecordWithItsInitialSlots) {
    Workshop shop;
    EXPECT_EQ(shop.building().queue, (std::vector<FileId>{FileId::None, FileId::None}));
    EXPECT_EQ(shop.building().buildingData, shop.world.craft);
    EXPECT_EQ(shop.crafts().maxLabor, 1);
    // Not a craft building of the player: no record, and a request fails as a null reference.
    EXPECT_EQ(shop.crafts()[SceneId{10}], nullptr);
    CraftRecipes::UpgradeQueue upgrade;
    upgrade.building = SceneId{12};
    EXPECT_THROW(shop.world.Run(upgrade), korv::NullReferenceException);
}

// A stored record keyed by a scene id without a workshop config (10 is a field, 77 nothing), or
// stored as null, is dropped with a warning naming the key: every record read has its config.
TEST(CraftRecipes, ReadingDropsRecordsWithoutAWorkshopConfig) {
    // The configs must be in place before reading, because each record looks up its workshop
    // config by its key while it is read.
    HomeWorld world;
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    CraftRecipes read;
    korv::Serialization::DeserializeFromString(R"({"recipes": {"9": {"queue": [0, 0]}, "10": {"queue": [0]}, "77": {}, "12": null}})",
                                               read);
    // The current logger is global state. It is put back before the first ASSERT, which would
    // leave the test early on failure and let later tests write to this logger.
    korv::Logger::SetCurrent(nullptr);
    ASSERT_EQ(read.recipes.Count(), 1);
    std::shared_ptr<CraftBuilding> kept;
    ASSERT_TRUE(read.recipes.TryGetValue(SceneId{9}, kept));
    EXPECT_EQ(kept->buildingData, world.craft);
    // The space after the number keeps an id from matching a longer one, as 10 would inside 100.
    for (const char* key : {"scene id 10 ", "scene id 77 ", "scene id 12 "}) EXPECT_TRUE(logger->Contains(key)) << key;
}

TEST(CraftRecipes, TakingQueuedRecipesEmptiesTheirSlotsAndRestartsSlotZero) {
    Workshop shop;
    shop.Queue(1);
    shop.Queue(1, true);
    ASSERT_EQ(shop.building().queue, (std::vector<FileId>{FileId{1}, FileId{1}}));
    // A time other than the present, so that the start checked at the end can only come from this
    // argument.
    const korv::Timestamp end = ScenesWorld::kStart + korv::Duration::Hours(5);
    // The filter picks recipe 2 while both slots hold recipe 1, so the result is empty and the
    // queue must stay as it was.
    EXPECT_TRUE(shop.crafts().TakeQueuedRecipes([](const configs::RecipeData& recipe) { return recipe.fileId == FileId{2}; }, end).empty());
    EXPECT_EQ(shop.building().queue, (std::vector<FileId>{FileId{1}, FileId{1}})) << "nothing selected, nothing taken";

    const auto taken = shop.crafts().TakeQueuedRecipes([](const configs::RecipeData& recipe) { return recipe.fileId == FileId{1}; }, end);
    ASSERT_EQ(taken.size(), 2u) << "both slots of the one building";
    EXPECT_EQ(taken[0]->fileId, FileId{1});
    EXPECT_TRUE(shop.building().queueEmpty());
    EXPECT_EQ(shop.building().queue, (std::vector<FileId>{FileId::None, FileId::None}));
    EXPECT_EQ(shop.building().start, end) << "slot 0 restarts at the given time";
}

TEST(CraftRecipes, TheFirstCraftOfARecipeIsInstantTheSecondRunsItsDuration) {
    Workshop shop;
    // Recipe 1 has not been crafted before in this world, so it is finished without any time
    // passing. The building still holds one labor until the queue is emptied.
    shop.Queue(1);
    EXPECT_TRUE(shop.building().anyFinished());
    EXPECT_EQ(shop.crafts().labor, 1);
    shop.Collect(0);
    EXPECT_EQ(shop.world.money(), 2);
    EXPECT_TRUE(shop.building().queueEmpty());
    EXPECT_EQ(shop.crafts().labor, 0) << "an emptied queue frees its workforce";

    shop.Queue(1);
    EXPECT_FALSE(shop.building().anyFinished());
    // This is the second craft of recipe 1, so its 10 minutes count from kStart, and collecting
    // without cash is refused until then.
    EXPECT_EQ(shop.building().firstFinishTime(), ScenesWorld::kStart + korv::Duration::Minutes(10));
    EXPECT_THROW(shop.Collect(0), korv::NotReadyException);
    // An instant craft behind it resets the one start time: slot 0 counts as finished too.
    shop.Queue(2);
    EXPECT_TRUE(shop.building().anyFinished());
    // Each of the three queued crafts reports a start, the instant ones included.
    EXPECT_EQ(shop.world.events().started.size(), 3u);
}

TEST(CraftRecipes, CollectTakesOneRecipeForCashAndEveryFinishedOneWithout) {
    // Recipe 1 pays 2 money and recipe 2 pays 3. Without cash both are collected for 5; with cash
    // only the front one goes, for 2, and recipe 2 moves up to the front slot.
    for (const std::int32_t cash : {0, 5}) {
        SCOPED_TRACE(cash);
        // Crafting a recipe once changes how it runs the next time, so each pass needs a world of
        // its own.
        Workshop shop;
        shop.Queue(1);
        shop.Queue(2);
        shop.Collect(cash);
        if (cash == 0) {
            // The second starts when the first finished, long ago, so it is finished too.
            EXPECT_EQ(shop.world.money(), 5);
            EXPECT_TRUE(shop.building().queueEmpty());
            EXPECT_EQ(shop.world.events().completed.size(), 2u);
        } else {
            EXPECT_EQ(shop.world.money(), 2);
            EXPECT_EQ(shop.building().queue.front(), FileId{2});
            EXPECT_EQ(shop.world.cash(), 50) << "a finished recipe costs no speed-up";
        }
    }
}

TEST(CraftRecipes, SlotsAndWorkforceLimitTheQueue) {
    Workshop shop;
    shop.Queue(1);
    shop.Queue(2);
    // The building starts with two slots and both are taken. The two crafts share one reserved
    // labor, so the limit of 1 did not stop the second.
    EXPECT_EQ(FailureOf([&] { shop.Queue(1); }), "No free slots");

    Workshop other;
    // Overwrites what Validate computed in the constructor, so that even the first craft finds no
    // workforce.
    other.crafts().maxLabor = 0;
    EXPECT_EQ(FailureOf([&] { other.Queue(1); }), "Labor limit reached");
    // Bought workforce costs the building's labor in cash and reserves nothing.
    other.Queue(1, true);
    EXPECT_EQ(other.world.cash(), 49);
    EXPECT_FALSE(other.building().laborReserved);
    EXPECT_EQ(other.crafts().labor, 0);
}

TEST(CraftRecipes, UpgradeQueuePricesEachSlotUntilTheLast) {
    Workshop shop;
    CraftRecipes::UpgradeQueue upgrade;
    upgrade.building = SceneId{9};
    struct Case {
        std::size_t slotsBefore;
        std::int32_t cashAfter;
        std::string failure;
    };
    // The cases run on one shop and depend on their order: the third slot costs 10 of the 50 cash
    // and the fourth 20. The refused fifth leaves both the slots and the cash alone.
    for (const Case& c : {Case{2, 40, ""}, Case{3, 20, ""}, Case{4, 20, "Slot limit reached"}}) {
        ASSERT_EQ(shop.building().queue.size(), c.slotsBefore);
        EXPECT_EQ(FailureOf([&] { shop.world.Run(upgrade); }), c.failure) << c.slotsBefore;
        EXPECT_EQ(shop.world.cash(), c.cashAfter) << c.slotsBefore;
    }
}

TEST(CraftRecipes, ValidationClosesUpTheQueueAndRecountsTheWorkforce) {
    Workshop shop;
    // The reference is kept across both Validate calls, so the checks rely on the record being
    // repaired in place and not replaced.
    CraftBuilding& building = shop.building();
    // A gap in front, an id 7 that validation does not keep, and a valid recipe 2. Validation
    // moves 2 to the front and fills up with free slots, so the bought length of 3 stays.
    building.queue = {FileId::None, FileId{7}, FileId{2}};
    building.laborReserved = true;
    // The completed power recipe raises the limit from 1 to 3 when the workforce is counted again.
    shop.crafts().powerRecipes.Set(FileId{1}, true);
    shop.crafts().Validate();
    EXPECT_EQ(building.queue, (std::vector<FileId>{FileId{2}, FileId::None, FileId::None}));
    EXPECT_EQ(shop.crafts().labor, 1);
    EXPECT_EQ(shop.crafts().maxLabor, 3);
    // Dropping id 7 leaves this queue empty, so the reservation made earlier has to be released
    // too.
    building.queue = {FileId{7}, FileId::None, FileId::None};
    shop.crafts().Validate();
    EXPECT_FALSE(building.laborReserved);
    EXPECT_EQ(shop.crafts().labor, 0);
}

TEST(CraftRecipes, MansionAndPowerStationAdvanceOnce) {
    Workshop shop;
    // The upgrades draw on this amount: the two mansion steps bring it from 10 to 8, and the power
    // station recipe brings it to 3.
    shop.world.inventory().CurrencyOf(configs::CurrencyType::Money).count = 10;
    CraftRecipes::UpgradeMansion mansion;
    shop.world.Answer<Inventory::RewardsResponse>(mansion);
    // The first request moves one step within the stage. The second completes the stage, which
    // raises mansionStage and sets the step back to 0.
    EXPECT_EQ(shop.crafts().mansionStageStep, 1);
    shop.world.Answer<Inventory::RewardsResponse>(mansion);
    EXPECT_EQ(shop.crafts().mansionStage, FileId{1});
    EXPECT_EQ(shop.crafts().mansionStageStep, 0);
    EXPECT_EQ(FailureOf([&] { shop.world.Answer<Inventory::RewardsResponse>(mansion); }), "Last level reached");
    EXPECT_EQ(shop.world.money(), 8);

    CraftRecipes::CompletePowerStationRecipe power;
    power.recipe = shop.world.station->elements.front();
    shop.world.Run(power);
    EXPECT_EQ(shop.crafts().maxLabor, 3);
    EXPECT_EQ(shop.world.money(), 3);
    // The recipe is remembered as completed, so asking again fails.
    EXPECT_EQ(FailureOf([&] { shop.world.Run(power); }), "Recipe already completed");
}

TEST(CraftRecipes, PlacingABuildingStoresAFreshRecordOfItsFamily) {
    Workshop shop;
    shop.Queue(1);
    // Placing the building again replaces its record, so the queued craft is gone.
    shop.world.craft->OnSpawn(9);
    EXPECT_TRUE(shop.building().queueEmpty());
    // Moves the clock off kStart, so the cow's start shows that a record is stamped when it is
    // placed.
    shop.world.profile->AdvanceTime(korv::Duration::Minutes(3));
    // The animal must be owned at id 12 first, since a record is refused for an id that holds no
    // building of its family.
    shop.world.Own(12, *shop.world.animal);
    shop.world.animal->OnSpawn(12);
    EXPECT_EQ(shop.world.Module<Animals>().Require(SceneId{12}).start, ScenesWorld::kStart + korv::Duration::Minutes(3));
    // An id without a building of the family refuses the record.
    EXPECT_EQ(FailureOf([&] { shop.world.field->OnSpawn(9); }), "The key is not valid");
}

TEST(CraftRecipes, StoredRecordsKeepTheirFieldsWithoutTheConfig) {
    Workshop shop;
    shop.Queue(1);
    const auto bytes = korv::Serialization::Serialize(shop.crafts());
    const ::tamrows::testing::StoredDocument stored(bytes);
    std::vector<std::string> names;
    for (const auto& element : stored.Elements({"recipes", "9"})) names.push_back(element.name);
    // buildingData is not among the stored names, so reading has to set it again from the scene
    // id, as the copy below shows.
    EXPECT_EQ(names, (std::vector<std::string>{"queue", "laborReserved"}));
    EXPECT_EQ(stored.Int32({"recipes", "9", "queue"}, "0"), 1);

    CraftRecipes copy;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), copy);
    std::shared_ptr<CraftBuilding> read;
    ASSERT_TRUE(copy.recipes.TryGetValue(SceneId{9}, read));
    EXPECT_EQ(read->buildingData, shop.world.craft);
    EXPECT_EQ(read->queue.front(), FileId{1});
}

}  // namespace
}  // namespace tamrows::modules::testing
