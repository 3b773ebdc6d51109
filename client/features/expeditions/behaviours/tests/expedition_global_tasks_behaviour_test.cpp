/*
 * Runs a global-tasks node inside the expedition system and checks its side-list entry,
 * exclamation mark, cutscene, screen and time-out. Points move in two stages: a completed task
 * leaves points to collect, and collected points make reward lines claimable. TasksFixture drives
 * both through Complete and Interact. Tests that need an answered start call the fixture's Start
 * first, while the cutscene test starts the system alone to stay in the time before the answer.
 * Popups are not shown but counted in the static ShowLaterQueue, which two tests clear to separate
 * old entries from new ones.
 */
#include "client/features/expeditions/behaviours/expedition_global_tasks_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/tests/support/collection_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/screens/global_tasks_screen.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeNode;
using Cutscene = ExpeditionGlobalTasksBehaviour::GlobalTaskCutscene;

// A global-tasks node of two quests, each one task worth 10 points (nodes 2 and 3, never live),
// with reward lines at 10 and 20 points paying coins; the screen with its parts, the HUD's side
// list is the registry's and the popup queue is kept for the test to read.
class TasksFixture {
public:
    // Without a location the expedition has no scene access node, and so no scene caption to use
    // as the screen's header.
    explicit TasksFixture(bool withLocation = true) {
        // Keeps the system from starting the tasks; a test completes them by setting their bit.
        for (const auto& task : {taskA, taskB}) task->autoStart = false;
        node->tasks = {Quest(taskA), Quest(taskB)};
        // The award list is optional and has to exist before AddLine dereferences it.
        node->scoreAwards.emplace();
        for (const std::int32_t score : {10, 20}) AddLine(score);
        std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes{node, taskA, taskB};
        if (withLocation) {
            auto access = MakeNode<configs::ENodeSceneAccess>(4, "to the lagoon");
            access->autoStart = false;
            access->scene = w.entities.world.lagoon;
            w.entities.world.lagoon->caption = korv::localization::Lkey<>("Lagoon.caption", "Лагуна");
            nodes.push_back(access);
        }
        w.Run(nodes);
        // Replaces the service that opens the scoring board with one that logs. A wrong node or a
        // null place is logged as "opened elsewhere", so the later comparison fails on it. The
        // lambda holds this fixture's address, so the fixture has to stay in place while the
        // service can be called.
        ExpeditionServices::Current().openQuestScoringView = [this](engine::core::SceneObject* place,
                                                                     const std::shared_ptr<configs::ENodeGlobalTasks>& shown) {
            boards.push_back(shown == node && place != nullptr ? "opened" : "opened elsewhere");
            ExpeditionServices::QuestScoringView board;
            board.refresh = [this] { boards.push_back("refreshed"); };
            return board;
        };
        screen = &w.Screen<GlobalTasksScreen>("GlobalTasksScreen", [this](GlobalTasksScreen& s, engine::core::SceneObject& o) {
            s.view = &w.Part("Board", o);
            s.timer = &w.Part<LText>("Timer", o);
            s.header = &w.Part<LText>("Header", o);
        });
    }
    // One task per quest, so completing that task makes the whole quest's 10 points collectable.
    static configs::GameEventQuestScoringSystem::ExtraRewards Quest(std::shared_ptr<configs::ExpeditionNode> task) {
        configs::GameEventQuestScoringSystem::ExtraRewards quest;
        quest.tasks.push_back({std::move(task), 10});
        return quest;
    }
    // The line pays as many coins as its score, so the lines at 10 and 20 pay 30 together. A test
    // can also call this later to imitate a config update, followed by a change notice.
    void AddLine(std::int32_t score) {
        configs::GameEventScoreAward line;
        line.score = score;
        line.awards = {ItemStack::Money(score)};
        node->scoreAwards->push_back(line);
    }
    // The system started over the expedition and the node's start answered.
    void Start() {
        // Starting the system creates the node's behaviour, which sends the start; PlayAll answers
        // it, so the record exists when this returns.
        w.Start({w.data});
        w.PlayAll();
    }
    // Looked up in the system on each call, and null when the node has no processor or one of
    // another type.
    std::shared_ptr<ExpeditionGlobalTasksBehaviour> Behaviour() const {
        return std::dynamic_pointer_cast<ExpeditionGlobalTasksBehaviour>(w.system->GetNodeProcessor(node.get()));
    }
    // The task node is completed on the server.
    void Complete(const std::shared_ptr<configs::ExpeditionNode>& task) {
        // Writes the completed bit without a request, then lets the notice and two frames carry it
        // to the behaviour.
        w.running->completed.Set(task->fileId, true);
        w.expedition.NotifyChanges();
        w.Frames(2);
    }
    // The node's interaction (a quest's index collects its points, -1 claims the next line),
    // played.
    void Interact(std::int32_t p) {
        // Built and run directly, without the screen, so the side list is tested through the
        // node's state alone.
        auto request = std::make_shared<modules::Expedition::InteractWithNode>();
        request->node = node;
        request->p = p;
        korv::RequestClientExtensions::Run(*request);
        w.PlayAll();
    }
    bool Listed() const {
        // Looks for this very behaviour by pointer, so an entry of another event does not count.
        const auto events = TemporaryEventSystem::Current().GetVisibleEvents();
        return std::find(events.begin(), events.end(), std::static_pointer_cast<ITemporaryEvent>(Behaviour())) != events.end();
    }
    static std::size_t Cutscenes() {
        // Counts the cutscene entries by type and does not just look for one, so a duplicate shows
        // up as 2.
        return static_cast<std::size_t>(std::count_if(AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(),
                                                       [](const AutoScreens::Screen& entry) {
                                                           return dynamic_cast<const Cutscene*>(entry.get()) != nullptr;
                                                       }));
    }

