/*
 * Checks nodes that depend on the objects of a scene: clearing listed obstacles or obstacles of
 * one type, finding objects and opening chests. Clearing is simulated by writing to the scene
 * record, either the cleared flag or the energy spent so far, after which the node is asked for
 * its counts. Finding works the other way round: a request names an object and the node keeps a
 * bit for it in its own record. The bit helpers are also checked on their own.
 */
#include "shared/configs/live/expeditions/obstacle_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/node_bit_set.h"
#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

using testing::FailureOf;
using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;

// One scene of eight objects with a record in the scenes double; a rock type costing 30 energy
// with stage thresholds at 10 and 20.
class ObstacleNodesTest : public ::testing::Test {
protected:
    // Thresholds at 10 and 20 split the 30 energy into three stages. The entities start out null,
    // so a test that needs rocks places them itself.
    ObstacleNodesTest() {
        scene->entities.resize(8);
        rock->energyCost = 30;
        rock->clearStages = {{10, "cracked"}, {20, "broken"}};
        world.scenes.progress[scene->itemId].config = scene;
    }

    SceneProgress& progress() { return world.scenes.progress[scene->itemId]; }
    void Clear(std::int32_t id) { progress().cleared.Set(static_cast<SceneId>(id), true); }
    SceneIdRef Ref(std::int32_t id) const { return SceneIdRef(scene, id); }
    CompleteNode Find(std::int32_t id) const {
        CompleteNode args;
        // The scene has no cloud grid: its objects lie outside every group, reached without a cell.
        args.sceneObject = SceneObjectToken{scene, static_cast<SceneId>(id), CloudId::Special};
        return args;
    }

    // A Stages-mode by-type node over the two rocks placed at objects 2 and 6, started in a
    // running expedition (kept by the fixture).
    std::shared_ptr<ENodeClearObstacleByType> StagesByType(std::int32_t expected, std::int32_t spread) {
        scene->entities[2] = rock;
        scene->entities[6] = rock;
        auto node = MakeNode<ENodeClearObstacleByType>(1);
        node->scene = scene;
        node->obstacleType = rock;
        node->expectedObjectCount = expected;
        node->spreadCount = spread;
        node->countMode = ENodeClearObstacleByType::CountMode::Stages;
        byTypeExpedition = MakeExpedition(70, {node});
        world.expeditions().Start(*byTypeExpedition);
        return node;
    }

    testing::NodeKindsWorld world;
    std::shared_ptr<ExpeditionData> byTypeExpedition;
    std::shared_ptr<RegularSceneData> scene = MakeItem<RegularSceneData>(5, "scene");
    std::shared_ptr<ObstacleData> rock = MakeItem<ObstacleData>(20, "rock");
    std::shared_ptr<ItemData> wood = MakeItem<ItemData>(21, "wood");
};

TEST_F(ObstacleNodesTest, SpreadItemsDropAsTheObstaclesAreCleared) {
    auto node = MakeNode<ENodeClearObstacle>(1);
    node->fromList = {Ref(1), Ref(2), Ref(3), Ref(4)};
    node->spreadCount = 6;
    auto expedition = MakeExpedition(70, {node});
    world.expeditions().Start(*expedition);
    EXPECT_EQ(node->total(), 6);
    EXPECT_EQ(node->targetScene(), scene);
    struct Step {
        std::int32_t object, dropped, progress;
    };
    // After k of 4 clears, 6 * k / 4 items rounded down are out: 1, 3, 4, 6. Each clear drops the
    // difference from the one before, so the node is asked after each step.
    for (const Step step : {Step{1, 1, 1}, Step{2, 2, 3}, Step{3, 1, 4}, Step{4, 2, 6}}) {
        Clear(step.object);
        EXPECT_EQ(node->GetDroppedExpeditionItemCount(), step.dropped) << step.object;
        EXPECT_EQ(node->GetProgress(nullptr), step.progress) << step.object;
    }
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node));
}

