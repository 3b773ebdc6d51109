#include "shared/modules/progression/daily_quests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::DailyQuestProgress;
using configs::ItemStack;
using korv::Duration;
using korv::Timestamp;
using testing::CountedEvent;
using testing::CountedExercise;
using testing::MakeComponent;
using testing::MakeItem;
using testing::ProgressionWorld;

// Daily quests of one sprint: a generator of four fixed 10-point quests of the counted exercise
// (goal 10, reward 5 money), sprint steps at 10, 20 and 30 points (1, 2 and 3 money), and 7 cash
// as the points' exchange once the ladder is complete.
class DailyQuestsTest : public ::testing::Test {
protected:
    DailyQuestsTest() {
        exercise = MakeComponent<CountedExercise>(1, "counted");
        completeAll = MakeComponent<configs::DailyQuestCompleteDailyQuestExercise>(2, "completeAll");
        data = MakeItem<configs::DailyQuestsData>(0x500, "dailyQuests");
        data->elements = {exercise, completeAll};
        data->startTime = ProgressionWorld::kMonday;
        data->pointsExchange = ItemStack::Cash(7);
        sprint = MakeItem<configs::DailyQuestsSprint>(0x501, "sprint");
        auto generator = MakeComponent<configs::DailyQuestGenerator>(1, "day");
        configs::DailyQuestGeneration quest;
        quest.exercise = exercise;
        quest.baseCount = {10, 10};
        quest.points = 10;
        quest.firstRewardVariants = {ItemStack::Money(5)};
        generator->fixedQuests = {quest, quest, quest, quest};
        generator->totalQuestCount = 4;
        sprint->elements = {generator};
        for (std::int32_t i = 1; i <= 3; ++i) {
            configs::GameEventScoreAward step;
            step.score = 10 * i;
            step.awards = {ItemStack::Money(i)};
            sprint->sprintSteps.push_back(step);
        }
        data->sprintsBySegmentation = {sprint};
    }
    void Start(Timestamp now) { world.Start({data, sprint}, now); }
    DailyQuests& quests() { return world.Module<DailyQuests>(); }

