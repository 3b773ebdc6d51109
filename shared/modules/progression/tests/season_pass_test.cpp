#include "shared/modules/progression/season_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::ItemStack;
using configs::SeasonPassData;
using configs::SeasonPassProgress;
using korv::Duration;
using korv::Timestamp;
using testing::CountedEvent;
using testing::CountedExercise;
using testing::MakeComponent;
using testing::MakeItem;
using testing::ProgressionWorld;

constexpr Timestamp kNow = ProgressionWorld::kMonday;

// A season from yesterday to ten days from now: a regular pass of three 10-point steps (free
// money 1, 2, 3; paid cash 1, 2, 3; step 1's free line grants the order multiplier) with one
// exercise (goal 10, 4 points), and an extra pass of one 50-point step (money 50).
class SeasonPassTest : public ::testing::Test {
protected:
    SeasonPassTest() {
        exercise = MakeComponent<CountedExercise>(1, "counted");
        exerciseList = MakeItem<configs::SeasonPassExercisesData>(0x600, "spExercises");
        exerciseList->elements = {exercise};
        advantage = MakeItem<configs::OrderMultiplierAdvantage>(0x610, "orders");
        advantage->multiplier = 2.0f;
        regular = MakeItem<SeasonPassData>(0x601, "regular");
        for (std::int32_t i = 1; i <= 3; ++i) {
            SeasonPassData::SeasonPassStep step;
            step.points = 10;
            step.freeReward = {ItemStack::Money(i)};
            step.paidReward = {ItemStack::Cash(i)};
            regular->steps.push_back(step);
        }
        regular->steps[1].freeAdvantage = advantage;
        SeasonPassData::SeasonPassExerciseData entry;
        entry.exercise = exercise;
        entry.count = {{0, 10}};
        entry.points = {{0, 4}};
        regular->exercises = {entry};
        extra = MakeItem<SeasonPassData>(0x602, "extra");
        SeasonPassData::SeasonPassStep top;
        top.points = 50;
        top.freeReward = {ItemStack::Money(50)};
        extra->steps = {top};
        calendar = MakeItem<configs::SeasonPassCalendar>(0x603, "calendar");
        season.startDate = kNow - Duration::Days(1);
        season.endDate = kNow + Duration::Days(10);
        season.regularStartData.seasonPass = regular;
        season.whaleStartData.seasonPass = extra;
        calendar->startups = {season};
        world.Start({exerciseList, advantage, regular, extra, calendar}, kNow);
    }
    SeasonPass& pass() { return world.Module<SeasonPass>(); }
    SeasonPassProgress& record(const SeasonPassData& data) { return *pass().GetProgress(data); }

