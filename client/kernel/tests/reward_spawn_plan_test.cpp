/*
 * Checks which icons, delays, positions, sounds and reservations a handed-out reward turns into.
 * The spawner only appends decisions to a plan, so the tests read the result as data without
 * drawing anything. Dropped stacks are sorted by category and split into several icons, while
 * appearing ones stay whole and are spread side by side. Category lookup, screen centre and the
 * frame of the last drop are static state, which the fixture sets before each test; calls within
 * one frame therefore influence each other's sounds.
 */
#include "client/kernel/reward_spawn_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/node_families.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// An expedition item that is not empty (its icon names an asset).
configs::ExpeditionItem ShownItem() {
    configs::ExpeditionItem item;
    item.icon = std::make_shared<Icon>(korv::Guid::NewGuid());
    return item;
}

// A node producing an expedition item.
class Producer : public configs::ExpeditionNode, public configs::IExpeditionItemProducer {
public:
    configs::ExpeditionItem item;
    const configs::ExpeditionItem& expeditionItem() const override { return item; }
};

// A wrapper producing an item, wrapping the given nodes, with a fixed progress.
class Wrapper : public configs::ENodeWrapper, public configs::IExpeditionItemProducer {
public:
    configs::ExpeditionItem item;
    std::vector<std::shared_ptr<configs::ExpeditionNode>> wrapped;
    std::int32_t progress = 0;
    const configs::ExpeditionItem& expeditionItem() const override { return item; }
    std::vector<std::shared_ptr<configs::ExpeditionNode>> wrappedNodes() const override { return wrapped; }
    // Declaring this override hides other overloads of the name in the base class, so the using
    // line below makes them visible again.
    std::int32_t GetProgress() const override { return progress; }
    using configs::ENodeWrapper::GetProgress;
};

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
        // Stacks compare equal by kind and not by amount, so Money(25) matches Money(0) here.
        // Other kinds, Cash included, get the token parameters.
        RewardSpawner::GetCategory() = [this](const ItemStack& stack) -> const ItemCategoryParameters& {
            return stack == ItemStack::Money(0) ? money : tokens;
        };
        // A frame number left by an earlier test could equal the current one, and the first drop
        // would then lose its custom sound.
        RewardSpawner::lastRewardSpawnFrame = -1;
        RewardSpawner::ScreenCentre() = [] { return engine::math::Vector2{600, 300}; };
    }
    void TearDown() override {
        // The lookup set in SetUp captures the fixture and returns references to its members, so
        // it must be replaced before they are destroyed.
        RewardSpawner::GetCategory() = [](const ItemStack&) -> const ItemCategoryParameters& { return ItemCategoryParameters::Empty; };
        RewardSpawner::ScreenCentre() = [] { return engine::math::Vector2{}; };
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
    // One icon, plus one for each threshold that the amount exceeds: 10 does not exceed 10 and
    // stays whole, 25 makes two icons and 101 makes three. What does not divide evenly goes to the
    // later icons, as in 33, 34, 34.
    for (const Case& c : std::vector<Case>{{10, {10}}, {11, {5, 6}}, {25, {12, 13}}, {100, {50, 50}}, {101, {33, 34, 34}}}) {
        RewardSpawnPlan plan;
        RewardSpawner::SpawnRewards({ItemStack::Money(c.amount)}, {1, 2}, nullptr, RewardSpawnAnimation::Drop, plan);
        EXPECT_EQ(Amounts(plan), c.icons) << c.amount;
    }
}

TEST_F(RewardSpawnerTest, DelaysRunOnAcrossStacksInCategoryOrder) {
    RewardSpawnPlan plan;
    // Tokens have order 1 and drop at 0 although they are given second. Money follows after its
    // own cooldownGroup of 0.5, not the tokens' 0.25, and its second icon comes cooldownItem later
    // at 0.6. The returned value is the delay of the last icon.
    const float last = RewardSpawner::SpawnRewards({ItemStack::Money(25), ItemStack::WebTokens(3)}, {1, 2}, nullptr,
                                                   RewardSpawnAnimation::Drop, plan);
    ASSERT_EQ(plan.icons.size(), 3u);
    EXPECT_EQ(plan.icons[0].stack, ItemStack::WebTokens(0)) << "the lower category order drops first";
    EXPECT_EQ(Delays(plan), (std::vector<float>{0, 0.5f, 0.6f})) << "the next stack's first icon waits cooldownGroup";
    EXPECT_FLOAT_EQ(last, 0.6f);
    EXPECT_EQ(plan.icons[1].fake, plan.icons[0].fake) << "one reservation for all stacks";
    // The shared reservation holds the full 25, not the 12 that this icon carries.
    EXPECT_EQ(plan.icons[1].fake->GetAmount(ItemStack::Money(0)), 25);
}

