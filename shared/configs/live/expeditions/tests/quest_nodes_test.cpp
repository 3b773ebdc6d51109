/*
 * Checks quest, building upgrade, task action and tutorial nodes by completing them through the
 * expedition service and reading the results from the inventory and its change log. Exercises are
 * plain nodes that finish on request, and the nodes that list them are refused until they are
 * done. The request's p is a command for the task action: a task index, or a negative number for a
 * wider action. Balances and the change log accumulate within a world, so the order of requests
 * decides the expected numbers.
 */
#include "shared/configs/live/expeditions/quest_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

using testing::FailureOf;
using testing::MakeExpedition;
using testing::MakeNode;

class QuestNodesTest : public ::testing::Test {
protected:
    // A plain exercise that any complete request finishes.
    static std::shared_ptr<ENodeFinishExpedition> Exercise(std::int32_t fileId) {
        return MakeNode<ENodeFinishExpedition>(fileId, "exercise " + std::to_string(fileId));
    }
    bool Complete(const ExpeditionNode& node, std::int32_t p) {
        CompleteNode args;
        args.p = p;
        return world.expeditions().CompleteNodeRequest(node, args);
    }
    testing::NodeKindsWorld world;
};

// The event goes by what is still open, not by the position in the expedition: second completes
// first and reports nothing, the task is no quest and reports nothing, and first reports because
// no quest remains after it.
TEST_F(QuestNodesTest, OnlyTheExpeditionsLastQuestReportsThatAllQuestsAreComplete) {
    Status& status = world.Module<Status>();
    status.logEnabled = true;
    auto first = MakeNode<ENodeQuest>(1, "first");
    auto second = MakeNode<ENodeQuest>(2, "second");
    auto task = MakeNode<ENodeFinishExpedition>(3, "task");
    auto expedition = MakeExpedition(70, {first, task, second});
    world.expeditions().Start(*expedition);
    struct Step {
        std::shared_ptr<ExpeditionNode> node;
        std::size_t events;
    };
    for (const Step& step : {Step{second, 0}, Step{task, 0}, Step{first, 1}}) {
        EXPECT_TRUE(Complete(*step.node, 0));
        EXPECT_EQ(testing::TakeLinesContaining(status.debugLines, "expedition_quests_complete").size(), step.events)
            << step.node->name();
    }
}

// One exercise gates both the quest and the upgrade, so completing it once unlocks the two of
// them. The bare quest has nothing to wait for.
TEST_F(QuestNodesTest, QuestsWaitForTheirExercisesAndPayTheirRewards) {
    auto exercise = Exercise(1);
    auto quest = MakeNode<ENodeQuest>(2);
    quest->exercises = {exercise};
    quest->rewards = {ItemStack::Money(7)};
    auto bare = MakeNode<ENodeQuest>(3);
    auto upgrade = MakeNode<ENodeUpgradeBuilding>(4);
    upgrade->exercises = {exercise};
    upgrade->resources = {ItemStack::Money(5)};
    upgrade->rewards = {ItemStack::Money(1)};
    auto expedition = MakeExpedition(70, {exercise, quest, bare, upgrade});
    world.expeditions().Start(*expedition);

    EXPECT_EQ(quest->GetExercises()->size(), 1u);
    EXPECT_EQ(FailureOf([&] { Complete(*quest, 0); }), "Exercises not completed");
    EXPECT_EQ(FailureOf([&] { Complete(*upgrade, 0); }), "Exercises not completed");
    EXPECT_TRUE(Complete(*exercise, 0));
    EXPECT_TRUE(Complete(*quest, 0));
    EXPECT_EQ(world.inventory.money(), 7);
    ASSERT_FALSE(world.changes().empty());
    EXPECT_EQ(world.changes().back().source, "Quest");
    // Remembers the length of the log, first to show that a quest without rewards adds no entry,
    // then as the index of the upgrade's first entry.
    const std::size_t changes = world.changes().size();
    EXPECT_TRUE(Complete(*bare, 0)) << "no exercises, no rewards";
    EXPECT_EQ(world.changes().size(), changes);

    // The upgrade spends before it awards, in one transaction.
    EXPECT_TRUE(Complete(*upgrade, 0));
    EXPECT_EQ(world.inventory.money(), 3);
    ASSERT_GE(world.changes().size(), changes + 2);
    EXPECT_FALSE(world.changes()[changes].award);
    EXPECT_EQ(world.changes()[changes].source, "UpgradeBuilding");
    EXPECT_EQ(upgrade->defaultDisplayName(), "Улучшить до уровня 2");
    // Validation is an authoring check and does not gate play: this same quest has just been
    // completed.
    EXPECT_EQ(bare->validate(), "Нет эксерсайза");
}