    void StartSeason() {
        SeasonPass::Start request;
        request.data = season;
        world.Run(request);
    }
    std::vector<ItemStack> Take(std::int32_t step, bool paid, const std::shared_ptr<SeasonPassData>& data = nullptr) {
        SeasonPass::TakeReward request;
        request.data = data ? data : regular;
        request.step = step;
        request.paid = paid;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    SeasonPass::FinishResponse Finish() {
        SeasonPass::Finish request;
        return world.Answer<SeasonPass::FinishResponse>(request);
    }
    // Awards pass points as the award path does.
    void AwardPoints(std::int32_t points) {
        configs::testing::InRequest(7, [&] {
            TransactionInfo(&TransactionSource::SeasonPassQuest, korv::ItemId::None, korv::FileId::None)
                .Award(ItemStack::Special(regular.get(), points));
        });
    }

    ProgressionWorld world;
    std::shared_ptr<CountedExercise> exercise;
    std::shared_ptr<configs::SeasonPassExercisesData> exerciseList;
    std::shared_ptr<configs::OrderMultiplierAdvantage> advantage;
    std::shared_ptr<SeasonPassData> regular, extra;
    std::shared_ptr<configs::SeasonPassCalendar> calendar;
    configs::SeasonPassCalendar::SeasonPassStartup season;
};

// A new record sizes its free line for one bit fewer than the steps (the last free reward is not
// counted as unclaimed) and its paid line for every step; bits beyond either read as not taken.
TEST_F(SeasonPassTest, ANewRecordSizesItsLinesAndCountsUnclaimedRewards) {
    struct Case {
        std::size_t steps;
        std::size_t freeBytes, paidBytes;
    };
    for (const Case& c : {Case{3, 1, 1}, Case{9, 1, 2}, Case{1, 0, 1}}) {
        SeasonPassData data;
        data.steps.resize(c.steps);
        const SeasonPassProgress fresh = SeasonPassProgress::Create(data);
        EXPECT_EQ(fresh.freeRewardsTaken.GetBackingData().size(), c.freeBytes) << c.steps;
        EXPECT_EQ(fresh.paidRewardsTaken.GetBackingData().size(), c.paidBytes) << c.steps;
        EXPECT_EQ(fresh.points, 0);
    }
    StartSeason();
    SeasonPassProgress& progress = record(*regular);
    progress.points = 30;
    EXPECT_EQ(progress.UnclaimedCount(), 2);
    EXPECT_TRUE(progress.CanClaimReward(2, false));
    EXPECT_FALSE(progress.CanClaimReward(2, true));
    progress.isPaidActive = true;
    EXPECT_EQ(progress.UnclaimedCount(), 5);
    progress.isPaidActive = false;

    // Yet the end of the season awards all three free rewards.
    world.profile->AdvanceTime(Duration::Days(11));
    const SeasonPass::FinishResponse response = Finish();
    EXPECT_FALSE(response.isRegularPaidActive);
    EXPECT_EQ(response.regularResult, std::vector<ItemStack>{ItemStack::Money(6)});
}

// Points reaching a step's running sum report that step once: 25 points report steps 0 and 1, 5
// more report step 2 as the last one. The ticket's premium steps jump to a step's sum.
TEST_F(SeasonPassTest, PointsReportEveryStepTheyReachAndTheTicketJumpsSteps) {
    StartSeason();
    world.TakeStats("");
    AwardPoints(25);
    std::vector<std::string> reached = world.TakeStats("season_pass_step_complete");
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_NE(reached[1].find("is_last_step: 0"), std::string::npos) << reached[1];
    AwardPoints(5);
    reached = world.TakeStats("season_pass_step_complete");
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_NE(reached[0].find("step: 2"), std::string::npos) << reached[0];
    EXPECT_NE(reached[0].find("is_last_step: 1"), std::string::npos) << reached[0];
    AwardPoints(40);
    EXPECT_EQ(record(*regular).points, 70);
    EXPECT_TRUE(world.TakeStats("season_pass_step_complete").empty());

    record(*regular).points = 15;
    record(*regular).ActivatePaidTicket(2);
    EXPECT_EQ(record(*regular).points, 30);
    EXPECT_TRUE(record(*regular).isPaidActive);
}

// An exercise repeats: 25 units on a goal of 10 complete it twice, give its points twice and
// keep the overflow.
TEST_F(SeasonPassTest, ExercisesRepeatAndKeepTheirOverflow) {
    StartSeason();
    ASSERT_EQ(pass().exercises.Count(), 1);
    const std::shared_ptr<SeasonPassQuestProgress> progress = pass().exercises[exercise];
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->max, 10);
    EXPECT_EQ(progress->points, 4);
    world.TakeStats("");
    world.Dispatch(CountedEvent{25});
    EXPECT_EQ(progress->current, 5);
    EXPECT_EQ(record(*regular).points, 8);
    EXPECT_EQ(world.TakeStats("SeasonPass_EventExerciseComplete").size(), 2u);
}

