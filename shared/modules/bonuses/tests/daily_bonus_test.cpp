#include "shared/modules/bonuses/daily_bonus.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::DailyBonusData;
using configs::ItemStack;
using korv::Duration;
using korv::Timestamp;
using testing::MakeItem;
using testing::ProgressionWorld;

// A calendar of one alternative per day.
DailyBonusData::CalendarReward Calendar(const std::vector<ItemStack>& days) {
    DailyBonusData::CalendarReward calendar;
    for (const ItemStack& stack : days) calendar.dayRewards.push_back({{stack}});
    return calendar;
}

// A daily bonus over a history of 4 days: from 0 active days one calendar of three days (1, 2 and
// 3 money), from 5 active days three calendars of two days; score rewards at 1 and 3 collected days
// (4 and 6 cash). The player lives in UTC+2.
class DailyBonusTest : public ::testing::Test {
protected:
    DailyBonusTest() {
        data = MakeItem<DailyBonusData>(0x900, "dailyBonus");
        data->activityPeriod = 4;
        data->rewards = {{0, {Calendar({ItemStack::Money(1), ItemStack::Money(2), ItemStack::Money(3)})}},
                         {5,
                          {Calendar({ItemStack::Cash(1), ItemStack::Cash(2)}), Calendar({ItemStack::Cash(3), ItemStack::Cash(4)}),
                           Calendar({ItemStack::Cash(5), ItemStack::Cash(6)})}}};
        for (const auto& [score, cash] : {std::pair(1, 4), std::pair(3, 6)}) {
            configs::GameEventScoreAward award;
            award.score = score;
            award.awards = {ItemStack::Cash(cash)};
            data->scores.push_back(award);
        }
    }
    // A profile whose clock starts at the local time `local` (UTC+2), created a month earlier, with
    // the first calendar generated: the band of 0 (a quiet history).
    void Start(Timestamp local) {
        world.Start({data}, local - Duration::Hours(2));
        world.status().timezone = Duration::Hours(2);
        world.status().created = world.now() - Duration::Days(30);
        bonus().activity = 0;
        bonus().calendarIndex = 0;
        bonus().rewardOrderIndexes = std::vector<std::int32_t>{0, 0, 0};
        world.TakeStats("");
    }
    DailyBonus& bonus() { return world.Module<DailyBonus>(); }

    std::vector<ItemStack> CollectDaily() {
        DailyBonus::CollectDailyReward request;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    std::vector<ItemStack> CollectWeekly() {
        DailyBonus::CollectWeeklyReward request;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    void Generate(std::int32_t seed) {
        configs::testing::InRequest(seed, [&] { bonus().GenerateRewards(); });
    }

    ProgressionWorld world;
    std::shared_ptr<DailyBonusData> data;
};

// Monday 1 January 2024 at a local time of day.
Timestamp Local(std::int32_t hours, std::int32_t minutes) {
    return ProgressionWorld::kMonday + Duration::Hours(hours) + Duration::Seconds(60 * minutes);
}

// The bonus day turns at 05:00 local time: 04:59 and 05:01 are two bonus days, two times before
// 05:00 (or from 05:00 to 04:59 the next morning) one.
TEST_F(DailyBonusTest, TheBonusDayTurnsAtFiveLocalTime) {
    struct Case {
        Timestamp first;
        Timestamp second;
        std::size_t rewards;
    };
    for (const Case& c : {Case{Local(4, 59), Local(5, 1), 2}, Case{Local(0, 10), Local(4, 50), 1},
                          Case{Local(5, 1), Local(24 + 4, 59), 1}, Case{Local(5, 0), Local(24 + 5, 0), 2}}) {
        SCOPED_TRACE(c.first.ToString() + " " + c.second.ToString());
        Start(c.first);
        std::size_t rewards = CollectDaily().size();
        EXPECT_FALSE(bonus().canTakeReward());
        world.profile->AdvanceTime(c.second - c.first);
        rewards += CollectDaily().size();
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(bonus().rewardDayNumber, static_cast<std::int32_t>(c.rewards));
        EXPECT_EQ(world.TakeStats("daily_bonus_collect").size(), c.rewards);
    }
    // The next reward is due at the next 05:00 local.
    EXPECT_EQ(bonus().nextRewardTime(), Local(48 + 5, 0) - Duration::Hours(2));
}

// Consecutive days give the calendar's days in order with "daily_bonus_collect" naming the day;
// collecting the last day generates a new calendar in the same request.
TEST_F(DailyBonusTest, TheLastDayOfTheCalendarGeneratesTheNextOne) {
    Start(Local(9, 0));
    for (std::int32_t day = 1; day <= 3; ++day) {
        EXPECT_EQ(CollectDaily(), std::vector<ItemStack>{ItemStack::Money(day)}) << day;
        const std::vector<std::string> stats = world.TakeStats("daily_bonus_collect");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_NE(stats[0].find("day_number: " + std::to_string(day - 1)), std::string::npos) << stats[0];
        EXPECT_NE(stats[0].find("source_type: 7"), std::string::npos) << stats[0];
        world.profile->AdvanceTime(Duration::Days(1));
    }
    EXPECT_EQ(bonus().rewardDayNumber, 0);
    EXPECT_EQ(world.TakeStats("segment_activity_assign").size(), 1u);
    ASSERT_TRUE(bonus().rewardOrderIndexes);
    EXPECT_EQ(bonus().GetRewards().size(), bonus().rewardOrderIndexes->size());
}

// With a band of one calendar every generation keeps calendar 0; with three, a generation never
// keeps the current one (so a new profile never starts with calendar 0).
TEST_F(DailyBonusTest, GenerationChangesTheCalendarWhenTheBandHasAnother) {
    Start(Local(9, 0));
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        Generate(seed);
        EXPECT_EQ(bonus().calendarIndex, 0) << seed;
        EXPECT_EQ(bonus().activity, 1) << "a quiet month-old account";
        EXPECT_EQ(bonus().rewardOrderIndexes, (std::vector<std::int32_t>{0, 0, 0}));
    }
    world.status().created = world.now();
    std::set<std::int32_t> chosen;
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        const std::int32_t before = bonus().calendarIndex;
        Generate(seed * 104729);
        EXPECT_NE(bonus().calendarIndex, before) << seed;
        chosen.insert(bonus().calendarIndex);
        EXPECT_EQ(bonus().rewardOrderIndexes->size(), 2u);
    }
    EXPECT_EQ(chosen.size(), 3u);
    const std::vector<std::string> stats = world.TakeStats("segment_activity_assign");
    ASSERT_EQ(stats.size(), 24u);
    EXPECT_NE(stats[12].find("segment: active"), std::string::npos) << stats[12];
    EXPECT_NE(stats[12].find("segment_prev: inactive"), std::string::npos) << stats[12];
    EXPECT_NE(stats[12].find("activity_interval: 4"), std::string::npos) << stats[12];
    EXPECT_NE(stats[12].find("active_days: 5"), std::string::npos) << stats[12];
}

