/*
 * Checks how requirements are made, combined, sorted and shown. The factories look at the state of
 * the current server, such as the player's level and the store, so each test sets up the world
 * before it makes a requirement. Closed stands for a block that does not lift, and this gives it
 * its special place in combinations and in sorting.
 */
#include "shared/profile/requirement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shared/localization/locale.h"
#include "shared/profile/tests/support/session_world.h"

namespace tamrows::testing {
namespace {

class RequirementTest : public ::testing::Test {
protected:
    SessionWorld world;
};

TEST_F(RequirementTest, CombinationKeepsTheFirstBlockerUnlessTheSecondBlocksForever) {
    world.Server(Status(), 4);
    const Requirement level = Requirement::Level(5);
    // The checks below need an unmet requirement; a met one would say nothing about which blocker
    // is kept.
    ASSERT_FALSE(level.met());
    EXPECT_EQ(Requirement::Closed() & level, Requirement::Closed());
    EXPECT_EQ(level & Requirement::Closed(), Requirement::Closed());
    const Requirement later = Requirement::Time(korv::Timestamp(5000));
    EXPECT_EQ(level & later, level);
    EXPECT_EQ(Requirement::None() | level, Requirement::None());
    // When neither side is met, "or" gives the second one, whereas "and" above keeps the first.
    EXPECT_EQ(level | later, later);
    EXPECT_TRUE(Requirement().met());
    EXPECT_EQ(Requirement(), Requirement::None());
}

TEST_F(RequirementTest, LevelBoundsFollowThePlayersLevel) {
    struct Case {
        std::int32_t playerLevel;
        Requirement (*make)(std::int32_t);
        std::int32_t bound;
        bool met;
    };
    // Level is met from its bound upwards, so 0 and -3 hold at level 1. MaxLevel includes its
    // bound: 10 passes for 10 and 11 does not. A MaxLevel of 0 means no cap, so level 99 passes.
    const Case cases[] = {
        {4, Requirement::Level, 5, false}, {5, Requirement::Level, 5, true},      {1, Requirement::Level, 0, true},
        {1, Requirement::Level, -3, true}, {10, Requirement::MaxLevel, 10, true}, {11, Requirement::MaxLevel, 10, false},
        {99, Requirement::MaxLevel, 0, true},
    };
    for (const Case& c : cases) {
        world.Server(Status(), c.playerLevel);
        EXPECT_EQ(c.make(c.bound).met(), c.met) << c.playerLevel << " " << c.bound;
    }
    world.Server(Status(), 11);
    // A player past the cap gets Closed rather than a level requirement that could still be met.
    EXPECT_EQ(Requirement::MaxLevel(10), Requirement::Closed());
}

TEST_F(RequirementTest, RequirementsSortByRankThenValue) {
    world.Server(Status(), 1);
    std::vector<Requirement> list = {Requirement::Closed(), Requirement::Level(7), Requirement::Time(korv::Timestamp(5000)),
                                     Requirement::None(), Requirement::Level(3)};
    std::sort(list.begin(), list.end());
    EXPECT_TRUE(list[0].met());
    // Types are compared by address, so each is one shared object. The expected order is met,
    // time, level, closed, with the two levels ordered by value, 3 before 7.
    EXPECT_EQ(&list[1].type(), &RequirementType::Timestamp);
    EXPECT_EQ(list[2].value, 3);
    EXPECT_EQ(list[3].value, 7);
    EXPECT_EQ(&list[4].type(), &RequirementType::TimeOut);
    EXPECT_EQ(Requirement::Level(3).CompareTo(Requirement::Level(7)), -1);
    // A level requirement has no moment at which it opens, so its time is Never.
    EXPECT_EQ(Requirement::Level(7).timestamp(), korv::Timestamp::Never);
}

TEST_F(RequirementTest, LimitsAndStores) {
    auto english = std::make_shared<korv::localization::Locale>("English");
    english->locale = {{"UI.Limit", "Limit reached"}};
    korv::localization::Locale::SetLocale(english);
    Status status;
    status.pstore = PlatformStore::Amazon;
    world.Server(status, 1);
    // The first argument is the count and the second the limit: 3 of 3 blocks, 2 of 3 passes, and
    // a limit of 0 does not block at all.
    EXPECT_EQ(Requirement::MaybeLimit(3, 3), Requirement::Limit());
    EXPECT_TRUE(Requirement::MaybeLimit(2, 3).met());
    EXPECT_TRUE(Requirement::MaybeLimit(10, 0).met());
    // The stores are bit flags and -1 has all bits set, so it admits the Amazon store chosen
    // above. The mask of the two other stores does not.
    EXPECT_TRUE(Requirement::Platform(static_cast<PlatformStore>(-1)).met());
    const auto mobile = static_cast<PlatformStore>(static_cast<std::int32_t>(PlatformStore::GooglePlay) |
                                                   static_cast<std::int32_t>(PlatformStore::AppStore));
    EXPECT_FALSE(Requirement::Platform(mobile).met());
    EXPECT_EQ(Requirement::Limit().ToString(), "Limit reached");
}

}  // namespace
}  // namespace tamrows::testing