// The node's own p is a bit mask of collected tasks. In a request, an index from 0 collects that
// task, -2 collects what is finished and takes the final reward once the set is complete, and -1
// is refused while a task is open.
TEST_F(QuestNodesTest, TaskActionCollectsTaskByTaskThenTakesTheFinalReward) {
    auto tasks = std::vector{Exercise(1), Exercise(2), Exercise(3)};
    auto action = MakeNode<ENodeTaskAction>(4);
    action->exercises = {tasks[0], tasks[1], tasks[2]};
    action->rewards = std::vector{ItemStack::Money(100)};
    ENodeTaskAction::PerExerciseData first;
    first.list = {ItemStack::Money(1)};
    ENodeTaskAction::PerExerciseData later;
    later.list = {ItemStack::Money(10)};
    // Two entries serve three tasks: task 0 uses the first, task 1 the second, and task 2, having
    // no entry of its own, falls back to the last.
    action->taskRewards = std::vector{first, later};
    auto expedition = MakeExpedition(70, {tasks[0], tasks[1], tasks[2], action});
    world.expeditions().Start(*expedition);
    world.expeditions().StartNode(*action);

    EXPECT_TRUE(Complete(*tasks[0], 0));
    EXPECT_TRUE(Complete(*tasks[2], 0));
    EXPECT_EQ(FailureOf([&] { Complete(*action, -1); }), "Not all subtasks completed");
    EXPECT_EQ(FailureOf([&] { Complete(*action, 1); }), "Task not completed");
    // Tasks 0 and 2 are finished, so bits 0 and 2 are set and 1 + 10 = 11 money is paid. Task 1 is
    // still open, so the node stays incomplete.
    EXPECT_FALSE(Complete(*action, -2));
    EXPECT_EQ(world.expeditions().GetNodeProgress(*action)->p, 0b101);
    EXPECT_EQ(world.inventory.money(), 11) << "task 0 pays the first entry, task 2 the last";
    EXPECT_EQ(world.changes().back().source, "ExpeditionTaskAction");

    EXPECT_TRUE(Complete(*tasks[1], 0));
    EXPECT_FALSE(Complete(*action, 1)) << "a single task never completes the set";
    EXPECT_EQ(FailureOf([&] { Complete(*action, 1); }), "Rewards already collected");
    EXPECT_EQ(world.inventory.money(), 21);
    // No task reward is left to pay here, so the balance grows by the final 100 alone, from 21 to
    // 121.
    EXPECT_TRUE(Complete(*action, -2)) << "everything collected: the final reward";
    EXPECT_EQ(world.inventory.money(), 121);
}

// A p of -3 reports a time-out, sent here right after the start. Without a timer it completes the
// node at once, while an hour still to run makes the request return false. The reward of 9 is paid
// in neither case.
TEST_F(QuestNodesTest, TaskActionTimeOutAndTutorial) {
    struct Case {
        const char* name;
        std::int32_t timer;
        bool completesAtOnce;
    };
    for (const Case c : {Case{"no timer, no fixed time", 0, true}, Case{"one hour", 3600, false}}) {
        // A fresh world per case keeps the progress and the balance of one case out of the next,
        // as both reuse the same node and expedition ids.
        testing::NodeKindsWorld local;
        auto task = Exercise(1);
        auto action = MakeNode<ENodeTaskAction>(2);
        action->exercises = {task};
        action->timer = korv::Duration(c.timer);
        action->rewards = std::vector{ItemStack::Money(9)};
        auto expedition = MakeExpedition(70, {task, action});
        local.expeditions().Start(*expedition);
        local.expeditions().StartNode(*action);
        CompleteNode timeOut;
        timeOut.p = -3;
        EXPECT_EQ(local.expeditions().CompleteNodeRequest(*action, timeOut), c.completesAtOnce) << c.name;
        EXPECT_EQ(local.inventory.money(), 0) << c.name << ": a time-out pays nothing";
    }
    testing::NodeKindsWorld local;
    auto tutorial = MakeNode<ENodeTutorial>(1);
    auto rewarded = MakeNode<ENodeTutorial>(2);
    rewarded->hiddenReward = ItemStack::Money(4);
    auto expedition = MakeExpedition(70, {tutorial, rewarded});
    local.expeditions().Start(*expedition);
    EXPECT_TRUE(local.expeditions().CompleteNodeRequest(*tutorial));
    // A tutorial without a hidden reward must not leave even an empty entry in the change log.
    EXPECT_TRUE(local.changes().empty());
    EXPECT_TRUE(local.expeditions().CompleteNodeRequest(*rewarded));
    EXPECT_EQ(local.inventory.money(), 4);
    EXPECT_EQ(local.changes().back().source, "Tutorial");
    EXPECT_EQ(tutorial->defaultDisplayName(), std::nullopt);
}

}  // namespace
}  // namespace tamrows::configs
