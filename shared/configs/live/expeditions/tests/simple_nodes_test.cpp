#include "shared/configs/live/expeditions/simple_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"

namespace tamrows::configs {
namespace {

using testing::FailureOf;
using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;

class SimpleNodesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so neither test sees state the other left.
    testing::NodeKindsWorld world;
};

TEST_F(SimpleNodesTest, ConditionsReadTheirModules) {
    auto fame = MakeNode<ENodeFameLevel>(1);
    fame->level = 3;
    auto power = MakeNode<ENodeGetPower>(2);
    power->power = 4;
    auto decor = MakeItem<PlayerDecorData>(40, "bench");
    auto benches = MakeNode<ENodeHaveDecor>(3);
    benches->decor = decor;
    benches->count = 2;
    auto expedition = MakeExpedition(70, {fame, power, benches});
    world.expeditions().Start(*expedition);

    struct Case {
        const char* name;
        std::int32_t fameLevel, labor, placed;
        bool fameMet, powerMet, decorMet;
    };
    // The middle row stops one short of each goal: fame 1 where 2 suffices, labor 3 of 4, and 1
    // bench of 2. The last row only just reaches them, so a comparison that is off by one fails
    // here.
    for (const Case c : {Case{"fresh", 0, 0, 0, false, false, false}, Case{"fame 1", 1, 3, 1, false, false, false},
                         Case{"fame 2 (counted from 0)", 2, 4, 2, true, true, true}}) {
        world.Module<testing::RelationsFactsStandIn>().fame = c.fameLevel;
        world.Module<testing::CraftRecipesStandIn>().labor = c.labor;
        auto& map = world.Module<testing::PlayerMapStandIn>();
        // Ids restart at 10 in each row, so benches kept from the row before would blur the count.
        map.objects.clear();
        for (std::int32_t i = 0; i < c.placed; ++i) map.Place(10 + i, decor->itemId);
        EXPECT_EQ(fame->GetProgress(nullptr) >= fame->total(), c.fameMet) << c.name;
        EXPECT_EQ(power->GetProgress(nullptr) >= power->total(), c.powerMet) << c.name;
        EXPECT_EQ(benches->GetProgress(nullptr) >= benches->total(), c.decorMet) << c.name;
    }
    EXPECT_EQ(fame->GetProgress(nullptr), 3);
    // Relies on the last row's state, still set after the loop. The node has no record yet; having
    // no parents it is unlocked, so one request both activates and completes it.
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*fame));
}

TEST_F(SimpleNodesTest, FixedRules) {
    auto milestone = MakeNode<ENodeCharacterMilestone>(1);
    milestone->level = MilestoneLevel::Buddy;
    auto finish = MakeNode<ENodeFinishExpedition>(2);
    auto cheat = MakeNode<ENodeCheat>(3);
    cheat->type = ENodeCheat::Type::CheatItems;
    cheat->cheatItems = ItemStack::Money(15);
    auto expedition = MakeExpedition(70, {milestone, finish, cheat});
    world.expeditions().Start(*expedition);

    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*milestone); }), "Obsolete");
    EXPECT_FALSE(milestone->completed());
    EXPECT_EQ(milestone->defaultDisplayName(), "Buddy");
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*finish));
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*cheat));
    EXPECT_EQ(world.inventory.money(), 15);
    // Stops the test here when nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(world.changes().empty());
    EXPECT_EQ(world.changes().back().source, "ExpeditionMisc");
    EXPECT_EQ(cheat->defaultDisplayName(), "Особое: CheatItems");
}

}  // namespace
}  // namespace tamrows::configs