TEST_F(ObstacleNodesTest, PartialCountStopsCountingAndGatesTheRequest) {
    auto node = MakeNode<ENodeClearObstacle>(1);
    node->fromList = {Ref(1), Ref(2), Ref(3), Ref(4), Ref(5)};
    node->requirePartialCount = 2;
    auto expedition = MakeExpedition(70, {node});
    world.expeditions().Start(*expedition);
    Clear(5);
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node); }),
              "Condition for ENodeClearObstacle is not satisfied");
    // Three obstacles are cleared now, yet the count stays at the required 2, so progress does not
    // exceed the total.
    Clear(2);
    Clear(4);
    EXPECT_EQ(node->GetClearedCount(), 2) << "stops at the required count";
    EXPECT_EQ(node->total(), 2);
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node));
    EXPECT_EQ(node->validate(), std::nullopt);
    // The list has 5 entries and a spread of 5 is not greater than that, so validate complains; a
    // spread of 0 is accepted.
    node->spreadCount = 5;
    EXPECT_EQ(node->validate(), "spreadCount должен быть больше чем список (или 0)");
}

TEST_F(ObstacleNodesTest, ByTypeCountsStagesAndJumpsToTheFullCountOnceAllAreCleared) {
    // Three rocks are expected but the scene holds two. The total is still 3 * 3 stages = 9, and
    // validate reports the mismatch.
    auto node = StagesByType(3, 0);
    EXPECT_EQ(node->objectStages(), 3);
    EXPECT_EQ(node->GetFullList(), (std::vector<SceneIdRef>{Ref(2), Ref(6)}));
    EXPECT_EQ(node->total(), 9);
    EXPECT_EQ(node->validate(), "count=3, но на сцене 2 объектов");

    EXPECT_EQ(node->GetClearedCount(), 0);
    // Energy 10 has reached the first threshold and counts 1 unit; the 25 used further down lies
    // past the second and counts 2.
    progress().odata.Set(static_cast<SceneId>(2), 10);
    EXPECT_EQ(node->GetClearedCount(), 1) << "an obstacle in its first stage";
    Clear(2);
    progress().odata.Set(static_cast<SceneId>(6), 25);
    EXPECT_EQ(node->GetClearedCount(), 3 + 2) << "a cleared one counts all its stages";
    // Two cleared rocks make only 2 * 3 = 6 units. Without the jump to 9 the node could not be
    // finished, as the scene has no third rock.
    Clear(6);
    EXPECT_EQ(node->GetProgress(nullptr), 9) << "fewer obstacles than expected, all cleared: the full count";

    struct Mode {
        ENodeClearObstacleByType::CountMode mode;
        std::int32_t stages;
    };
    for (const Mode m : {Mode{ENodeClearObstacleByType::CountMode::Objects, 1},
                         Mode{ENodeClearObstacleByType::CountMode::Energy, 30}}) {
        // Init follows the change of mode so that the units per object are worked out again: 1
        // when counting objects, the rock's full 30 when counting energy.
        node->countMode = m.mode;
        node->Init();
        EXPECT_EQ(node->objectStages(), m.stages);
    }
}

TEST_F(ObstacleNodesTest, ByTypeSpreadsItsItemsOverEveryStage) {
    auto node = StagesByType(2, 3);
    struct Step {
        std::int32_t object, energy, stageFrom, stageTo, dropped;
    };
    std::int32_t dropped = 0;
    // Two rocks of three stages make 6 units for 3 items. After k units, 3 * k / 6 items rounded
    // down are out: 0, 1, 1, 2, 2, 3. The drops per unit are therefore 0, 1, 0, 1, 0, 1.
    for (const Step s : {Step{2, 10, 0, 1, 0}, Step{2, 20, 1, 2, 1}, Step{2, 30, 2, 3, 0}, Step{6, 10, 0, 1, 1},
                         Step{6, 25, 1, 2, 0}, Step{6, 30, 2, 3, 1}}) {
        // Reaching the full cost is recorded by the cleared flag instead of as stored energy.
        if (s.energy >= rock->energyCost) {
            Clear(s.object);
        } else {
            progress().odata.Set(static_cast<SceneId>(s.object), s.energy);
        }
        // The new stage is passed first and the old one second; GetDelta takes them in the same
        // order.
        EXPECT_EQ(node->GetDroppedExpeditionItemCount(s.stageTo, s.stageFrom), s.dropped) << s.object << "@" << s.energy;
        dropped += s.dropped;
    }
    EXPECT_EQ(dropped, 3) << "the last unit completes the spread";
    EXPECT_EQ(node->GetProgress(nullptr), 3);
    SceneObstacleStageClearEvent twoStages;
    twoStages.stageFrom = 0;
    twoStages.stageTo = 2;
    EXPECT_FLOAT_EQ(node->GetAverageAward(twoStages), 1.0f) << "3 items over 6 units, two units";

    node->countMode = ENodeClearObstacleByType::CountMode::Energy;
    node->Init();
    // Two stages reach the threshold at 20, so going from 0 to 2 takes 20 energy. Stage 5 has no
    // threshold and stands for the full 30, leaving 30 - 20 = 10 from stage 2.
    EXPECT_EQ(node->GetDelta(2, 0), 20);
    EXPECT_EQ(node->GetDelta(5, 2), 10) << "a stage past the thresholds counts the full cost";
    // With no objects expected there are no units to spread the items over, and both answers are
    // 0.
    node->expectedObjectCount = 0;
    EXPECT_EQ(node->GetDroppedExpeditionItemCount(1, 0), 0);
    EXPECT_EQ(node->GetSpreadCount(5), 0);
}