    // Comes before the HUD, which is built from it, and is destroyed after all the members below.
    CollectionWorld w;
    KeptHud hud{w};
    std::shared_ptr<configs::ENodeGlobalTasks> node = MakeNode<configs::ENodeGlobalTasks>(1, "tasks");
    std::shared_ptr<configs::ExpeditionNode> taskA = MakeNode<configs::ENodeCharacterMilestone>(2, "task a");
    std::shared_ptr<configs::ExpeditionNode> taskB = MakeNode<configs::ENodeCharacterMilestone>(3, "task b");
    // The log of board calls, in the order they were made.
    std::vector<std::string> boards;
    GlobalTasksScreen* screen = nullptr;
};

TEST(GlobalTasks, TheSideListEntryStaysWhileSomethingIsOpenOrClaimableAndTheMarkWhilePointsAreUnclaimed) {
    TasksFixture f;
    f.Start();
    ASSERT_NE(f.Behaviour(), nullptr);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool listed;
        bool mark;
    };
    // The steps share one fixture and build on each other, so their order is part of the test.
    // Task a gives 10 points, which reach the line at 10; task b raises the total to 20 for the
    // second line. The mark follows uncollected quest points and not claimable lines: after quest
    // a is collected the first line waits to be claimed, yet the mark is off.
    const std::vector<Step> steps = {
        {"started, both tasks open", [] {}, true, false},
        {"task a completed: its points unclaimed", [&f] { f.Complete(f.taskA); }, true, true},
        {"quest a collected: the first line is claimable", [&f] { f.Interact(0); }, true, false},
        {"the first line claimed, task b still open", [&f] { f.Interact(-1); }, true, false},
        {"task b completed", [&f] { f.Complete(f.taskB); }, true, true},
        {"quest b collected", [&f] { f.Interact(1); }, true, false},
        {"every task completed and claimed and no line left to claim: gone", [&f] { f.Interact(-1); }, false, false},
        {"a data update adds a line the points reach: back",
         [&f] {
             // The total is already 20, so the new line is claimable at once and brings the entry
             // back without any new task.
             f.AddLine(20);
             f.w.expedition.NotifyChanges();
             f.w.Frames(2);
         },
         true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(f.Listed(), step.listed);
        EXPECT_EQ(f.Behaviour()->exclamationMark(), step.mark);
    }
    // 10 for the first line and 20 for the second; the line added in the last step is not claimed.
    EXPECT_EQ(f.w.profile.inventory.money(), 30) << "both lines paid";
}

TEST(GlobalTasks, TheCutscenePlaysOnceHoweverManyUpdatesComeBeforeTheStartIsAnswered) {
    TasksFixture f;
    // Starts the system without playing its requests, so the node has no record during the whole
    // test and each update arrives as null.
    f.w.Start({f.w.data});
    const std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour = f.Behaviour();
    ASSERT_NE(behaviour, nullptr);
    behaviour->UpdateProgress(nullptr);
    behaviour->UpdateProgress(nullptr);
    EXPECT_EQ(f.w.Count<modules::Expedition::StartNode>(), 1u);
    EXPECT_EQ(TasksFixture::Cutscenes(), 1u);
    // The copy keeps the entry alive after the queue is cleared, as if the popup had been taken
    // for showing.
    const AutoScreens::Screen entry = AutoScreens::ShowLaterQueue.front();
    AutoScreens::ShowLaterQueue.clear();
    // The start is still unanswered, but with the queue empty a check for a queued entry would not
    // be enough to prevent a second cutscene.
    behaviour->UpdateProgress(nullptr);
    EXPECT_EQ(TasksFixture::Cutscenes(), 0u) << "the one entry was taken; no second one follows";
    EXPECT_EQ(entry->screenPriority(), 20);
    EXPECT_TRUE(entry->ShowScreen().IsCompleted()) << "a node without cutscene completes at once";
}

