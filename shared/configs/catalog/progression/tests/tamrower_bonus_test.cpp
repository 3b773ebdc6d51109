#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

constexpr Timestamp kNow{50'000'000};

class TamrowerBonusTest : public ::testing::Test {
protected:
    TamrowerBonusTest() {
        // Step prices add up rather than being absolute thresholds: the first step is reached at
        // 100 points and the second at 100 + 200 = 300.
        programme.steps = {{100, {ItemStack::Cash(1)}}, {200, {ItemStack::Cash(2)}}};
        programme.pointsPerDollar = 600;
    }

    // Declared first, so it is built before the configs and the programme and destroyed after
    // them. A current profile therefore exists throughout their lives.
    testing::ProgressionProfile world{kNow};
    testing::LoadedConfigs configs{{}};
    TamrowerBonusData programme;
};

TEST_F(TamrowerBonusTest, CurrentStepWalksTheStepsWithTheRemainingPoints) {
    struct Case {
        std::int32_t points;
        std::int32_t step;
        std::int32_t stepTotal;
        std::int32_t stepPoints;
    };
    // The step is the index of the last one reached, or -1 before the first. With 150 points, step
    // 0 uses 100 and 50 of the next 200 remain. Once all steps are reached, the answer is the step
    // count, 2, and both outputs hold the full points, so 450 gives 450 of 450.
    const Case cases[] = {
        {0, -1, 100, 0}, {50, -1, 100, 50}, {100, 0, 200, 0}, {150, 0, 200, 50}, {299, 0, 200, 199}, {300, 2, 300, 300},
        {450, 2, 450, 450},
    };
    for (const Case& c : cases) {
        world.tamrower.pointsValue = c.points;
        // No case expects -7, so an output the call leaves unwritten fails the test.
        std::int32_t total = -7;
        std::int32_t current = -7;
        EXPECT_EQ(programme.GetCurrentStep(total, current), c.step) << c.points;
        EXPECT_EQ(total, c.stepTotal) << c.points;
        EXPECT_EQ(current, c.stepPoints) << c.points;
    }
    EXPECT_EQ(programme.MaxPoints(), 300);
}

TEST_F(TamrowerBonusTest, RewardsToCollectAreTheLowestReachedStepsNotCollected) {
    struct Case {
        std::int32_t points;
        std::vector<std::int32_t> collected;
        bool can;
        std::int32_t nearest;
    };
    // At 150 points with step 0 collected, step 1 still needs 300, so nothing is due. In the last
    // case step 1 was collected out of order, and step 0 is still offered.
    const Case cases[] = {
        {50, {}, false, -1},     {150, {}, true, 0},     {150, {0}, false, -1},
        {300, {}, true, 0},      {300, {0}, true, 1},    {300, {0, 1}, false, -1},
        {300, {1}, true, 0},
    };
    for (const Case& c : cases) {
        world.tamrower.pointsValue = c.points;
        // A fresh array with one bit per step drops the marks of the case before.
        world.tamrower.collected = BitArray(2);
        for (const std::int32_t step : c.collected) world.tamrower.collected.Set(step, true);
        std::int32_t nearest = -7;
        EXPECT_EQ(programme.CanCollectRewards(nearest), c.can) << c.points;
        EXPECT_EQ(nearest, c.nearest) << c.points;
    }
}

TEST_F(TamrowerBonusTest, PurchasesEarnPointsPerStartedDollar) {
    // Cents round up to whole dollars: 499 gives 5 dollars and 3000 points, 500 also gives 5, and
    // 501 starts a sixth for 3600.
    const struct {
        std::int32_t cents;
        std::int32_t dollars;
    } cases[] = {{0, 0}, {1, 1}, {100, 1}, {499, 5}, {500, 5}, {501, 6}};
    for (const auto& c : cases) EXPECT_EQ(programme.CalculatePurchasedPoints(c.cents), c.dollars * 600) << c.cents;
}

TEST_F(TamrowerBonusTest, CompensationTakesThePaymentTierAndTheFameLevelPoints) {
    auto relations = testing::MakeItem<RelationsData>(5, "relations");
    relations->fameLevels.resize(4);
    // The cash among the rewards must not count. Levels 0 to 2 give 10 + 20 + 40 + 1 = 71, and the
    // 80 of level 3 would show up if a level too many were added.
    relations->fameLevels[0].reachRewards = {ItemStack::TamrowerPoints(10), ItemStack::Cash(99)};
    relations->fameLevels[1].reachRewards = {ItemStack::TamrowerPoints(20)};
    relations->fameLevels[2].reachRewards = {ItemStack::TamrowerPoints(40), ItemStack::TamrowerPoints(1)};
    relations->fameLevels[3].reachRewards = {ItemStack::TamrowerPoints(80)};
    // The fixture starts without configs, so the fame levels have to be loaded before the points
    // are computed.
    configs.Reload({relations});
    // The last two tiers overlap from 1000 to 5000, which shows that order decides: 1500 cents
    // earns 500, not 900.
    programme.paymentCompensation = {{{1, 999}, 100}, {{1000, 5000}, 500}, {{1000, 9000}, 900}};
    struct Case {
        const char* what;
        std::vector<std::int32_t> payments;
        std::int32_t fameLevel;
        std::int32_t points;
    };
    // Fame level 0 earns nothing although its entry holds 10 points, yet that entry counts from
    // level 1 on: 500 + 10 + 20 = 530. Payments are summed before the tier is chosen, so 499 and
    // 1001 count as 1500.
    const Case cases[] = {
        {"nothing paid, fame level 0", {}, 0, 0},
        {"nothing paid: only the fame levels 0 to 2", {}, 2, 71},
        {"paid 1500: the first matching tier", {499, 1001}, 0, 500},
        {"paid 1500 at fame level 1", {1500}, 1, 530},
        {"paid beyond every tier", {20000}, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one profile, so earlier payments would otherwise add to this case's sum.
        world.payments().history.clear();
        for (const std::int32_t cents : c.payments) world.payments().history.push_back({"pack", kNow, cents});
        world.relations.fame = c.fameLevel;
        EXPECT_EQ(programme.GetCompensationPoints(), c.points) << c.what;
    }
}

TEST_F(TamrowerBonusTest, GiftTimeChaptersAndRequirement) {
    programme.giftDuration = Duration::Hours(8);
    // A gift taken one hour ago with a duration of eight hours leaves seven to wait.
    world.tamrower.lastGift = kNow - Duration::Hours(1);
    EXPECT_EQ(programme.NextGiftTime(), kNow + Duration::Hours(7));

    programme.mapChapterRewards = {{{ItemStack::Cash(3)}}};
    EXPECT_EQ(programme.GetMapChapterBonus(0).size(), 1u);
    // Chapter indexes start at 0. A negative one or one past the end gives an empty list, not an
    // error.
    for (const std::int32_t outside : {-1, 1, 5}) EXPECT_TRUE(programme.GetMapChapterBonus(outside).empty()) << outside;

    // Without a running onboarding there is no node, so only the level counts.
    EXPECT_EQ(programme.visiblePrerequisite(), nullptr);
    // Level 9 is one short of the required level and 10 just meets it, so the limit is inclusive.
    world.inventory().level = 9;
    EXPECT_EQ(programme.requirement(), Requirement::Level(10));
    world.inventory().level = 10;
    EXPECT_TRUE(programme.requirement().met());
}

}  // namespace
}  // namespace tamrows::configs