TEST_F(RewardSpawnerTest, ASecondDropInOneFramePlaysTheGenericSound) {
    RewardSpawnPlan plan;
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Drop, plan);
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Drop, plan);
    // The new frame makes the custom sound available again; the two drops before it fell into the
    // same frame.
    Frame();
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Drop, plan);
    // An appearing reward adds no entry to the sounds, not even an empty one, so four calls leave
    // three entries.
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Appear, plan);
    EXPECT_EQ(plan.sounds, (std::vector<std::optional<std::string>>{"coins", std::nullopt, "coins"}));
}

TEST_F(RewardSpawnerTest, TheCentreSpreadPlacesStacksSideBySide) {
    RewardSpawnPlan plan;
    // This overload takes no animation and lets the icons appear, so the 25 money is not split by
    // the thresholds.
    RewardSpawner::SpawnRewards({ItemStack::Money(25), ItemStack::WebTokens(1), ItemStack::Cash(2)}, {600, 300}, nullptr, plan);
    ASSERT_EQ(plan.icons.size(), 3u) << "appearing icons carry whole stacks";
    // The spacing is 100, which puts three stacks at 500, 600 and 700, with the middle one on the
    // given position.
    const float w = 600.0f / 6;
    EXPECT_FLOAT_EQ(plan.icons[0].screenPos.x, 600 - w);
    EXPECT_FLOAT_EQ(plan.icons[1].screenPos.x, 600);
    EXPECT_FLOAT_EQ(plan.icons[2].screenPos.x, 600 + w);
    EXPECT_FLOAT_EQ(plan.icons[2].screenPos.y, 300);
    EXPECT_EQ(plan.icons[0].stack, ItemStack::Money(0)) << "given order, not sorted";
    EXPECT_EQ(plan.icons[0].animation, RewardSpawnAnimation::Appear);
    EXPECT_TRUE(plan.sounds.empty());
}

TEST_F(RewardSpawnerTest, ASourceWithoutAnObjectSpreadsAroundTheScreenCentre) {
    const std::vector<ItemStack> stacks{ItemStack::Money(25), ItemStack::WebTokens(1)};
    RewardSpawnPlan spread;
    // Without a position the requested Drop is not followed: the icons appear around the centre,
    // all is shown at once and the returned delay is 0.
    EXPECT_EQ(RewardSpawner::SpawnRewards(stacks, std::nullopt, RewardSpawnAnimation::Drop, spread), 0);
    ASSERT_EQ(spread.icons.size(), 2u);
    EXPECT_EQ(spread.icons[0].animation, RewardSpawnAnimation::Appear);
    // Two stacks lie half a spacing to each side of the centre, at 550 and 650.
    EXPECT_FLOAT_EQ(spread.icons[0].screenPos.x, 600 - 100.0f / 2);
    EXPECT_FLOAT_EQ(spread.icons[1].screenPos.y, 300);

    RewardSpawnPlan dropped;
    Inventory::RewardsResponse response;
    response.rewards = stacks;
    EXPECT_FLOAT_EQ(RewardSpawner::SpawnRewards(response, {5, 6}, RewardSpawnAnimation::Drop, dropped), 0.6f);
    RewardSpawnPlan fromObject;
    EXPECT_FLOAT_EQ(RewardSpawner::SpawnRewards(stacks, engine::math::Vector2{5, 6}, RewardSpawnAnimation::Drop, fromObject), 0.6f);
    EXPECT_EQ(Amounts(dropped), Amounts(fromObject));
    // The tokens come first by category order, then the 25 money as 12 and 13, both for a response
    // and for a source with a position.
    EXPECT_EQ(Amounts(dropped), (std::vector<std::int32_t>{1, 12, 13}));
    EXPECT_FLOAT_EQ(fromObject.icons[2].screenPos.x, 5);
}

TEST_F(RewardSpawnerTest, SingleStacksHoldReservationsOfTheirOwn) {
    RewardSpawnPlan plan;
    RewardSpawner::SpawnReward(ItemStack::Money(5), {1, 1}, RewardSpawnAnimation::Drop, plan);
    // This overload is given no position and takes the screen centre instead.
    RewardSpawner::SpawnReward(ItemStack::WebTokens(2), RewardSpawnAnimation::Instant, plan);
    ASSERT_EQ(plan.icons.size(), 2u);
    EXPECT_NE(plan.icons[0].fake, plan.icons[1].fake);
    // The money icon's reservation knows nothing of the tokens, so one icon can land or be
    // disposed without releasing the other's amount.
    EXPECT_EQ(plan.icons[0].fake->GetAmount(ItemStack::WebTokens(0)), 0);
    EXPECT_EQ(plan.icons[1].fake->GetAmount(ItemStack::WebTokens(0)), 2);
    EXPECT_FLOAT_EQ(plan.icons[1].screenPos.x, 600) << "from the screen centre";
    EXPECT_EQ(plan.icons[0].delay, 0) << "each call starts a sequence of its own";
}