TEST(GlobalTasks, AClickOpensTheScreenUntilTheNodeHasFinished) {
    TasksFixture f;
    f.Start();
    const std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour = f.Behaviour();
    ASSERT_NE(behaviour, nullptr);
    // Opening the screen both opens the board and refreshes it once, which is what the log must
    // show.
    behaviour->Click();
    f.w.Frames(3);
    ASSERT_TRUE(f.screen->visible());
    EXPECT_EQ(f.boards, std::vector<std::string>({"opened", "refreshed"}));
    EXPECT_FALSE(f.screen->timer->Owner().ActiveSelf()) << "no end time to count down to";
    EXPECT_EQ(HintWorld::TextOf(f.screen->header->text()), "Лагуна");
    // Takes the entry off the side list but leaves the open screen alone; that closes when its
    // next refresh finds the node finished.
    behaviour->Stop();
    EXPECT_FALSE(f.Listed());
    f.screen->Refresh();
    f.w.Frames(3);
    EXPECT_FALSE(f.screen->visible()) << "a finished node's screen closes on its refresh";
    behaviour->Click();
    f.w.Frames(3);
    EXPECT_FALSE(f.screen->visible()) << "a side-list click after the node has finished opens nothing";
    // Nothing is shown after the stop, so the returned task must already be finished, or a caller
    // waiting for the popup would hang.
    EXPECT_TRUE(behaviour->ShowScreen().IsCompleted());
}

TEST(GlobalTasks, AnExpeditionWithoutALocationGivesTheScreenNoHeader) {
    TasksFixture f(false);
    f.Start();
    // Sets the data directly, as the header can be checked without opening the screen.
    f.screen->SetData(f.Behaviour());
    EXPECT_EQ(HintWorld::TextOf(f.screen->header->text()), "none");
}

TEST(GlobalTasks, TheTimeOutCompletesTheNodeAndQueuesItsRewardsAndTheTierCollectionIsBuiltUnsent) {
    struct Case {
        const char* name;
        bool refused;
        std::size_t rewardScreens;
    };
    for (const Case& c : {Case{"answered with rewards: a reward screen queued", false, 1}, Case{"refused: no reward screen", true, 0}}) {
        SCOPED_TRACE(c.name);
        TasksFixture f;
        f.Start();
        const std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour = f.Behaviour();
        ASSERT_NE(behaviour, nullptr);
        // Removes what the start queued, so that the later count concerns the time-out.
        AutoScreens::ShowLaterQueue.clear();
        // The task stays suspended until the completion is answered, which leaves room to check
        // the state in between.
        korv::Task<void> timeOut = behaviour->TimeOut();
        EXPECT_EQ(f.w.CompletionArguments(), std::vector<std::int32_t>{0});
        // The request builder gives null while a completion is unanswered, so the node cannot be
        // completed twice.
        EXPECT_EQ(behaviour->CollectNextRewardTier(), nullptr) << "one completion in flight";
        if (c.refused) {
            f.w.RefuseAll();
        } else {
            f.w.Answer({ItemStack::Money(10)});
        }
        // Both outcomes end the task; the refusal ends it with a fault and frees the node for
        // another completion.
        EXPECT_TRUE(timeOut.IsCompleted());
        EXPECT_EQ(timeOut.IsFaulted(), c.refused);
        const std::size_t queued = static_cast<std::size_t>(std::count_if(
            AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(), [](const AutoScreens::Screen& entry) {
                return dynamic_cast<const RewardScreen::RewardScreenData*>(entry.get()) != nullptr;
            }));
        EXPECT_EQ(queued, c.rewardScreens);
        const std::size_t sent = f.w.sender->sent.size();
        // The same call as above now returns a request, because the earlier completion has been
        // answered either way. Sending it is left to the caller, so the number of sent requests
        // stays the same.
        const std::shared_ptr<modules::Expedition::CompleteNode> tier = behaviour->CollectNextRewardTier();
        ASSERT_NE(tier, nullptr);
        EXPECT_EQ(tier->p, 0);
        EXPECT_EQ(f.w.sender->sent.size(), sent) << "built unsent";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