// Completions are paid one by one while they move the pass towards its last step (30 points);
// past it, or from stored points outside the track, the rest are paid together: the same points
// and remainder, one statistics event. A stored count of two billion is read at once.
TEST_F(SeasonPassTest, ExerciseCompletionsPastTheLastStepArePaidTogether) {
    struct Case {
        const char* name;
        std::int32_t storedCurrent, storedPoints, storedExercisePoints, amount;
        std::int32_t points, current;
        std::size_t stats;
    };
    for (const Case& c : std::vector<Case>{
             {"below the end", 0, 0, 4, 25, 8, 5, 2},
             {"crossing the end", 0, 20, 4, 35, 32, 5, 3},
             {"at the end", 0, 30, 4, 25, 38, 5, 1},
             {"a stored count of two billion", 2'000'000'000, 0, 4, 1, 800'000'000, 1, 9},
             {"stored points below zero", 0, -2'000'000'000, 4, 1'000'000'000, -1'600'000'000, 0, 1},
             {"an exercise of no points", 1'000'000'000, 0, 0, 5, 0, 5, 1},
         }) {
        world.Start({exerciseList, advantage, regular, extra, calendar}, kNow);
        StartSeason();
        const std::shared_ptr<SeasonPassQuestProgress> progress = pass().exercises[exercise];
        ASSERT_NE(progress, nullptr) << c.name;
        progress->current = c.storedCurrent;
        progress->points = c.storedExercisePoints;
        record(*regular).points = c.storedPoints;
        world.TakeStats("");
        world.Dispatch(CountedEvent{c.amount});
        EXPECT_EQ(record(*regular).points, c.points) << c.name;
        EXPECT_EQ(progress->current, c.current) << c.name;
        EXPECT_EQ(world.TakeStats("SeasonPass_EventExerciseComplete").size(), c.stats) << c.name;
    }
}

// A pass's record stored as null is dropped with a warning naming the pass.
TEST_F(SeasonPassTest, APassRecordStoredAsNullIsDropped) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    SeasonPass read;
    korv::Serialization::DeserializeFromString(R"({"seasonPassProgresses": {"00000601": null, "00000602": [1]}})", read);
    korv::Logger::SetCurrent(nullptr);
    EXPECT_EQ(read.seasonPassProgresses.Count(), 0);
    EXPECT_EQ(read.GetProgress(*regular), nullptr);
    for (const char* key : {"The record of 00000601 ", "The record of 00000602 "}) EXPECT_TRUE(logger->Contains(key)) << key;
}

// Rewards are taken once per line and step reached; the paid line needs the ticket; the step past
// the last does nothing; a step outside the list fails before any bit is set. A step's advantage
// is then available, which is what the order, craft and farm multipliers ask.
TEST_F(SeasonPassTest, TakingRewardsChecksTheStepTheLineAndTheTicket) {
    StartSeason();
    EXPECT_EQ(Take(0, false), std::vector<ItemStack>{ItemStack::Money(1)});
    EXPECT_TRUE(Take(3, false).empty());
    struct Case {
        std::int32_t step;
        bool paid;
        const char* message;
    };
    for (const Case& c : {Case{1, false, "Can`t take reward at step 1"}, Case{0, true, "Can`t take paid reward. Must buy paid first"},
                          Case{0, false, "Free reward at step 0 already taken"}}) {
        EXPECT_EQ(ProgressionWorld::Refusal([&] { Take(c.step, c.paid); }), c.message) << c.step;
    }
    EXPECT_NE(ProgressionWorld::Refusal([&] { Take(-1, false); }), "");
    EXPECT_EQ(record(*regular).freeRewardsTaken.GetBackingData(), std::vector<std::uint8_t>{1});

    record(*regular).points = 20;
    record(*regular).isPaidActive = true;
    EXPECT_FALSE(configs::AdvantageUtils::IsAvailable(advantage.get()));
    // The pass grants the advantage before it is taken; taking it makes a record.
    EXPECT_TRUE(pass().HasAdvantage(*advantage));
    EXPECT_FALSE(pass().HasTakenAdvantage(*advantage));
    EXPECT_EQ(Take(1, false), std::vector<ItemStack>{ItemStack::Money(2)});
    EXPECT_TRUE(configs::AdvantageUtils::IsAvailable(advantage.get()));
    EXPECT_TRUE(pass().HasTakenAdvantage(*advantage));
    EXPECT_EQ(pass().GetAdvantageStep(*advantage), 1);
    EXPECT_EQ(Take(1, true), std::vector<ItemStack>{ItemStack::Cash(2)});
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Take(1, true); }), "Paid reward at step 1 already taken");

    world.profile->AdvanceTime(Duration::Days(11));
    EXPECT_FALSE(configs::AdvantageUtils::IsAvailable(advantage.get()));
    SeasonPass::UseAdvantage use;
    use.advantage = advantage;
    EXPECT_EQ(ProgressionWorld::Refusal([&] { world.Answer<Inventory::RewardsResponse>(use); }), "Advantage not taken yet");
}

// A season is opened only from a calendar entry whose dates hold now, and not over a held season,
// even one that ended and was not finished: that would wipe its ticket, points and advantages.
TEST_F(SeasonPassTest, StartIsRefusedWhileASeasonIsHeldOrOutsideItsDates) {
    configs::SeasonPassCalendar::SeasonPassStartup unknown = season;
    unknown.endDate = season.endDate + Duration::Days(1);
    SeasonPass::Start request;
    request.data = unknown;
    EXPECT_NE(ProgressionWorld::Refusal([&] { world.Run(request); }), "");
    EXPECT_FALSE(pass().currentStartup.has_value());

    StartSeason();
    EXPECT_EQ(pass().endTime, season.endDate);
    EXPECT_EQ(world.TakeStats("SeasonPass_Start").size(), 1u);
    record(*regular).isPaidActive = true;
    record(*regular).points = 12;
    for (const std::int32_t days : {0, 11}) {
        world.profile->AdvanceTime(Duration::Days(days));
        EXPECT_NE(ProgressionWorld::Refusal([&] { StartSeason(); }), "") << days;
        EXPECT_TRUE(record(*regular).isPaidActive);
        EXPECT_EQ(record(*regular).points, 12);
    }
}

