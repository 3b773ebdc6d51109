/*
 * Checks how the animals eating one food share its held units: who gets a unit, what counts as
 * finished, when an animal pauses and when it restarts. The tests set inventory counts and start
 * times through AnimalWorld, then compare each animal's end time and ready count with the food
 * record's reserved and held counts. A recalculation comes from a changed count, from the frame
 * after a spawn, or from the timer at the next end. Times are given relative to the world clock,
 * so an expectation made after Advance counts from the new time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/world_objects/animals/animal_food_system.h"
#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/animals/tests/support/animal_world.h"
#include "shared/modules/home/animals.h"

namespace tamrows::client::testing {
namespace {

TEST(AnimalFoodType, OneUnitGoesToTheEarlierSlotAndOnEqualTimesToTheLowerSceneId) {
    struct Case {
        std::int64_t firstAgo;
        std::int64_t secondAgo;
        bool firstWins;
    };
    // Animal 7 spawns first, animal 3 second: on a tie the lower id wins, not the first added.
    for (const Case c : {Case{50, 30, true}, Case{30, 50, false}, Case{40, 40, false}}) {
        AnimalWorld w;
        w.SetCount(w.grain, 1);
        // Both animals are added without a frame, so the single recalculation below sees them
        // together and has to choose; settling the first one would let it take the unit alone.
        AnimalEntityBehaviour& first = w.Animal(7, c.firstAgo, 0, false);
        AnimalEntityBehaviour& second = w.Animal(3, c.secondAgo, 0, false, w.sheep);
        w.Frames(1);
        AnimalEntityBehaviour& winner = c.firstWins ? first : second;
        AnimalEntityBehaviour& loser = c.firstWins ? second : first;
        const std::int64_t winnerAgo = c.firstWins ? c.firstAgo : c.secondAgo;
        // A production lasts 100 seconds, so the winner ends 100 less its own age from now:
        // started 50 ago it ends in 50, and in the tie at 40 animal 3 ends in 60.
        EXPECT_EQ(winner.endTime(), w.At(AnimalWorld::kDuration - winnerAgo)) << c.firstAgo << " " << c.secondAgo;
        EXPECT_FALSE(winner.IsOutOfFood());
        EXPECT_EQ(loser.endTime(), korv::Timestamp::Null);
        EXPECT_TRUE(loser.IsOutOfFood());
        EXPECT_EQ(w.Grain()->foodReserved, 1);
        EXPECT_TRUE(w.Sent<modules::Animals::RestartAnimals>().empty()) << "nobody was paused before";
    }
}

TEST(AnimalFoodType, FoodBelowTheUncollectedProductsStartsNothingAndReservesThem) {
    for (const std::int32_t left : {0, 1, 2}) {
        AnimalWorld w;
        w.SetCount(w.grain, 2);
        // Slots started 250, 150 and 50 seconds ago: the first two have finished.
        AnimalEntityBehaviour& cow = w.Animal(4, 250);
        ASSERT_EQ(cow.readyCount(), 2);
        ASSERT_EQ(cow.endTime(), korv::Timestamp::Null) << "two units, both eaten by finished slots";
        w.SetCount(w.grain, left);
        w.SetCount(w.grain, left);  // an unchanged count does not recalculate
        EXPECT_EQ(cow.readyCount(), 2) << left;
        EXPECT_EQ(cow.endTime(), korv::Timestamp::Null) << left;
        // The reservation follows the two finished slots and not the stock, so with 0 or 1 left it
        // exceeds the held count.
        EXPECT_EQ(w.Grain()->foodReserved, 2) << left;
        EXPECT_EQ(w.Grain()->foodCount, left);
    }
}

TEST(AnimalFoodType, AProductionEndingExactlyNowHasFinished) {
    struct Case {
        std::int64_t startedAgo;
        std::int32_t ready;
        std::int64_t endsIn;
        std::int32_t reserved;
    };
    // The slot after a finished one starts at its end, so it runs once that end is now.
    for (const Case c : {Case{100, 1, 100, 2}, Case{99, 0, 1, 1}, Case{101, 1, 99, 2}}) {
        AnimalWorld w;
        w.SetCount(w.grain, 5);
        AnimalEntityBehaviour& cow = w.Animal(4, c.startedAgo);
        EXPECT_EQ(cow.readyCount(), c.ready) << c.startedAgo;
        EXPECT_EQ(cow.endTime(), w.At(c.endsIn)) << c.startedAgo;
        EXPECT_EQ(w.Grain()->foodReserved, c.reserved) << c.startedAgo;
    }
}

TEST(AnimalFoodType, PausedAnimalsThatGetFoodStartNowAndAreRestartedInOneRequest) {
    AnimalWorld w;
    w.SetCount(w.grain, 1);
    // Its slot began 50 seconds ago against 10 for the others, so it takes the only unit and they
    // pause.
    AnimalEntityBehaviour& running = w.Animal(9, 50, 0, false);
    AnimalEntityBehaviour& cow = w.Animal(4, 10, 0, false);
    AnimalEntityBehaviour& sheep = w.Animal(6, 10, 0, false, w.sheep);
    w.Frames(1);
    ASSERT_FALSE(running.IsOutOfFood());
    ASSERT_TRUE(cow.IsOutOfFood());
    ASSERT_TRUE(sheep.IsOutOfFood());

    w.Advance(20);
    // Four units cover all three animals and leave one over, which is why 3 are reserved at the
    // end.
    w.SetCount(w.grain, 4);
    EXPECT_EQ(cow.endTime(), w.At(AnimalWorld::kDuration)) << "a paused animal starts at the current time";
    EXPECT_EQ(sheep.endTime(), w.At(AnimalWorld::kDuration));
    // Started 50 seconds before the test began plus the 20 advanced makes 70, so 30 remain.
    EXPECT_EQ(running.endTime(), w.At(AnimalWorld::kDuration - 70)) << "the running one keeps its slot";
    const auto sent = w.Sent<modules::Animals::RestartAnimals>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->counts.Count(), 2);
    std::int32_t produced = -1;
    EXPECT_TRUE(sent[0]->counts.TryGetValue(SceneId{4}, produced));
    // The cow has used no charges and finished nothing, so its entry holds 0.
    EXPECT_EQ(produced, 0);
    EXPECT_TRUE(sent[0]->counts.ContainsKey(SceneId{6}));
    EXPECT_FALSE(sent[0]->counts.ContainsKey(SceneId{9}));
    EXPECT_EQ(w.Grain()->foodReserved, 3);
    // The new end times were checked before this answer arrives: the client starts the animals
    // without waiting for it.
    w.AnswerNext(true);
    w.Frames(1);
    EXPECT_TRUE(w.world.Logged("refused")) << "a refused restart is only logged";
    EXPECT_EQ(cow.endTime(), w.At(AnimalWorld::kDuration)) << "and changes nothing here";
}

TEST(AnimalFoodType, ANewAnimalIsRecalculatedOnTheNextFrameOnceAndItsFoodIsReservedInTheDisplayedCount) {
    AnimalWorld w;
    w.SetCount(w.grain, 3);
    AnimalEntityBehaviour& cow = w.Animal(4, 30, 0, false);
    w.Animal(5, 30, 0, false);
    ASSERT_TRUE(cow.spawned());
    ASSERT_NE(w.Grain(), nullptr);
    // A record holds -1 until its first recalculation, which tells it apart from a food with no
    // units left.
    EXPECT_EQ(w.Grain()->foodCount, -1) << "not recalculated at once";
    EXPECT_EQ(cow.endTime(), korv::Timestamp::Null);
    w.Frames(1);
    EXPECT_EQ(w.Grain()->foodCount, 3);
    EXPECT_EQ(cow.endTime(), w.At(70));
    EXPECT_EQ(w.Grain()->foodReserved, 2);
    EXPECT_EQ(UserGlobal::InventoryCount(*w.grain, true), 1) << "the running productions' food is shown as used";
    // Hay is listed although no goat was spawned; brush is missing because it is a recharge cost
    // and no animal eats it.
    EXPECT_EQ(AnimalFoodSystem::Instance()->allFoods, (std::vector<std::shared_ptr<configs::ItemData>>{w.grain, w.hay}));
}

TEST(AnimalFoodType, TheTimerRecalculatesAtTheNextEnd) {
    AnimalWorld w;
    w.SetCount(w.grain, 5);
    AnimalEntityBehaviour& cow = w.Animal(4, 30);
    ASSERT_EQ(cow.readyCount(), 0);
    EXPECT_EQ(w.Grain()->nextAnimalProductionEvent.curTime(), w.At(70));
    // Moves the clock exactly to the end of the running slot, so the next slot starts at the new
    // current time and has all 100 seconds ahead of it.
    w.Advance(70);
    w.Frames(2);
    EXPECT_EQ(cow.readyCount(), 1);
    EXPECT_EQ(cow.endTime(), w.At(100));
}

TEST(AnimalFoodType, ADespawnedAnimalLeavesItsFoodRecord) {
    AnimalWorld w;
    w.SetCount(w.grain, 5);
    AnimalEntityBehaviour& cow = w.Animal(4, 30);
    ASSERT_EQ(w.Grain()->animals.size(), 1u);
    w.map.objects.Remove(SceneId{4});
    // Removing the owned object does not despawn the animal by itself here; the state update
    // applies it. The behaviour outlives its despawn, so cow can still be read below.
    cow.controller()->UpdateState(UpdateViewMode::Instant);
    w.Frames(1);
    EXPECT_FALSE(cow.spawned());
    EXPECT_TRUE(w.Grain()->animals.empty());
    EXPECT_EQ(cow.feedInfo, nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