    std::vector<ItemStack> Generate() {
        DailyQuests::GenerateQuests request;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    std::vector<ItemStack> Collect(std::int32_t slot) {
        DailyQuests::CollectExerciseRewards request;
        request.questId = slot;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    std::vector<ItemStack> CollectSprint() {
        DailyQuests::CollectSprintReward request;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    // Completes the quest of a slot by counting its goal.
    void Complete(std::size_t slot) { quests().active[slot].current = quests().active[slot].max; }

    ProgressionWorld world;
    std::shared_ptr<CountedExercise> exercise;
    std::shared_ptr<configs::DailyQuestCompleteDailyQuestExercise> completeAll;
    std::shared_ptr<configs::DailyQuestsData> data;
    std::shared_ptr<configs::DailyQuestsSprint> sprint;
};

// Sprints follow a fixed calendar from startTime; a zero-day sprint starts at startTime itself (the
// remainder of a zero length is the dividend) and so starts again at every generation.
TEST_F(DailyQuestsTest, GenerationPlacesTheSprintOnItsCalendar) {
    const Timestamp wednesday = ProgressionWorld::kMonday + Duration::Days(16) + Duration::Hours(10);
    const Timestamp thursday = ProgressionWorld::kMonday + Duration::Days(17);
    struct Case {
        std::int32_t sprintDays;
        Timestamp sprintStart;
    };
    for (const Case& c : {Case{7, ProgressionWorld::kMonday + Duration::Days(14)}, Case{0, ProgressionWorld::kMonday},
                          Case{1, ProgressionWorld::kMonday + Duration::Days(16)}}) {
        SCOPED_TRACE(c.sprintDays);
        sprint->sprintDays = c.sprintDays;
        Start(wednesday);
        Generate();
        EXPECT_EQ(quests().sprintStarTime, c.sprintStart);
        EXPECT_EQ(quests().timer, thursday);
        EXPECT_EQ(quests().sprint, sprint);
        EXPECT_EQ(quests().sprintRewardedIndx, -1);
        EXPECT_EQ(quests().active.size(), 4u);
        EXPECT_EQ(world.TakeStats("dq_sprint_update").size(), 1u);
        EXPECT_EQ(world.TakeStats("DailyQuestGenerate").size(), 4u);
    }
    EXPECT_EQ(DailyQuests::SprintStartAt(wednesday, ProgressionWorld::kMonday, 0), ProgressionWorld::kMonday);
}

// Before the timer nothing changes; the next day regenerates the quests within the same sprint,
// keeping its points; past the sprint's end a new sprint restarts them.
TEST_F(DailyQuestsTest, GenerationWaitsForTheTimerAndKeepsTheSprintUntilItEnds) {
    Start(ProgressionWorld::kMonday + Duration::Hours(10));
    Generate();
    quests().sprintPoitns = 15;
    quests().completedCount = 2;
    Complete(0);
    Generate();
    EXPECT_TRUE(quests().active[0].completed());
    EXPECT_EQ(quests().completedCount, 2);

    world.profile->AdvanceTime(Duration::Days(1));
    Generate();
    EXPECT_FALSE(quests().active[0].completed());
    EXPECT_EQ(quests().completedCount, 0);
    EXPECT_EQ(quests().sprintPoitns, 15);
    EXPECT_EQ(quests().timer, ProgressionWorld::kMonday + Duration::Days(2));

    world.profile->AdvanceTime(Duration::Days(7));
    Generate();
    EXPECT_EQ(quests().sprintPoitns, 0);
    EXPECT_EQ(quests().sprintStarTime, ProgressionWorld::kMonday + Duration::Days(7));
}

// At 25 points a 10-point quest still shows its points and raises them past the top score to 35;
// from then on a quest gives the exchange stack and the points stay.
TEST_F(DailyQuestsTest, SprintPointsGrowUntilTheLadderIsCompleteThenAreExchanged) {
    Start(ProgressionWorld::kMonday);
    Generate();
    quests().sprintPoitns = 25;
    Complete(0);
    const std::vector<ItemStack> expected = {ItemStack::Special(data.get(), 10), ItemStack::Money(5)};
    EXPECT_EQ(Collect(0), expected);
    EXPECT_EQ(quests().sprintPoitns, 35);
    EXPECT_EQ(quests().completedCount, 1);
    const std::vector<std::string> completed = world.TakeStats("dq_exercise_complete");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_NE(completed[0].find("35"), std::string::npos) << completed[0];

    Complete(1);
    EXPECT_EQ(Collect(1), (std::vector<ItemStack>{ItemStack::Cash(7), ItemStack::Money(5)}));
    EXPECT_EQ(quests().sprintPoitns, 35);
}

// Every step reached and not yet rewarded is awarded in order; a second call awards nothing, and
// each call reports its awards.
TEST_F(DailyQuestsTest, SprintRewardsAreCollectedOncePerStep) {
    Start(ProgressionWorld::kMonday);
    Generate();
    quests().sprintPoitns = 25;
    EXPECT_EQ(CollectSprint(), std::vector<ItemStack>{ItemStack::Money(3)});
    EXPECT_EQ(quests().sprintRewardedIndx, 1);
    const std::vector<std::string> awarded = world.TakeStats("dq_sprint_award");
    ASSERT_EQ(awarded.size(), 1u);
    EXPECT_NE(awarded[0].find(R"(amounts: { "0" : 1, "1" : 2 })"), std::string::npos) << awarded[0];
    EXPECT_TRUE(CollectSprint().empty());
    EXPECT_EQ(quests().sprintRewardedIndx, 1);
    EXPECT_EQ(world.TakeStats("dq_sprint_award").size(), 1u);
    quests().sprintPoitns = 30;
    EXPECT_EQ(CollectSprint(), std::vector<ItemStack>{ItemStack::Money(3)});
}

// A collected quest is replaced from the end of the queue; with the queue empty its slot is left
// empty and events pass it by. Uncompleted, empty and missing slots are refused without change.
TEST_F(DailyQuestsTest, CollectingReplacesFromTheQueueThenLeavesTheSlotEmpty) {
    Start(ProgressionWorld::kMonday);
    Generate();
    DailyQuestProgress waiting = quests().active[3];
    waiting.points = 3;
    quests().queued = {waiting};
    Complete(2);
    Collect(2);
    EXPECT_EQ(quests().active[2].points, 3);
    EXPECT_TRUE(quests().queued.empty());
    Complete(2);
    Collect(2);
    EXPECT_EQ(quests().active[2].exercise, nullptr);
    EXPECT_EQ(quests().active[2].max, 0);
    EXPECT_TRUE(quests().active[2].rewards.empty());

    world.Dispatch(CountedEvent{4});
    EXPECT_EQ(quests().active[0].current, 4);
    EXPECT_EQ(quests().active[2].current, 0);

    for (const std::int32_t slot : {0, 2, 4}) {
        EXPECT_NE(ProgressionWorld::Refusal([&] { Collect(slot); }), "") << slot;
    }
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Collect(0); }), "Exercise reward cannot be collected");
    EXPECT_EQ(quests().completedCount, 2);
    EXPECT_EQ(quests().active[0].current, 4);
}

