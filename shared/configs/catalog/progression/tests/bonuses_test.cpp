/*
 * Checks the daily and online bonus rules against a test profile with a fixed current time. Each
 * test sets config fields or the profile's module state directly, then asks the rule again, so one
 * changed value explains each changed answer. The cases concentrate on boundaries: the first and
 * last allowed level, a key reached exactly, and an end time equal to now.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/progression/online_bonus.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/expedition_events.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

// Shared by the profile and the expected end times, so these can be compared exactly.
constexpr Timestamp kNow{50'000'000};

class BonusesTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the profile outlives the loaded
    // configs. Every test gets a new fixture, and state set in one does not reach the next.
    testing::ProgressionProfile world{kNow};
    testing::LoadedConfigs configs{{}};
};

TEST_F(BonusesTest, DailyCalendarsAndRewardsAreTheEntriesInForceForTheActivity) {
    DailyBonusData bonus;
    // An entry applies from its key until the next higher key: 4 active days still use entry 0, 5
    // switch to entry 5, and 30 stay there. Below the lowest key there is no entry.
    bonus.rewards = {{0, {DailyBonusData::CalendarReward{}}}, {5, {DailyBonusData::CalendarReward{}, DailyBonusData::CalendarReward{}}}};
    struct Case {
        std::int32_t activeDays;
        std::int32_t key;
    };
    for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{5, 5}, Case{30, 5}}) {
        const auto* entry = bonus.GetCalendars(c.activeDays);
        ASSERT_NE(entry, nullptr) << c.activeDays;
        EXPECT_EQ(entry->key, c.key) << c.activeDays;
    }
    EXPECT_EQ(bonus.GetCalendars(-1), nullptr);

    DailyBonusRewardData reward;
    // The same lookup with a first key of 2, so day 1 precedes all entries and yields the None
    // stack instead of a null.
    reward.items = {{2, ItemStack::Cash(1)}, {5, ItemStack::Cash(2)}};
    EXPECT_EQ(reward.GetRewardItem(1), ItemStack::None);
    EXPECT_EQ(reward.GetRewardItem(1).amount, 0);
    EXPECT_EQ(reward.GetRewardItem(4).amount, 1);
    EXPECT_EQ(reward.GetRewardItem(9).amount, 2);
    EXPECT_EQ(reward.displayName(), "daily reward");
    reward.rewardName = "streak";
    EXPECT_EQ(reward.displayName(), "streak");
}

TEST_F(BonusesTest, DailyPrerequisiteFollowsTheStarterBonusTest) {
    auto bonus = testing::MakeItem<DailyBonusData>(1, "bonus");
    struct Case {
        std::int32_t group;
        Requirement expected;
    };
    // Group 1 switches the bonus to a delay after install, while group 0 keeps the onboarding
    // requirement.
    const Case cases[] = {{1, Requirement::TimeAfterInstall(bonus->timeAfterInstall)},
                          {0, Requirement::NpeRequirement(NewPlayerExperienceProgression::DailyBonus)}};
    for (const Case& c : cases) {
        auto test = testing::MakeItem<ABTestDummy>(0x10, "test");
        test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
        test->selector.fixedGroup = c.group;
        test->elements = {testing::MakeComponent<ABTestActionStarterDailyBonus>(1, "starter")};
        // The test is filled in before the reload, and the system is created after it, so each
        // round asks about its own group.
        configs.Reload({test, bonus});
        System<ABTestsData>::CreateSystem();
        EXPECT_EQ(bonus->prerequisite(), c.expected) << c.group;
    }
    // Pins the numeric value, so inserting an enumerator ahead of this one fails here.
    EXPECT_EQ(static_cast<int>(NewPlayerExperienceProgression::DailyBonus), 7);
}

TEST_F(BonusesTest, LevelStartupIsOfferedFromLevelThreeToNine) {
    const LevelOnlineBonusStartup startup;
    // Runs past both limits, so levels 2 and 10 prove the refusal and 3 and 9 the inclusive ends.
    for (std::int32_t level = 1; level <= 11; ++level) {
        world.inventory().level = level;
        EXPECT_EQ(startup.requirement().met(), level >= 3 && level <= 9) << level;
    }
}

TEST_F(BonusesTest, TheSameStartupStartsMaxStartCountPlusOneTimes) {
    LevelOnlineBonusStartup startup;
    LevelOnlineBonusStartup other;
    // One repeat is allowed on top of the first start, so the refusal begins at two recorded
    // starts.
    startup.maxStartCount = 1;
    auto& module = world.onlineBonus;
    EXPECT_TRUE(startup.IsStartupPossible());  // never started
    module.running = &startup;
    module.starts = 1;
    // An end still in the future blocks the other startup too, not just the one running.
    module.ends = kNow + Duration::Hours(1);
    EXPECT_FALSE(startup.IsStartupPossible());  // still running
    EXPECT_FALSE(other.IsStartupPossible());
    // An end equal to the current time already counts as over.
    module.ends = kNow;
    EXPECT_TRUE(startup.IsStartupPossible());  // a second start
    module.starts = 2;
    EXPECT_FALSE(startup.IsStartupPossible());  // a third is refused
    // The start count held by the module restricts only the startup it belongs to.
    EXPECT_TRUE(other.IsStartupPossible());
}

TEST_F(BonusesTest, TimepressingStartupWithoutAnEventRecordIsClosed) {
    // No gameEvent is set here, so the end time falls back to the bonus's own duration while the
    // requirement stays closed.
    TimepressingEventOnlineBonusStartup startup;
    EXPECT_EQ(startup.requirement(), Requirement::Closed());
    EXPECT_EQ(startup.GetEndTime(), kNow + startup.duration);
    EXPECT_FALSE(startup.CanHandleOnline());
}

TEST_F(BonusesTest, TimepressingStartupEndsNoLaterThanItsEvent) {
    TimepressingEventOnlineBonusStartup startup;
    startup.gameEvent = std::make_shared<TimepressingExpeditionEventData>();
    auto eventEnd = std::make_shared<CalendarGameEventStartup>();
    GameEventProgress& record = world.events.Record(*startup.gameEvent);
    record.key = startup.gameEvent;
    // The record shares ownership of eventEnd, so the endDate changes below reach the rule without
    // touching the record again.
    record.startup = eventEnd;
    record.state = GameEventProgressState::Active;

    // The result is the earlier of two ends. This half relies on the default duration being at
    // least three hours; a shorter default would make the bonus end first.
    eventEnd->endDate = kNow + Duration::Hours(3);
    EXPECT_EQ(startup.GetEndTime(), kNow + Duration::Hours(3));  // the event ends first
    eventEnd->endDate = kNow + startup.duration + Duration::Hours(3);
    EXPECT_EQ(startup.GetEndTime(), kNow + startup.duration);  // the bonus ends first
}

}  // namespace
}  // namespace tamrows::configs