TEST_F(ObstacleNodesTest, FindObjectsRefusesUnlistedAndRepeatedFindsAndPaysEachFind) {
    auto node = MakeNode<ENodeFindObjects>(1);
    node->list = {Ref(1), Ref(2), Ref(3)};
    node->findCost = {ItemStack::Money(10)};
    node->extraRewardsForEach = {ItemStack::Item(wood.get(), 2)};
    auto expedition = MakeExpedition(70, {node});
    testing::LoadedConfigs loaded{{expedition, scene, wood}};
    world.expeditions().Start(*expedition);
    TransactionInfo(&TransactionSource::Cheat).Award(ItemStack::Money(100));
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
    // Drops the award of 100 from the log, so that it holds only what the finds cause.
    world.changes().clear();

    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node, Find(7)); }), "Invalid scene object token");
    // Object 2 is at index 1 of the list, so bit 1 is set: the position counts, not the object's
    // id. The find costs 10 money and pays 2 wood, logged in that order.
    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*node, Find(2)));
    EXPECT_EQ(record.p, 0b010);
    EXPECT_EQ(world.inventory.money(), 90);
    ASSERT_EQ(world.changes().size(), 2u);
    EXPECT_EQ(world.changes()[0].source, "ExpeditionMisc");
    EXPECT_FALSE(world.changes()[0].award);
    EXPECT_EQ(world.changes()[1].source, "ExpeditionMisc");
    EXPECT_TRUE(world.changes()[1].stack.EqualWithAmount(ItemStack::Item(wood.get(), 2)));

    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node, Find(2)); }), "Object already collected");
    EXPECT_EQ(record.p, 0b010);
    EXPECT_EQ(world.inventory.money(), 90) << "a refused find changes nothing";
    EXPECT_FALSE(node->CanFindObject(Ref(2)));
    EXPECT_TRUE(node->CanFindObject(Ref(1)));

    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*node)) << "without an object: still two to find";
    // Sets bits 3 to 6, which belong to no entry of the three-entry list. Counting them would
    // finish the node too early.
    record.p |= 0b1111000;
    EXPECT_EQ(node->GetProgress(&record), 1) << "bits above the list are ignored";
    // Two objects are still to be found at 10 money each.
    EXPECT_EQ(node->GetRemainingCount(ItemStack::Money(1)), 20);
    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*node, Find(1)));
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node, Find(3)));
}

TEST_F(ObstacleNodesTest, LongFindListsWarnAndNeverReachPastTheBitSet) {
    auto node = MakeNode<ENodeFindObjects>(1);
    // Ids equal list positions here, so Find(31) addresses bit 31 and Find(32) the first position
    // that 32 bits cannot hold.
    for (std::int32_t id = 0; id < 34; ++id) node->list.push_back(Ref(id));
    // The scene gets room for all 34 ids, so the refusal of object 32 is due to its position and
    // not to a missing object.
    scene->entities.resize(40);
    auto expedition = MakeExpedition(70, {node});
    EXPECT_EQ(node->validate(), "Превышен лимит в 31 объект");
    EXPECT_EQ(node->Validate(), std::nullopt) << "a warning, not a load failure";
    world.expeditions().Start(*expedition);
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*node, Find(31)));
    // Bit 31 is the sign bit of the signed record field, so the value is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(record.p), 0x80000000u) << "the last flag of the set";
    EXPECT_EQ(FailureOf([&] { world.expeditions().CompleteNodeRequest(*node, Find(32)); }),
              "Object is beyond the trackable objects");
    EXPECT_EQ(static_cast<std::uint32_t>(record.p), 0x80000000u);
    EXPECT_EQ(node->GetProgress(&record), 1);
}