// Active days are the days a new session began (today always counted); an account younger than
// the period gets the days before it existed, so a brand-new one counts as fully active.
TEST_F(DailyBonusTest, ActiveDaysCountNewSessionsAndTheDaysBeforeTheAccount) {
    Start(Local(9, 0));
    struct Case {
        std::vector<std::int32_t> sessions;
        std::int32_t ageDays;
        std::int32_t activity;
    };
    for (const Case& c : {Case{{}, 30, 1}, Case{{7}, 30, 1}, Case{{7, 7, 5, 4}, 30, 3}, Case{{7}, 0, 5}, Case{{7, 6}, 3, 3},
                          Case{{7}, 4, 1}}) {
        bonus().userActivity.clear();
        for (const std::int32_t sessions : c.sessions) bonus().userActivity.push_back({0, sessions});
        world.status().created = world.now() - Duration::Days(c.ageDays);
        EXPECT_EQ(bonus().ActivityDays(), c.activity) << c.sessions.size() << " entries, " << c.ageDays << " days old";
    }
}

// A short history grows by the days passed; skipped days repeat the older counters (so they are
// not active days) and the history never outgrows the period.
TEST_F(DailyBonusTest, TheHistoryShiftsByTheDaysPassed) {
    Start(Local(9, 0));
    world.status().session = 3;
    world.inventory().totalEnergySpent = 10;
    configs::testing::InRequest(1, [&] { bonus().UpdateUserActivity(5); });
    EXPECT_EQ(bonus().userActivity, (std::vector<DailyActivityInfo>{{10, 3}}));
    world.status().session = 4;
    configs::testing::InRequest(1, [&] { bonus().UpdateUserActivity(2); });
    EXPECT_EQ(bonus().userActivity, (std::vector<DailyActivityInfo>{{10, 4}, {10, 3}, {10, 3}}));
    EXPECT_EQ(bonus().CalculateActiveDays(), 2);
    world.status().session = 5;
    world.inventory().totalEnergySpent = 12;
    configs::testing::InRequest(1, [&] { bonus().UpdateUserActivity(1); });
    EXPECT_EQ(bonus().userActivity, (std::vector<DailyActivityInfo>{{12, 5}, {10, 4}, {10, 3}, {10, 3}}));
    std::int32_t energy = 0, sessions = 0, days = 0;
    bonus().GetUserActivity(energy, sessions, days);
    EXPECT_EQ(energy, 2);
    EXPECT_EQ(sessions, 2);
    EXPECT_EQ(days, 4);
    // The same bonus day changes only today's counters; a clock moved back shifts nothing.
    for (const std::int32_t delta : {0, -3}) {
        world.status().session = 6;
        configs::testing::InRequest(1, [&] { bonus().UpdateUserActivity(delta); });
        EXPECT_EQ(bonus().userActivity, (std::vector<DailyActivityInfo>{{12, 6}, {10, 4}, {10, 3}, {10, 3}})) << delta;
    }
}