TEST_F(RewardSpawnerTest, GenericIconsFollowTheDelayAFifthSecondApartWithOneSoundAFrame) {
    const auto sprite = std::make_shared<AssetReference<Sprite>>(korv::Guid::NewGuid());
    const auto fake = std::make_shared<ResourceFake>(ItemStack::Money(3));
    RewardSpawnPlan plan;
    // The icons start at 1.0, 1.2 and 1.4. The returned 1.6 is one step past the last icon, unlike
    // SpawnRewards, which returns the last icon's own delay.
    const float end = RewardSpawner::SpawnGenericRewardIcons({4, 4}, sprite, 3, RewardSpawnAnimation::Drop, 1.0f, fake, plan);
    EXPECT_FLOAT_EQ(end, 1.6f);
    ASSERT_EQ(plan.icons.size(), 3u);
    EXPECT_FLOAT_EQ(plan.icons[2].delay, 1.4f);
    EXPECT_EQ(plan.icons[1].stack, ItemStack::None);
    EXPECT_EQ(plan.icons[1].sprite, sprite);
    EXPECT_EQ(plan.icons[1].fake, fake);
    // Compared by address: a generic icon belongs to no stack, so it points to the shared empty
    // category.
    EXPECT_EQ(plan.icons[1].category, &ItemCategoryParameters::Empty);
    // No frame passes between these calls, so this one adds no sound entry, and the money drop
    // after it gets the generic sound instead of its coins.
    RewardSpawner::SpawnGenericRewardIcons({4, 4}, sprite, 1, RewardSpawnAnimation::Drop, 0, nullptr, plan);
    RewardSpawner::SpawnRewards({ItemStack::Money(5)}, {0, 0}, nullptr, RewardSpawnAnimation::Drop, plan);
    EXPECT_EQ(plan.sounds, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}))
        << "one generic clip for the frame's first decision, none for the second, no custom sound after";
    // Disposed by hand, because a reservation destroyed while still live logs an error message
    // about a leak.
    fake->Dispose();
}

TEST_F(RewardSpawnerTest, ExpeditionNodesHandOutTheirItemAndThoseOfTheirWrappers) {
    auto node = std::make_shared<Producer>();
    node->item = ShownItem();
    auto plainNode = std::make_shared<configs::ExpeditionNode>();
    const auto wrapper = [&](std::int32_t fileId, bool shown, std::int32_t progress) {
        auto made = std::make_shared<Wrapper>();
        made->fileId = static_cast<korv::FileId>(fileId);
        if (shown) made->item = ShownItem();
        made->wrapped = {node, plainNode};
        made->progress = progress;
        return made;
    };
    // Each wrapper isolates one condition: `empty` has enough progress but no item, `behind` has
    // an item but only progress 1, `ahead` meets both for a count of 2, and `other` has both but
    // does not wrap the node.
    auto empty = wrapper(3, false, 9);
    auto behind = wrapper(4, true, 1);
    auto ahead = wrapper(5, true, 2);
    auto other = wrapper(6, true, 9);
    other->wrapped = {};
    node->fileId = static_cast<korv::FileId>(1);
    plainNode->fileId = static_cast<korv::FileId>(2);
    auto expedition = std::make_shared<configs::ExpeditionData>();
    expedition->itemId = static_cast<korv::ItemId>(40);
    expedition->elements = {node, plainNode, empty, behind, ahead, other};
    // The calls below get only a node and find its wrappers through the expedition, so file ids
    // and elements are complete before Init.
    expedition->Init();

    RewardSpawnPlan plan;
    RewardSpawner::SpawnRewards(*node, {7, 8}, 2, RewardSpawnAnimation::Appear, plan);
    ASSERT_EQ(plan.icons.size(), 2u);
    EXPECT_EQ(plan.icons[0].stack, ItemStack::ExpeditionItem(*node, 2));
    EXPECT_EQ(plan.icons[0].animation, RewardSpawnAnimation::Drop) << "the node's own item always drops";
    EXPECT_EQ(plan.icons[1].stack, ItemStack::ExpeditionItem(*ahead, 2)) << "only a wrapper whose progress reached the count";
    EXPECT_EQ(plan.icons[1].animation, RewardSpawnAnimation::Appear);
    EXPECT_NE(plan.icons[0].fake, plan.icons[1].fake);
    RewardSpawnPlan none;
    // A count of 0 hands out nothing, even though the progress of every wrapper is at least 0.
    RewardSpawner::SpawnRewards(*node, {7, 8}, 0, RewardSpawnAnimation::Drop, none);
    EXPECT_TRUE(none.icons.empty());

    EXPECT_EQ(RewardSpawner::GetExpeditionItemOrGroup(*node), &node->item);
    // The plain node has no item, so its wrappers are tried in element order: `empty` is passed
    // over, and `behind` is taken without regard to its progress.
    EXPECT_EQ(RewardSpawner::GetExpeditionItemOrGroup(*plainNode), &behind->item) << "the first wrapper with an item";
    // It has no shown item of its own and no wrapper around it, so the search ends with null.
    EXPECT_EQ(RewardSpawner::GetExpeditionItemOrGroup(*empty), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