// Finish waits for the end; then every reward left is awarded (all three free rewards, although
// the last is never counted as unclaimed), the season closes and the advantages stay until the
// next start.
TEST_F(SeasonPassTest, FinishAwardsWhatIsLeftAndClosesTheSeason) {
    StartSeason();
    Take(0, false);
    record(*regular).points = 30;
    record(*regular).isPaidActive = true;
    record(*regular).paidRewardsTaken.Set(1, true);
    Take(1, false);
    pass().notificationShown = true;
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Finish(); }), "Season pass not finished yet");
    EXPECT_TRUE(pass().currentStartup.has_value());

    world.profile->AdvanceTime(Duration::Days(11));
    const SeasonPass::FinishResponse response = Finish();
    EXPECT_TRUE(response.isRegularPaidActive);
    EXPECT_EQ(response.regularResult, (std::vector<ItemStack>{ItemStack::Money(3), ItemStack::Cash(4)}));
    EXPECT_FALSE(response.extraResult.has_value());
    EXPECT_FALSE(pass().currentStartup.has_value());
    EXPECT_EQ(pass().seasonPassProgresses.Count(), 0);
    EXPECT_EQ(pass().exercises.Count(), 0);
    EXPECT_FALSE(pass().notificationShown);
    EXPECT_EQ(pass().advantages.Count(), 1);
}

// The extra pass starts only from a complete, paid regular pass, replacing the exercises; its
// points then count for the actual pass.
TEST_F(SeasonPassTest, TheExtraPassNeedsACompletePaidRegularPass) {
    StartSeason();
    SeasonPass::StartExtra request;
    record(*regular).points = 29;
    EXPECT_EQ(ProgressionWorld::Refusal([&] { world.Run(request); }), "Can`t start extra SP. Default SP not completed");
    record(*regular).points = 30;
    EXPECT_FALSE(pass().CanStartExtra());
    EXPECT_EQ(ProgressionWorld::Refusal([&] { world.Run(request); }), "Can`t start extra SP. Ticket not purchased");
    record(*regular).isPaidActive = true;
    EXPECT_TRUE(pass().CanStartExtra());
    world.Run(request);
    EXPECT_TRUE(pass().isExtraSeasonPassActive);
    EXPECT_EQ(pass().GetActualData(), extra);
    EXPECT_EQ(pass().exercises.Count(), 0);
    EXPECT_EQ(pass().IsExtraSeasonPass(extra.get()), "1");
    ASSERT_NE(pass().GetProgress(*extra), nullptr);
    world.Run(request);  // already active: nothing happens

    world.profile->AdvanceTime(Duration::Days(11));
    record(*extra).points = 50;
    const SeasonPass::FinishResponse response = Finish();
    ASSERT_TRUE(response.extraResult.has_value());
    EXPECT_EQ(*response.extraResult, std::vector<ItemStack>{ItemStack::Money(50)});
}

// The stored document holds the season's calendar entry by value, and reads back to the same
// season with its records.
TEST_F(SeasonPassTest, TheStoredStateHoldsTheSeasonByValue) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    StartSeason();
    record(*regular).points = 12;
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(pass());
    std::vector<std::string> names;
    for (const StoredElement& element : StoredDocument(bytes).Elements()) names.push_back(element.name);
    EXPECT_EQ(names, (std::vector<std::string>{"currentStartup", "endTime", "seasonPassProgresses", "exercises", "advantages"}));

    SeasonPass read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    ASSERT_TRUE(read.currentStartup.has_value());
    EXPECT_EQ(read.currentStartup->endDate, season.endDate);
    EXPECT_EQ(read.currentStartup->RegularSeasonPass(), regular);
    ASSERT_NE(read.GetProgress(*regular), nullptr);
    EXPECT_EQ(read.GetProgress(*regular)->points, 12);
    EXPECT_EQ(read.GetProgress(*regular)->key, regular.get());
    EXPECT_EQ(read.exercises.Count(), 1);
}

}  // namespace
}  // namespace tamrows::modules