TEST(NodeBitSetTest, EveryIndexHasADefinedAnswer) {
    struct Case {
        std::int32_t bits, index;
        bool set;
        std::int32_t with;
    };
    const std::int32_t top = static_cast<std::int32_t>(0x80000000u);
    // An index outside 0 to 31 reads as unset and leaves the bits unchanged. Shifting a 32-bit
    // value by such an amount is undefined in C++; where the amount wraps around, 32 would hit bit
    // 0 and 40 bit 8, which the cases with bits -1 and 1 would show.
    for (const Case c : {Case{0b101, 0, true, 0b101}, Case{0b101, 1, false, 0b111}, Case{0, 31, false, top},
                         Case{top, 31, true, top}, Case{-1, 32, false, -1}, Case{-1, -1, false, -1},
                         Case{1, 40, false, 1}}) {
        EXPECT_EQ(NodeBitSet::IsSet(c.bits, c.index), c.set) << c.bits << " @" << c.index;
        EXPECT_EQ(NodeBitSet::With(c.bits, c.index), c.with) << c.bits << " @" << c.index;
    }
    // The width is clamped to 0 to 32 bits: 40 counts all 32, 2 looks at the lowest two bits of
    // 1011, both set, and -3 counts none.
    EXPECT_EQ(NodeBitSet::CountLow(-1, 40), 32);
    EXPECT_EQ(NodeBitSet::CountLow(0b1011, 2), 2);
    EXPECT_EQ(NodeBitSet::CountLow(0b1011, -3), 0);
}

TEST_F(ObstacleNodesTest, CollectionCompletesOnlyWithEveryChestOpenOrAfterItsTime) {
    struct Case {
        const char* name;
        bool opened;
        korv::Duration waited;
        std::int32_t p;
        bool accepted;
        std::int32_t reward;
    };
    const korv::Duration hour = korv::Duration::Hours(1);
    // Kept alive: the stand-in knows running expeditions by address.
    std::vector<std::shared_ptr<ExpeditionData>> expeditions;
    // The argument p does not open the way by itself: both early rows are refused. Open chests pay
    // 50, while a wait of two hours against a duration of one ends the node without a reward.
    for (const Case c : {Case{"early, closed", false, {}, 1, false, 0}, Case{"early, closed, p 0", false, {}, 0, false, 0},
                         Case{"every chest open", true, {}, 1, true, 50}, Case{"timed out", false, korv::Duration::Hours(2), 0, true, 0}}) {
        // Erasing the record and indexing it again leaves a blank one, so chests opened in one row
        // are closed in the next.
        world.scenes.progress.erase(scene->itemId);
        world.scenes.progress[scene->itemId];
        auto node = MakeNode<ENodeCollection>(1);
        node->duration = hour;
        node->targetScene = scene;
        node->chests = {{Ref(3), nullptr, 1}, {Ref(4), nullptr, 1}};
        node->rewards = {ItemStack::Money(50)};
        expeditions.push_back(MakeExpedition(71 + static_cast<std::int32_t>(expeditions.size()), {node}));
        world.expeditions().Start(*expeditions.back());
        world.expeditions().StartNode(*node);
        if (c.opened) {
            Clear(3);
            Clear(4);
        }
        world.AdvanceTime(c.waited);
        // The 50 paid in the third row stays in the inventory, so each row compares the
        // difference.
        const std::int32_t before = world.inventory.money();
        CompleteNode args;
        args.p = c.p;
        const std::string failure = FailureOf([&] { world.expeditions().CompleteNodeRequest(*node, args); });
        EXPECT_EQ(failure.empty(), c.accepted) << c.name << ": " << failure;
        if (!c.accepted) {
            EXPECT_EQ(failure, "ENodeServerSideLogic cannot be completed from request") << c.name;
        }
        EXPECT_EQ(world.inventory.money() - before, c.reward) << c.name;
    }
}

}  // namespace
}  // namespace tamrows::configs