// A negative id collects every completed quest in slot order once (a replacement moved in is not
// collected again in that walk); the collection is then dispatched, and a quest that counts
// collections sees the new count. Events count only open quests.
TEST_F(DailyQuestsTest, CollectingEverythingWalksTheSlotsOnceAndIsDispatched) {
    Start(ProgressionWorld::kMonday);
    Generate();
    DailyQuestProgress counter;
    counter.exercise = completeAll;
    counter.max = 5;
    DailyQuestProgress done = quests().active[0];
    done.current = done.max;
    quests().queued = {done};
    quests().active[3] = counter;
    Complete(0);
    Complete(1);
    world.Dispatch(CountedEvent{3});
    EXPECT_EQ(quests().active[0].current, 10);
    EXPECT_EQ(quests().active[2].current, 3);

    Collect(-1);
    EXPECT_EQ(quests().completedCount, 2);
    EXPECT_TRUE(quests().active[0].completed());
    EXPECT_EQ(quests().active[1].exercise, nullptr);
    EXPECT_EQ(quests().active[3].current, 2);
}

// Validation chooses the sprint of the player's group when none is held and makes a player
// without quests generate at once.
TEST_F(DailyQuestsTest, ValidationChoosesTheSprintAndResetsTheTimerWithoutQuests) {
    Start(ProgressionWorld::kMonday);
    quests().sprint = nullptr;
    quests().timer = ProgressionWorld::kMonday + Duration::Days(3);
    quests().Validate();
    EXPECT_EQ(quests().sprint, sprint);
    EXPECT_EQ(quests().timer, Timestamp::Null);
}

// The stored document uses the persisted keys as spelt, in declared order.
TEST_F(DailyQuestsTest, TheStoredStateUsesItsPersistedKeys) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    Start(ProgressionWorld::kMonday);
    Generate();
    quests().sprintPoitns = 12;
    quests().completedCount = 1;
    quests().queued = {quests().active[0]};
    const StoredDocument stored(korv::Serialization::Serialize(quests()));
    std::vector<std::string> names;
    for (const StoredElement& element : stored.Elements()) names.push_back(element.name);
    EXPECT_EQ(names, (std::vector<std::string>{"active", "queued", "completedCount", "sprint", "timer", "sprintStarTime",
                                               "sprintPoitns", "sprintRewardedIndx"}));

    DailyQuests read;
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(quests());
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.sprintPoitns, 12);
    EXPECT_EQ(read.sprint, sprint);
    ASSERT_EQ(read.active.size(), 4u);
    EXPECT_EQ(read.active[0].exercise, exercise);
}

}  // namespace
}  // namespace tamrows::modules
