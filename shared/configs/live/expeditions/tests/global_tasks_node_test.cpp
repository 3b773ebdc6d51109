/*
 * Checks how a node that groups tasks into quests counts points and pays score lines. Points move
 * in stages: completing tasks makes them available, Interact with a quest's index collects that
 * quest, and Interact with -1 claims a score line that the collected points reach. The fixture
 * builds one partly done and one finished quest over four tasks, and the tests drive that node
 * through collecting, claiming, completing and closing.
 */
#include "shared/configs/live/expeditions/global_tasks_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::configs {
namespace {

using testing::MakeExpedition;
using testing::MakeNode;

// Quest 0: tasks worth 10 and 20; quest 1: two tasks worth 5. The first task of quest 0 and both
// of quest 1 are completed; the node is started.
class GlobalTasksNodeTest : public ::testing::Test {
protected:
    GlobalTasksNodeTest() {
        for (std::int32_t i = 0; i < 4; ++i) tasks[static_cast<std::size_t>(i)] = MakeNode<ENodeFinishExpedition>(i + 1);
        node->tasks = {Quest({{tasks[0], 10}, {tasks[1], 20}}), Quest({{tasks[2], 5}, {tasks[3], 5}})};
        std::vector<std::shared_ptr<ExpeditionNode>> nodes(tasks.begin(), tasks.end());
        nodes.push_back(node);
        expedition = MakeExpedition(70, nodes);
        world.expeditions().Start(*expedition);
        for (std::size_t i : {0u, 2u, 3u}) world.expeditions().ExternalCompleteNode(*tasks[i]);
    }
    // Builds a quest from pairs of task and points. Their order is the quest's order, in which the
    // leading run of completed tasks counts.
    static GameEventQuestScoringSystem::ExtraRewards Quest(
        std::vector<std::pair<std::shared_ptr<ExpeditionNode>, std::int32_t>> chain) {
        GameEventQuestScoringSystem::ExtraRewards quest;
        for (auto& [task, points] : chain) quest.tasks.push_back({task, points});
        return quest;
    }
    // Each line pays money equal to its score, so the balance shows which lines were paid. A
    // second call would replace the earlier lines.
    void Lines(std::vector<std::int32_t> scores) {
        node->scoreAwards.emplace();
        for (std::int32_t score : scores) {
            GameEventScoreAward line;
            line.score = score;
            line.awards = {ItemStack::Money(score)};
            node->scoreAwards->push_back(line);
        }
    }
    // Leaves the node with 20 collected points: 10 from quest 0, whose second task is open, and 5
    // + 5 from quest 1.
    ExpeditionNodeProgress& StartAndCollectBoth() {
        ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
        node->Interact(record, 0);
        node->Interact(record, 1);
        return record;
    }

