/*
 * Checks expedition configs mostly without a running expedition: their construction defaults,
 * validation messages, and the values they derive. Tables of cases pair a field or input with its
 * expected value, so a new rule usually means a new row. Several configs build lists in Init from
 * their authored fields; the tests change a field, call Init again and expect a rebuilt list,
 * since a reload may initialise the same object twice. The timer tests replace the device clock,
 * which is shared by the whole process, and put it back afterwards.
 */
#include <gtest/gtest.h>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/condition_nodes.h"
#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/core/game_clock.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeItem;

// Construction defaults that differ from a zero value, one row per field.
TEST(ExpeditionConfigDefaultsTest, NewConfigsCarryTheirDefaults) {
    // A 64-bit integer holds numbers, enum values, seconds and true/false alike, so one table
    // serves them all. Whole stacks and lists are compared inside the row and expected as 1.
    struct Case {
        const char* field;
        std::int64_t actual;
        std::int64_t expected;
    };
    const ENodeSocialBonus social;
    const ENodeExpeditionItem expeditionItem;
    const ENodeSwampMinigame swamp;
    const ENodeRoulette roulette;
    // A default is what a config has when its data does not set the field, so changing one alters
    // existing content without any edit to it. Durations are given in seconds: 86400 is 24 hours,
    // and 12 * 3600 is 12 hours.
    const Case cases[] = {
        {"ENodeSocialBonus.reward.type", static_cast<std::int32_t>(social.reward.type), 1},
        {"ENodeSocialBonus.reward.index (Money)", social.reward.index, 1},
        {"ENodeSocialBonus.reward.amount", social.reward.amount, 5},
        {"ENodeExpeditionItem.conversionRate (5 Money)", expeditionItem.conversionRate == ItemStack::Money(5), 1},
        {"ENodeExpeditionItem.conversionRate.amount", expeditionItem.conversionRate.amount, 5},
        {"ExpeditionData.accessibility", static_cast<std::int32_t>(ExpeditionData().accessibility), 0},
        {"ExpeditionData.shutDownTimer", ExpeditionData().shutDownTimer.Seconds(), 86400},
        {"ExpeditionNode.autoStart", ENodeRateUs().autoStart, 1},
        {"ENodeEventCounter.count", ENodeCompleteOrder().count, 1},
        {"ENodeWrapper.showTutorialHint", ENodeGroupSum().showTutorialHint, 1},
        {"ENodeABTest.group", ENodeABTest().group, 1},
        {"ENodeFindObjects.logic (Use)", static_cast<std::int32_t>(ENodeFindObjects().logic), 2},
        {"ENodeFuelProduction.fuelForProduct", ENodeFuelProduction().fuelForProduct, 3},
        {"ENodeFuelProduction.cooldown", ENodeFuelProduction().cooldown.Seconds(), 300},
        {"ENodeMultiGrowth.energyCost", ENodeMultiGrowth().energyCost, 10},
        {"ENodeMultiGrowth.award is null", ENodeMultiGrowth().award.has_value(), 0},
        {"ENodeMultiCraft.queue", ENodeMultiCraft().queue, 3},
        {"ENodeNeedResources.craftSlotCount", ENodeNeedResources().craftSlotCount, 1},
        {"ENodeSwampMinigame.tryCost", swamp.tryCost == ItemStack::Energy(EnergyType::Normal, 20), 1},
        {"ENodeSwampMinigame.tryCost.amount", swamp.tryCost.amount, 20},
        {"ENodeSwampMinigame.minStep", swamp.minStep, 7},
        {"ENodeSwampMinigame.maxStep", swamp.maxStep, 12},
        {"ENodeRoulette.scoreVariants", roulette.scoreVariants == std::vector<std::int32_t>{10, 20, 30, 50, 100}, 1},
        {"ENodeRoulette.totalScore", roulette.totalScore, 200},
        {"ENodeSpecialOrder.type (Quest)", static_cast<std::int32_t>(ENodeSpecialOrder().type), 2},
        {"ENodeOffer.duration", ENodeOffer().duration.Seconds(), 12 * 3600},
        {"ENodeUpgradeBuilding.level", ENodeUpgradeBuilding().level, 2},
        {"ENodePrerequisite.nodeState (Completed)", static_cast<std::int32_t>(ENodePrerequisite().nodeState), 3},
        {"ENodeStartRecipes.includeAlreadyRunning", ENodeStartRecipes().includeAlreadyRunning, 1},
        {"ENodeGlobalTasks.showHudIconTimerBg", ENodeGlobalTasks().showHudIconTimerBg, 1},
        {"ENodeGlobalTasks.scoreAwards is null", ENodeGlobalTasks().scoreAwards.has_value(), 0},
        {"MinigameData.analyticsEventLimit", MinigameData().analyticsEventLimit, 10},
        {"ExpeditionItem.description has no key", ExpeditionItem().description.hasNonEmptyKey(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
}

// Names are listed by rising bit value, whatever order the mask was put together in: 8 | 1 gives
// the name of 1 before that of 8, and 512 | 2 | 4 reads 2, 4, 512.
TEST(ExpeditionNodeTest, TagTextListsWholeTagsInValueOrder) {
    struct Case {
        std::int32_t tags;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {8 | 1, "GlobalTasks,Zone1"},
        {512 | 2 | 4, "Clothes,Treasury,Future9"},
    };
    for (const Case& c : cases) {
        ENodeRateUs node;
        node.tags = static_cast<ExpeditionNodeTags>(c.tags);
        EXPECT_EQ(node.GetTagsString(), c.text) << c.tags;
    }
}

// A flag value is a set of states. Closed belongs to none of the six, so a closed node is neither
// Completed nor NotCompleted, and negating one flag does not give the other.
TEST(ExpeditionNodeTest, StateFlagsSelectTheirStates) {
    // Rows: flags, then whether None, Available, InProgress, Completed, Closed are in it.
    struct Case {
        NodeStateFlags flags;
        bool in[5];
    };
    const Case cases[] = {
        {NodeStateFlags::NotAvailible, {true, false, false, false, false}},
        {NodeStateFlags::NotStarted, {true, true, false, false, false}},
        {NodeStateFlags::NotCompleted, {true, true, true, false, false}},
        {NodeStateFlags::Completed, {false, false, false, true, false}},
        {NodeStateFlags::Started, {false, false, true, true, false}},
        {NodeStateFlags::Availible, {false, true, true, true, false}},
    };
    for (const Case& c : cases) {
        // The columns follow the numeric values of NodeState, 0 to 4; reordering that enum would
        // silently change what the columns mean.
        for (int state = 0; state < 5; ++state) {
            EXPECT_EQ(HasState(c.flags, static_cast<NodeState>(state)), c.in[state])
                << static_cast<int>(c.flags) << " state " << state;
        }
    }
}

// Gives the timer tests a clock they can set, in seconds.
class ExpeditionTimedNodeTest : public ::testing::Test {
protected:
    // The device clock is global, so a fixed time left behind would reach later tests in this
    // process. TearDown also runs after a failed assertion.
    void TearDown() override { korv::GameClock::SetDeviceClock(nullptr); }
    void SetNow(std::int32_t now) {
        // `now` is captured by value because the clock is called long after this function has
        // returned.
        korv::GameClock::SetDeviceClock([now] { return now; });
    }
};

// Activation stores the end time in the record, and completion is a comparison of the clock with
// it.
TEST_F(ExpeditionTimedNodeTest, TimerRunsFromActivationAndNeedsADuration) {
    ENodeTimer timer;
    timer.duration = Duration::Hours(1);
    ExpeditionNodeProgress record;
    SetNow(1000000);
    timer.Activate(record);
    EXPECT_EQ(static_cast<std::int32_t>(record.t), 1000000 + 3600);
    EXPECT_FALSE(timer.ShouldComplete(record));
    // One second before the end is still too early, while the end second itself completes, so the
    // limit is inclusive.
    SetNow(1000000 + 3599);
    EXPECT_FALSE(timer.ShouldComplete(record));
    SetNow(1000000 + 3600);
    EXPECT_TRUE(timer.ShouldComplete(record));
    EXPECT_EQ(timer.validate(), std::nullopt);
    timer.duration = Duration::Zero;
    EXPECT_EQ(timer.validate(), "Duration not set");
    // The collection node keeps the timer's rules.
    ENodeCollection collection;
    // Activating the same record again overwrites the old end. The clock now stands at 1003600, so
    // 10 seconds give 1003610.
    collection.duration = Duration::Seconds(10);
    collection.Activate(record);
    EXPECT_EQ(static_cast<std::int32_t>(record.t), 1000000 + 3600 + 10);
}

// For these two nodes `t` is the moment of activation itself, not an end time as with the timer.
// Code that reads `t` has to know which kind of node wrote it.
TEST_F(ExpeditionTimedNodeTest, TimedServerLogicAndPrerequisiteMarkTheirActivation) {
    SetNow(500);
    ExpeditionNodeProgress spend;
    ENodeSpendInTime().Activate(spend);
    EXPECT_EQ(static_cast<std::int32_t>(spend.t), 500);
    ExpeditionNodeProgress prerequisite;
    ENodeTimedPrerequisite().Activate(prerequisite);
    EXPECT_EQ(static_cast<std::int32_t>(prerequisite.t), 500);
}

// Each node lacks one thing, and validate() reports one problem at a time, so the order of its
// checks decides which text appears.
TEST(ExpeditionNodeValidateTest, AuthoringWarnings) {
    ENodeStartRecipes noRecipe;
    ENodeCompleteOrder noCount;
    noCount.count = 0;
    ENodeMultiGrowth noBuildings;
    ENodeMultiGrowth noTaps;
    // One building gets the node past the empty-list check, which comes first, so that the count
    // of 0 is what gets reported.
    noTaps.buildings.resize(1);
    noTaps.count = 0;
    ENodeNeedResources noSteps;
    ENodeEnergyLevelInTime noThreshold;
    ENodePlaceBuilding noBuilding;
    ENodeFuelProduction noFuel;
    ENodeFuelProduction noObject;
    // With no fuel the fuel message comes first, although the target object is missing too.
    // Setting the fuel lets the check for the object be reached.
    noObject.fuel = ItemStack::Money(1);
    struct Case {
        const char* node;
        std::optional<std::string> actual;
        const char* expected;
    };
    const Case cases[] = {
        {"ENodeStartRecipes", noRecipe.validate(), "Нет рецепта"},
        {"ENodeEventCounter", noCount.validate(), "Количество равно 0"},
        {"ENodeMultiGrowth empty", noBuildings.validate(), "Building list empty"},
        {"ENodeMultiGrowth count", noTaps.validate(), "Count invalid"},
        {"ENodeNeedResources", noSteps.validate(), "Нет шагов достройки"},
        {"ENodeEnergyLevelInTime", noThreshold.validate(), "Не указан порог энергии"},
        {"ENodePlaceBuilding", noBuilding.validate(), "Нет связи со зданием"},
        {"ENodeFuelProduction", noFuel.validate(), "Топливо не указано"},
        {"ENodeWithEntity", noObject.validate(), "Целевой объект не указан"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, std::optional<std::string>(c.expected)) << c.node;
}

// Init derives two things from the chosen obstacle: how many units one object is worth in the
// count mode, and where in the scene such objects stand.
TEST(ENodeClearObstacleByTypeTest, InitCountsUnitsAndListsTheSceneObstacles) {
    auto obstacle = MakeItem<ObstacleData>(7, "rock");
    obstacle->energyCost = 40;
    // Two clear stages count as 3 units, one more than the list holds; by energy the same object
    // is worth its cost of 40, and by objects 1.
    obstacle->clearStages.resize(2);
    auto other = MakeItem<ObstacleData>(8, "tree");
    auto scene = MakeItem<RegularSceneData>(20, "scene");
    // The position in this list is the scene id, so the rock is found at 1 and 3 and the tree at
    // 2. The empty first slot has to be skipped without shifting the ids after it.
    scene->entities = {nullptr, obstacle, other, obstacle};
    struct Case {
        ENodeClearObstacleByType::CountMode mode;
        std::int32_t stages;
    };
    const Case cases[] = {
        {ENodeClearObstacleByType::CountMode::Objects, 1},
        {ENodeClearObstacleByType::CountMode::Stages, 3},
        {ENodeClearObstacleByType::CountMode::Energy, 40},
    };
    for (const Case& c : cases) {
        ENodeClearObstacleByType node;
        // Until Init has run an object is worth one unit, whatever the mode.
        EXPECT_EQ(node.objectStages(), 1);
        node.countMode = c.mode;
        node.obstacleType = obstacle;
        node.scene = scene;
        node.Init();
        EXPECT_EQ(node.objectStages(), c.stages) << static_cast<int>(c.mode);
        ASSERT_EQ(node.GetFullList().size(), 2u);
        EXPECT_EQ(node.GetFullList()[0], SceneIdRef(scene, 1));
        EXPECT_EQ(node.GetFullList()[1], SceneIdRef(scene, 3));
        // A second initialisation (a reload) rebuilds the list instead of adding to it.
        node.obstacleType = other;
        node.Init();
        EXPECT_EQ(node.GetFullList(), std::vector<SceneIdRef>{SceneIdRef(scene, 2)});
    }
    // A missing scene is allowed and gives an empty list.
    ENodeClearObstacleByType noScene;
    noScene.obstacleType = obstacle;
    noScene.Init();
    EXPECT_TRUE(noScene.GetFullList().empty());
}

// Both nodes keep a list derived from their fields, and Init has to replace it: adding to it would
// leave two fuels or four tasks after the second call.
TEST(ExpeditionInitCachesTest, FuelListAndGlobalQuestsAreRebuiltFromTheFields) {
    ENodeFuelProduction fuel;
    fuel.fuel = ItemStack::Money(2);
    fuel.Init();
    ASSERT_EQ(fuel.fuels().size(), 1u);
    EXPECT_EQ(fuel.fuels()[0].fuel, ItemStack::Money(2));
    EXPECT_EQ(fuel.fuels()[0].points, 1);
    // Changing the field alone is not enough; the list follows at the next Init.
    fuel.fuel = ItemStack::Cash(1);
    fuel.Init();
    ASSERT_EQ(fuel.fuels().size(), 1u);
    EXPECT_EQ(fuel.fuels()[0].fuel, ItemStack::Cash(1));

    ENodeGlobalTasks tasks;
    tasks.tasks.resize(2);
    tasks.tasks[1].tasks.resize(3);
    tasks.tasks[1].tasks[2].points = 5;
    // Two calls in a row must leave two entries. Each gets its position as `index`, and the nested
    // tasks keep their place and their points.
    tasks.Init();
    tasks.Init();
    ASSERT_EQ(tasks.GetTasks().size(), 2u);
    EXPECT_EQ(tasks.GetTasks()[1]->index, 1);
    ASSERT_EQ(tasks.GetTasks()[1]->tasks.size(), 3u);
    EXPECT_EQ(tasks.GetTasks()[1]->tasks[2].points, 5);
}

// ActivatePosition sets the step flags from the position between the edges: 1 at the first place,
// 4 at the last, 0 in between. With a width of 1 the only place is both edges, so 1 + 4 = 5.
TEST(SwampMinigameStateTest, EdgesBlockTheirDirectionAndHistoryTakesTheLength) {
    struct Case {
        std::int32_t sidePos;
        std::int32_t width;
        std::int32_t flags;
    };
    const Case cases[] = {{0, 3, 1}, {1, 3, 0}, {2, 3, 4}, {0, 1, 5}};
    for (const Case& c : cases) {
        SwampMinigameState state;
        state.sidePos = c.sidePos;
        // Starts with all flags on, so a flag that is only added to and never cleared shows up as
        // a wrong value.
        state.stepState = SwampMinigameStepState::All;
        state.ActivatePosition(c.width);
        EXPECT_EQ(static_cast<std::int32_t>(state.stepState), c.flags) << c.sidePos << "/" << c.width;
    }
    SwampMinigameState state;
    // A missing history is created at the wanted length. Asking again for the same length keeps
    // what is in it, here the 2, and a smaller length cuts it to size.
    state.EnsureLength(4);
    ASSERT_TRUE(state.history.has_value());
    (*state.history)[0] = 2;
    state.EnsureLength(4);
    EXPECT_EQ(*state.history, (std::vector<std::uint8_t>{2, 0, 0, 0}));
    state.EnsureLength(2);
    EXPECT_EQ(state.history->size(), 2u);
}

// The completed state prefers its own value and then the in-progress one: with "v", "p" and none
// it gives "p", not "v". With nothing set, both stay without a value.
TEST(ENodeResourceStepTest, ViewStatesFallBackInOrder) {
    struct Case {
        std::optional<std::string> view, inProgress, complete;
        std::optional<std::string> expectedInProgress, expectedComplete;
    };
    const Case cases[] = {
        {"v", "p", "c", "p", "c"},
        {"v", "", "", "v", "v"},
        {"v", "p", std::nullopt, "p", "p"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ENodeResourceStep step;
        step.stepViewState = c.view;
        step.stepInProgressState = c.inProgress;
        step.stepCompleteState = c.complete;
        EXPECT_EQ(step.inProgressState(), c.expectedInProgress);
        EXPECT_EQ(step.completeState(), c.expectedComplete);
    }
}

TEST(ENodeNeedResourcesTest, VerbKeysCarryTheirDefaultTexts) {
    // Pins the number of verbs, so adding or removing one in buildKeys has to change this 13 as
    // well.
    ASSERT_EQ(ENodeNeedResources::buildKeys.size(), 13u);
    EXPECT_EQ(ENodeNeedResources::buildKeys[NeedResourcesLogic::Build]->placeholder(), "Построить");
    EXPECT_EQ(ENodeNeedResources::buildKeys[NeedResourcesLogic::Do]->placeholder(), "Сделать");
}

// The owner is the very expedition object whose elements hold the node. A node outside any
// expedition has a null owner, which callers must expect.
TEST(ExpeditionNodeOwnerTest, OwnerIsTheExpeditionHoldingTheNode) {
    auto expedition = MakeItem<ExpeditionData>(30, "expedition");
    auto node = testing::MakeComponent<ENodeRateUs>(4, "node");
    expedition->elements = {node};
    expedition->Init();
    EXPECT_EQ(node->owner(), expedition.get());
    EXPECT_EQ(ENodeRateUs().owner(), nullptr);
}

}  // namespace
}  // namespace tamrows::configs
