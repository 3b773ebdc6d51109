#include "client/kernel/reward_spawn_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// Money drops with thresholds 10 and 100 and a coin sound; web tokens sort first and drop one icon.
class RewardSpawnerTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        money.order = 2;
        money.iconAmountByResourceAmount = {10, 100};
        money.cooldownGroup = 0.5f;
        money.cooldownItem = 0.1f;
        money.customDropSound = "coins";
        tokens.order = 1;
        tokens.cooldownGroup = 0.25f;
        RewardSpawner::GetCategory() = [this](const ItemStack& stack) -> const ItemCategoryParameters& {
            return stack == ItemStack::Money(0) ? money : tokens;
        };
        RewardSpawner::lastRewardSpawnFrame = -1;
    }
    void TearDown() override {
        RewardSpawner::GetCategory() = [](const ItemStack&) -> const ItemCategoryParameters& { return ItemCategoryParameters::Empty; };
        KernelTest::TearDown();
    }
    static std::vector<std::int32_t> Amounts(const RewardSpawnPlan& plan) {
        std::vector<std::int32_t> amounts;
        for (const auto& icon : plan.icons) amounts.push_back(icon.stack.amount);
        return amounts;
    }
    static std::vector<float> Delays(const RewardSpawnPlan& plan) {
        std::vector<float> delays;
        for (const auto& icon : plan.icons) delays.push_back(icon.delay);
        return delays;
    }

    ItemCategoryParameters money, tokens;
};

TEST_F(RewardSpawnerTest, DropIconsSplitTheAmountByThresholds) {
    struct Case {
        std::int32_t amount;
        std::vector<std::int32_t> icons;
    };
    for (const Case& c : std::vector<Case>{{10, {10}}, {11, {5, 6}}, {25, {12, 13}}, {100, {50, 50}}, {101, {33, 34, 34}}}) {
        RewardSpawnPlan plan;
        RewardSpawner::SpawnRewards({ItemStack::Money(c.amount)}, {1, 2}, nullptr, RewardSpawnAnimation::Drop, plan);
        EXPECT_EQ(Amounts(plan), c.icons) << c.amount;
    }
}

TEST_F(RewardSpawnerTest, DelaysRunOnAcrossStacksInCategoryOrder) {
    RewardSpawnPlan plan;
    const float last = RewardSpawner::SpawnRewards({ItemStack::Money(25), ItemStack::WebTokens(3)}, {1, 2}, nullptr,
                                                   RewardSpawnAnimation::Drop, plan);
    ASSERT_EQ(plan.icons.size(), 3u);
    EXPECT_EQ(plan.icons[0].stack, ItemStack::WebTokens(0)) << "the lower category order drops first";
    EXPECT_EQ(Delays(plan), (std::vector<float>{0, 0.5f, 0.6f})) << "the next stack's first icon waits cooldownGroup";
    EXPECT_FLOAT_EQ(last, 0.6f);
    EXPECT_EQ(plan.icons[1].fake, plan.icons[0].fake) << "one reservation for all stacks";
    EXPECT_EQ(plan.icons[1].fake->GetAmount(ItemStack::Money(0)), 25);
}

TEST_F(RewardSpawnerTest, ASecondDropInOneFramePlaysTheGenericSound) {
    RewardSpawnPlan plan;
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Drop, plan);
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Drop, plan);
    Frame();
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Drop, plan);
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Appear, plan);
    EXPECT_EQ(plan.sounds, (std::vector<std::optional<std::string>>{"coins", std::nullopt, "coins"}));
}

TEST_F(RewardSpawnerTest, TheCentreSpreadPlacesStacksSideBySide) {
    RewardSpawnPlan plan;
    RewardSpawner::SpawnRewards({ItemStack::Money(25), ItemStack::WebTokens(1), ItemStack::Cash(2)}, {600, 300}, nullptr, plan);
    ASSERT_EQ(plan.icons.size(), 3u) << "appearing icons carry whole stacks";
    const float w = 600.0f / 6;
    EXPECT_FLOAT_EQ(plan.icons[0].screenPos.x, 600 - w);
    EXPECT_FLOAT_EQ(plan.icons[1].screenPos.x, 600);
    EXPECT_FLOAT_EQ(plan.icons[2].screenPos.x, 600 + w);
    EXPECT_FLOAT_EQ(plan.icons[2].screenPos.y, 300);
    EXPECT_EQ(plan.icons[0].stack, ItemStack::Money(0)) << "given order, not sorted";
    EXPECT_EQ(plan.icons[0].animation, RewardSpawnAnimation::Appear);
    EXPECT_TRUE(plan.sounds.empty());
}

}  // namespace
}  // namespace tamrows::client::testing