    // Declared first, so it is built before the nodes and destroyed after them.
    testing::NodeKindsWorld world;
    // Sized up front because the constructor fills it by index.
    std::vector<std::shared_ptr<ExpeditionNode>> tasks = std::vector<std::shared_ptr<ExpeditionNode>>(4);
    std::shared_ptr<ENodeGlobalTasks> node = MakeNode<ENodeGlobalTasks>(9);
    std::shared_ptr<ExpeditionData> expedition;
};

TEST_F(GlobalTasksNodeTest, CollectedPointsCountTheLeadingCompletedTasksOfEachCollectedQuest) {
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
    EXPECT_EQ(node->CalculateCollectedPoints(), 0) << "nothing collected yet";
    // The total counts completed tasks whether collected or not: 10 + 5 + 5 = 20, without the 20
    // points of the open task.
    EXPECT_EQ(node->CalculateTotalPoints(), 20);
    node->Interact(record, 1);
    EXPECT_EQ(node->resourceCount(), 10);
    node->Interact(record, 0);
    EXPECT_EQ(node->GetGlobalQuestsScore(), 20);
    EXPECT_EQ(node->GetTaskRewardsCollectionProgress(0), 1);
    EXPECT_EQ(node->GetTaskRewardsCollectionProgress(1), 2);
    EXPECT_THROW(node->Interact(record, 2), korv::ArgumentOutOfRangeException);
    std::int32_t after = -1;
    EXPECT_THROW(node->Spend(1, TransactionInfo(), after), korv::NotSupportedException);
}

TEST_F(GlobalTasksNodeTest, QuestsCountUncollectedPointsFromTheNodesCollectedIndex) {
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
    const auto& quests = node->GetTasks();
    ASSERT_EQ(quests.size(), 2u);
    // Compared as the interface pointer, since that base may sit at another address within the
    // node.
    for (const auto& quest : quests) EXPECT_EQ(quest->owner, static_cast<const IGlobalQuests*>(node.get()));
    struct Case {
        const char* name;
        std::int32_t collect;  // the quest collected before the check; -1: none
        std::int32_t uncollected0, uncollected1;
    };
    const Case cases[] = {
        {"nothing collected", -1, 10, 10},
        {"quest 1's two 5-point tasks collected", 1, 10, 0},
        {"both collected", 0, 0, 0},
    };
    // The rows share one record, so their order matters: quest 1 is collected in the second row
    // and stays collected in the third.
    for (const Case& c : cases) {
        if (c.collect >= 0) node->Interact(record, c.collect);
        EXPECT_EQ(quests[0]->GetUncollectedScoreAward(), c.uncollected0) << c.name;
        EXPECT_EQ(quests[1]->GetUncollectedScoreAward(), c.uncollected1) << c.name;
    }
}

TEST_F(GlobalTasksNodeTest, TheQuestFaceDescribesTheActiveTask) {
    world.expeditions().StartNode(*node);
    const IGameEventGlobalQuest& open = *node->GetTasks()[0];
    const IGameEventGlobalQuest& done = *node->GetTasks()[1];
    // Task 0 is done, so the active task is the second one, with 20 points and file id 2 (the
    // fixture numbers the tasks from 1).
    EXPECT_EQ(open.node(), tasks[1]);
    EXPECT_EQ(open.points(), 20);
    EXPECT_EQ(open.total(), tasks[1]->total());
    EXPECT_EQ(open.isSingularAction(), tasks[1]->isSingularAction());
    EXPECT_EQ(open.GetTaskFileId(0), 1);
    EXPECT_EQ(open.GetTaskFileId(1), 2);
    EXPECT_THROW(open.GetTaskFileId(2), korv::ArgumentOutOfRangeException);
    std::int32_t progress = -1;
    EXPECT_EQ(done.GetStatus(*node, progress), GlobalQuestStatus::Completed);
    EXPECT_EQ(done.node(), tasks[3]) << "the last task once all are completed";
    // The award covers the whole quest, 5 + 5, not just the task shown.
    EXPECT_EQ(done.scoreAward(), 10);
}

TEST_F(GlobalTasksNodeTest, AClaimedLineIsNotPaidAgainWhenTheNodeCompletes) {
    Lines({15, 30});
    ExpeditionNodeProgress& record = StartAndCollectBoth();
    // 20 points reach the line at 15 but not the one at 30, so one line is claimed and the level
    // becomes 1.
    node->Interact(record, -1);
    EXPECT_EQ(node->level(), 1);
    EXPECT_EQ(world.inventory.money(), 15);
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node));
    EXPECT_EQ(world.inventory.money(), 15) << "20 points do not reach the line at 30";
}

TEST_F(GlobalTasksNodeTest, ClosingCollectsEveryReachableLineOfAStartedNodeOnly) {
    Lines({5, 15, 30});
    struct Case {
        bool completed;
        std::int32_t money, level;
    };
    // With 20 points, closing an unfinished node pays the lines at 5 and 15 and leaves the one at
    // 30. A node closed as completed is paid nothing here.
    for (const Case c : {Case{true, 0, 0}, Case{false, 5 + 15, 2}}) {
        // Restarting the expedition drops the quests collected and the level reached in the
        // previous row, so the tasks have to be completed again.
        world.expeditions().Remove(*expedition);
        world.expeditions().Start(*expedition);
        for (std::size_t i : {0u, 2u, 3u}) world.expeditions().ExternalCompleteNode(*tasks[i]);
        // Money paid in one row stays in the inventory, so the rows compare differences.
        const std::int32_t before = world.inventory.money();
        ExpeditionNodeProgress& record = StartAndCollectBoth();
        node->ExpeditionClosing(&record, c.completed, korv::Timestamp::Now(), nullptr);
        EXPECT_EQ(world.inventory.money() - before, c.money) << c.completed;
        EXPECT_EQ(node->level(), c.level) << c.completed;
    }
    // A node that was not started has no record, so closing has to accept null.
    node->ExpeditionClosing(nullptr, false, korv::Timestamp::Now(), nullptr);
}

}  // namespace
}  // namespace tamrows::configs