// A Nothing stack due is refused: nothing is awarded and the day stays; a collect with nothing due
// succeeds without an award.
TEST_F(DailyBonusTest, AnEmptyDayIsRefusedAndKeepsTheDay) {
    data->rewards[0].value[0].dayRewards[0].rewards = {ItemStack()};
    Start(Local(9, 0));
    const korv::ProfileDay before = bonus().day;
    EXPECT_EQ(ProgressionWorld::Refusal([&] { CollectDaily(); }), "Daily bonus can`t be empty");
    EXPECT_EQ(bonus().day, before);
    EXPECT_EQ(bonus().rewardDayNumber, 0);
    EXPECT_TRUE(world.TakeStats("daily_bonus_collect").empty());
    EXPECT_EQ(world.inventory().money(), 0);

    data->rewards[0].value[0].dayRewards[0].rewards = {ItemStack::Money(1)};
    EXPECT_EQ(CollectDaily().size(), 1u);
    EXPECT_TRUE(CollectDaily().empty());
    EXPECT_EQ(bonus().rewardDayNumber, 1);
}

// After a missed bonus day the due reward is day 0's; ResetRewards then starts a new calendar
// with yesterday as the last collection, so today's reward is due. Without a missed day it only
// updates the history.
TEST_F(DailyBonusTest, AMissedDayResetsTheCalendar) {
    Start(Local(9, 0));
    CollectDaily();
    world.profile->AdvanceTime(Duration::Days(1));
    DailyBonus::ResetRewards reset;
    world.Run(reset);
    EXPECT_EQ(bonus().rewardDayNumber, 1);
    EXPECT_FALSE(bonus().resetRewards());
    EXPECT_EQ(bonus().CurrentDailyReward(), ItemStack::Money(2));

    world.profile->AdvanceTime(Duration::Days(2));
    EXPECT_TRUE(bonus().resetRewards());
    EXPECT_EQ(bonus().GetRewardDayNumber(), 0);
    EXPECT_EQ(bonus().CurrentDailyReward(), ItemStack::Money(1));
    world.Run(reset);
    EXPECT_EQ(bonus().day.day, bonus().today() - 1);
    EXPECT_EQ(bonus().rewardDayNumber, 0);
    EXPECT_TRUE(bonus().canTakeReward());
    EXPECT_FALSE(bonus().resetRewards());
    EXPECT_EQ(CollectDaily(), std::vector<ItemStack>{ItemStack::Money(1)});
}

// The score rewards come at their collected-day counts, and the count returns to 0 at the last
// score, so they repeat in cycles.
TEST_F(DailyBonusTest, ScoreRewardsRepeatInCycles) {
    Start(Local(9, 0));
    const std::vector<std::vector<ItemStack>> expected = {
        {ItemStack::Cash(4)}, {}, {ItemStack::Cash(6)}, {ItemStack::Cash(4)}, {}};
    const std::vector<std::int32_t> counts = {1, 2, 0, 1, 2};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(CollectWeekly(), expected[i]) << i;
        EXPECT_EQ(bonus().totalRewardDayNumber, counts[i]) << i;
    }
    const std::vector<std::string> stats = world.TakeStats("daily_bonus_collect");
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_NE(stats[0].find("source_type: 30"), std::string::npos) << stats[0];
}

// Validation generates the first calendar once; the stored document uses the persisted keys in
// declared order (values at their defaults are left out) and reads back.
TEST_F(DailyBonusTest, TheStoredStateUsesItsPersistedKeys) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    Start(Local(9, 0));
    bonus().rewardOrderIndexes.reset();
    bonus().Validate();
    ASSERT_TRUE(bonus().rewardOrderIndexes);
    EXPECT_EQ(bonus().rewardOrderIndexes->size(), 3u);
    world.status().session = 3;
    CollectDaily();
    bonus().totalRewardDayNumber = 2;
    bonus().calendarIndex = 1;
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(bonus());
    const StoredDocument stored(bytes);
    std::vector<std::string> names;
    for (const StoredElement& element : stored.Elements()) names.push_back(element.name);
    EXPECT_EQ(names, (std::vector<std::string>{"rewardDayNumber", "totalRewardDayNumber", "activity", "calendarIndex",
                                               "rewardOrderIndexes", "day", "userActivity"}));
    EXPECT_EQ(stored.Int32({}, "day"), bonus().today());
    EXPECT_EQ(stored.Int32({"userActivity", "0"}, "sessions"), 3);

    DailyBonus read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.day, bonus().day);
    EXPECT_EQ(read.rewardOrderIndexes, bonus().rewardOrderIndexes);
    EXPECT_EQ(read.userActivity, bonus().userActivity);
    EXPECT_EQ(read.totalRewardDayNumber, 2);
}

}  // namespace
}  // namespace tamrows::modules
