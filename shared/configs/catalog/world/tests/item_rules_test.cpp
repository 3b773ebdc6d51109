// The item rules that read the new-player experience and the expedition nodes, and the items
// cache's tables per experience.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/configs/live/expeditions/timer_nodes.h"

namespace tamrows::configs::testing {
namespace {

// The item must be flagged for the order board, or the order board lookups in these tests would
// have nothing to find.
std::shared_ptr<ItemData> OrderItem(std::int32_t id, std::int32_t level) {
    auto item = LevelItem(id, level);
    item->appearsInOrderboard = true;
    return item;
}

TEST(ItemRulesTest, SafeForGeneratingInOrderFollowsTheGateAndTheSafeLevel) {
    WorldRules world;
    auto gate = MakeComponent<ENodeTimer>(1, "gate");
    auto expedition = MakeItem<ExpeditionData>(6, "trip");
    expedition->elements = {gate};
    auto stepGate = MakeComponent<ENodeTimer>(2, "step gate");
    auto stepExpedition = MakeItem<ExpeditionData>(7, "step trip");
    stepExpedition->elements = {stepGate};
    auto npe = MakeItem<NewPlayerExperienceConfig>(10, "npe");
    // Sized so that the Trader step is the last entry, which back() then fills. The steps before
    // it stay without a node.
    npe->progressionNodes.resize(static_cast<std::size_t>(NewPlayerExperienceProgression::Trader) + 1);
    npe->progressionNodes.back() = stepGate;
    auto item = OrderItem(100, 1);
    item->orderPrerequisite = gate;
    item->orderSafeLevel = 5;
    auto free = OrderItem(101, 1);
    world.Load({expedition, stepExpedition, npe, item, free});
    // Both expeditions must be running, since the test opens and completes the gates through their
    // progress in the running map.
    world.expeditions().Start(*expedition);
    world.expeditions().Start(*stepExpedition);

    struct Case {
        std::int32_t level;
        bool useSafeLevel, gateCompleted, safe;
    };
    // The safe level of 5 is an alternative to the gate, not a second condition: level 5 passes
    // with an open gate, and level 4 passes with a completed one. With useSafeLevel false the
    // level plays no part.
    const Case cases[] = {
        {5, true, false, true},    // the safe level reached: the open gate does not count
        {6, true, false, true},
        {4, true, false, false},   // below it the gate decides
        {5, false, false, false},  // without the safe level the gate decides
        {4, true, true, true},
        {5, false, true, true},
    };
    for (const Case& row : cases) {
        world.inventory().level = row.level;
        // Written in each row, also with false, so a row does not inherit the gate's state from
        // the one before.
        world.expeditions().running[expedition.get()]->completed.Set(gate->fileId, row.gateCompleted);
        EXPECT_EQ(item->SafeForGeneratingInOrder(row.useSafeLevel), row.safe) << row.level << row.useSafeLevel << row.gateCompleted;
        EXPECT_TRUE(free->SafeForGeneratingInOrder(row.useSafeLevel)) << "no gate";
    }

    // A step gate wins over orderPrerequisite, and without an experience in effect it names no
    // node (the item is free).
    item->npeOrderPrerequisite = NewPlayerExperienceProgression::Trader;
    world.inventory().level = 1;
    EXPECT_TRUE(item->SafeForGeneratingInOrder(false));
    // The last row left the orderPrerequisite gate completed, so the refusal that follows can come
    // from the open step gate alone.
    world.scenes().npe = npe;
    EXPECT_FALSE(item->SafeForGeneratingInOrder(false));
    world.expeditions().running[stepExpedition.get()]->completed.Set(stepGate->fileId, true);
    EXPECT_TRUE(item->SafeForGeneratingInOrder(false));
}

TEST(ItemRulesTest, AnExperienceGivesItsItemLevels) {
    WorldRules world;
    auto early = OrderItem(100, 4);
    early->maxLevel = 6;
    auto npe = MakeItem<NewPlayerExperienceConfig>(10, "npe");
    // Lowers the item's level from 4 to 2 inside this experience. The maximum level of 6 is not
    // overridden, so level 7 is refused even with the experience.
    npe->itemLevelOverrides = {{early, 2}};
    world.Load({early, npe});
    struct Case {
        std::int32_t level;
        bool withNpe, available;
    };
    for (const Case& row : {Case{3, false, false}, Case{4, false, true}, Case{2, true, true}, Case{1, true, false},
                            Case{7, true, false}}) {
        // Each row asks twice, first with level and experience passed in, then with both read from
        // the player's state. The answers must agree.
        EXPECT_EQ(early->AvailableAtLevel(row.level, row.withNpe ? npe.get() : nullptr), row.available) << row.level;
        world.inventory().level = row.level;
        world.scenes().npe = row.withNpe ? npe : nullptr;
        EXPECT_EQ(early->AvailableAtCurrentLevel(), row.available) << row.level;
    }
}

TEST(ItemRulesTest, CurrentAnswersTheCacheOfTheExperienceInEffect) {
    auto item = OrderItem(100, 4);
    auto npe = MakeItem<NewPlayerExperienceConfig>(10, "npe");
    // At level 1 the item appears in this experience's table and not in the default one, where it
    // needs level 4. That difference shows which table a cache was built with.
    npe->itemLevelOverrides = {{item, 1}};
    auto other = MakeItem<NewPlayerExperienceConfig>(11, "other");
    WorldRules world;
    world.Load({item, npe, other});

    // Built while no profile is current: a default cache and one per experience.
    auto* profile = korv::Profile::current();
    korv::Profile::SetCurrent(nullptr);
    ItemsMap map;
    map.Init();
    // The profile goes back before the first ASSERT, which could otherwise leave the test with no
    // current profile.
    korv::Profile::SetCurrent(profile);
    ASSERT_EQ(map.npeCache.size(), 2u);
    EXPECT_TRUE(map.defaultCache->OrderboardItemsAtLevel(1).first->empty());
    EXPECT_EQ(map.npeCache.at(npe.get())->OrderboardItemsAtLevel(1).first->size(), 1u);

    world.scenes().npe = npe;
    // Compares addresses: Current must hand out the stored cache itself, and it follows a change
    // of the experience without another Init.
    EXPECT_EQ(&map.Current(), map.npeCache.at(npe.get()).get());
    world.scenes().npe = nullptr;
    EXPECT_EQ(&map.Current(), map.defaultCache.get());

    // Built with a profile current: one cache, for that profile's experience.
    world.scenes().npe = npe;
    // The experience is set before Init because this cache is built for the one in effect at that
    // moment.
    ItemsMap client;
    client.Init();
    EXPECT_TRUE(client.npeCache.empty());
    EXPECT_EQ(client.Current().npe().get(), npe.get());
    EXPECT_EQ(client.Current().OrderboardItemsAtLevel(1).first->size(), 1u);
}

}  // namespace
}  // namespace tamrows::configs::testing
