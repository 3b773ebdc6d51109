/*
 * Plays a timed task of several exercises, each with a prize, and checks the notices, the popup,
 * the rows of its screen and the completions it sends. A test moves an exercise's progress, the
 * module tells the behaviour, and the screen turns clicks and its own closing into completion
 * requests. Their argument tells the kinds apart: an index from 0 up collects that exercise's
 * prize, -1 the main reward, -2 the ready prizes on closing, and -3 ends the node when its time is
 * over. Opening the screen needs a behaviour, so Start comes before Open.
 */
#include "client/features/expeditions/behaviours/expedition_task_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/tests/support/collection_world.h"
#include "client/features/expeditions/screens/task_action_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/widgets/tests/support/read_component.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeNode;
using configs::testing::TestCondition;

// A task action of three exercises (conditions of total 3) with a prize each and a main reward of
// 50 coins within ten minutes, in an expedition whose access node entered the lagoon; the task
// screen with one row template. The popup queue keeps what it is offered (the tests open the
// screen themselves).
class TaskActionFixture {
public:
    TaskActionFixture() : TaskActionFixture(3) {}
    // The exercises take file ids from 2 up, beside 1 for the task and 9 for the access node.
    // Progress and completion are stored by file id, so a count above seven would give an exercise
    // the id 9 as well.
    explicit TaskActionFixture(std::size_t count) {
        TestMainScreen::acceptsAutoScreens = false;
        for (std::size_t i = 0; i < count; ++i) {
            exercises.push_back(MakeNode<TestCondition>(static_cast<std::int32_t>(2 + i), "exercise " + std::to_string(i)));
            node->exercises.push_back(exercises.back());
        }
        // Two entries for the usual three exercises, so that the third one has an index beyond the
        // list.
        node->taskRewards = std::vector<configs::ENodeTaskAction::PerExerciseData>(2);
        (*node->taskRewards)[0].list = {ItemStack::Money(1)};
        (*node->taskRewards)[1].list = {ItemStack::Money(2)};
        node->rewards = std::vector<ItemStack>{ItemStack::Money(50)};
        node->timer = korv::Duration(600);
        access->scene = w.entities.world.lagoon;
        std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes{node, access};
        for (const auto& exercise : exercises) nodes.push_back(exercise);
        w.Run(nodes);
        // The access recorded here is what makes the lagoon a scene of this expedition. A test
        // that sets it back to null plays the task elsewhere.
        w.record->access = access;
        screen = &w.Screen<TaskActionScreen>("TaskActionScreen", [this](TaskActionScreen& s, engine::core::SceneObject& o) {
            s.description = &w.Part<LText>("Description", o);
            s.collectButton = &w.Part<engine::ui::Button>("Collect", o);
            s.timerGroup = &w.Part("Timer group", o);
            s.timer = &w.Part<LText>("Timer", *s.timerGroup);
            engine::core::SceneObject& rows = w.Part("Rows", o);
            engine::core::SceneObject& row = w.Part("Row", rows);
            auto& view = AddRead<TaskActionExerciseView>(row);
            view.caption = &w.Part<LText>("Caption", row);
            view.progressGroup = &w.Part("Progress", row);
            view.help = &w.Part<engine::ui::Button>("Help", row);
            view.prize = &w.Part<engine::ui::Button>("Prize", row);
            view.prizeGroup = &w.Part("Prize group", row);
            view.checkbox = &w.Part<engine::ui::SpriteImage>("Tick", row);
            // The row built above is the template for the list, which makes the rows that Elements
            // returns.
            s.exercises.view = &view;
        });
    }

    ~TaskActionFixture() { TestMainScreen::acceptsAutoScreens = true; }

    // The behaviour made, its start played and its record handed to it.
    void Start() {
        // The null update starts the node and PlayAll answers that request, which creates the
        // record. The second update hands the record over and serves as the first check, so
        // progress made afterwards counts as a change.
        behaviour = std::make_shared<ExpeditionTaskAction>(node);
        behaviour->UpdateProgress(nullptr);
        w.PlayAll();
        behaviour->UpdateProgress(Record());
    }
    // Returns null as long as the node has no record.
    std::shared_ptr<configs::ExpeditionNodeProgress> Record() {
        std::shared_ptr<configs::ExpeditionNodeProgress> record;
        w.running->progress.TryGetValue(node->fileId, record);
        return record;
    }
    // The exercise's progress moves to `progress` (done at 3) and the module tells it.
    void Progress(std::size_t exercise, std::int32_t progress) {
        // The threshold matches the conditions' total of 3. Progress and completion are both
        // written before the notice goes out, so the behaviour sees them together.
        exercises[exercise]->progress = progress;
        w.running->completed.Set(exercises[exercise]->fileId, progress >= 3);
        w.expedition.NotifyChanges();
    }
    // Sets the exercise's bit in p, so exercise 1 adds 2. It tells nobody: the behaviour and the
    // screen learn of it at their next update or redraw.
    void Collected(std::size_t exercise) { w.Record(*node).p |= 1 << exercise; }
    void Open() {
        (void)TaskActionScreen::Show(behaviour);
        w.Frames(5);
    }
    std::size_t Notices() const {
        return static_cast<std::size_t>(std::count(w.collections.begin(), w.collections.end(), "changed task true"));
    }
    // The rows: each exercise's name, "+" when done and collected, "!" when its prize shows.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const TaskActionExerciseView* row : screen->exercises.Elements()) {
            rows.push_back(row->data->name() + (row->isFullyCompleted ? " +" : "") + (row->prizeGroup->ActiveSelf() ? " !" : ""));
        }
        return rows;
    }

    // The world is declared first and so destroyed last, after the test's hold on the behaviour is
    // gone.
    CollectionWorld w;
    std::shared_ptr<configs::ENodeTaskAction> node = MakeNode<configs::ENodeTaskAction>(1, "task");
    std::shared_ptr<configs::ENodeSceneAccess> access = MakeNode<configs::ENodeSceneAccess>(9, "access");
    std::vector<std::shared_ptr<TestCondition>> exercises;
    std::shared_ptr<ExpeditionTaskAction> behaviour;
    TaskActionScreen* screen = nullptr;
};

// For tests that need one world with three exercises. Tests that loop over cases or want another
// count build a TaskActionFixture of their own.
class TaskActionTest : public ::testing::Test, public TaskActionFixture {};

TEST_F(TaskActionTest, ChangeNoticesComeAtMostEveryThirtySecondsOfEngineTime) {
    Start();
    EXPECT_EQ(Notices(), 0u) << "the first check only records the progress";
    Progress(0, 1);
    EXPECT_EQ(Notices(), 1u);
    w.entities.world.Frames(10, 1.0f);
    Progress(0, 2);
    EXPECT_EQ(Notices(), 1u) << "10 seconds after the first: none, and none later for it";
    // With the 10 seconds before, this makes 10 + 21 = 31 since the first notice, just past the
    // limit of 30.
    w.entities.world.Frames(21, 1.0f);
    Progress(1, 1);
    EXPECT_EQ(Notices(), 2u) << "31 seconds after the first";
    w.expedition.NotifyChanges();
    EXPECT_EQ(Notices(), 2u) << "no progress, no notice";
}

TEST(ExpeditionTaskAction, AFreshlyDoneExerciseOffersTheScreenOnItsExpeditionsSceneElseANotice) {
    struct Case {
        const char* name;
        bool onItsScene;
        bool queued;
        std::size_t notices;
    };
    for (const Case& c : {Case{"on a scene of its expedition", true, true, 0}, Case{"elsewhere", false, false, 1}}) {
        SCOPED_TRACE(c.name);
        TaskActionFixture f;
        // Without the access the lagoon no longer belongs to the expedition, so the finished
        // exercise brings a notice in place of the popup.
        if (!c.onItsScene) f.w.record->access = nullptr;
        f.Start();
        f.Progress(0, 3);
        const bool queued = std::any_of(AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(),
                                        [&](const AutoScreens::Screen& screen) { return screen == f.behaviour; });
        EXPECT_EQ(queued, c.queued);
        EXPECT_EQ(f.Notices(), c.notices);
    }
}

TEST(ExpeditionTaskAction, TheEndTimeArmsTheTimerOrEndsTheNodeAtTheFirstUpdate) {
    struct Case {
        const char* name;
        std::int32_t end;  // relative to now; 0: none
        bool armed;
        std::vector<std::int32_t> sent;
    };
    // The end is taken from the record and not from the node: the node has its 600 seconds in
    // every case, yet a record without an end arms nothing. An end that has passed sends -3 within
    // the first update.
    for (const Case& c : {Case{"no time limit", 0, false, {}}, Case{"a later end", 60, true, {}}, Case{"a passed end", -1, false, {-3}}}) {
        SCOPED_TRACE(c.name);
        TaskActionFixture f;
        auto record = std::make_shared<configs::ExpeditionNodeProgress>();
        if (c.end != 0) record->t = korv::Timestamp(f.w.clock.now + c.end);
        f.behaviour = std::make_shared<ExpeditionTaskAction>(f.node);
        f.behaviour->UpdateProgress(record);
        EXPECT_EQ(!f.behaviour->completionTimer.curTime().IsNull(), c.armed);
        EXPECT_EQ(f.w.CompletionArguments(), c.sent);
        if (c.armed) {
            // One second past the end of 60, so the armed timer has run out.
            f.w.Advance(61);
            EXPECT_EQ(f.w.CompletionArguments(), std::vector<std::int32_t>({-3})) << "the timer ends the node";
        }
    }
}

TEST(ExpeditionTaskAction, ClosingTheScreenCollectsTheReadyPrizesOnce) {
    struct Case {
        const char* name;
        bool ready;
        std::vector<std::int32_t> sent;
    };
    for (const Case& c : {Case{"one done, not collected", true, {-2}}, Case{"nothing to collect", false, {}}}) {
        SCOPED_TRACE(c.name);
        TaskActionFixture f;
        f.Start();
        if (c.ready) f.Progress(1, 3);
        f.Open();
        ASSERT_TRUE(f.screen->visible());
        f.screen->Close();
        // Gives the closing time to finish. Its collection is a single request, -2, and not one
        // per prize.
        f.w.Frames(30);
        EXPECT_EQ(f.w.CompletionArguments(), c.sent);
        EXPECT_FALSE(f.screen->visible());
    }
}

TEST(ExpeditionTaskAction, RowsShowReadyPrizesFirstThenOpenExercisesThenCollectedOnes) {
    TaskActionFixture f(5);
    f.Start();
    // Exercises 0, 2 and 4 are done, and 0 is then collected. That leaves 2 and 4 ready, 1 and 3
    // open and 0 last, with the original order kept inside each group.
    for (const std::size_t done : {0u, 2u, 4u}) f.Progress(done, 3);
    f.Collected(0);
    f.behaviour->UpdateProgress(f.Record());
    f.Open();
    EXPECT_EQ(f.Rows(), std::vector<std::string>({"exercise 2 !", "exercise 4 !", "exercise 1", "exercise 3", "exercise 0 +"}));
    EXPECT_EQ(f.screen->taskProgress.anchorValue(), 0.0f) << "no bar in the layout";
}

TEST(ExpeditionTaskAction, APrizeIsTheEntryOfItsIndexTheLastOneBeyondTheListNoneWithoutEntries) {
    TaskActionFixture f;
    f.Start();
    f.Open();
    // Each call reads the node's list afresh, so the test can replace taskRewards below while the
    // screen stays open.
    const auto amounts = [&](std::size_t exercise) {
        std::vector<std::int32_t> found;
        for (const ItemStack& stack : f.screen->GetRewards(*f.exercises[exercise])) found.push_back(stack.amount);
        return found;
    };
    EXPECT_EQ(amounts(0), std::vector<std::int32_t>({1}));
    EXPECT_EQ(amounts(1), std::vector<std::int32_t>({2}));
    EXPECT_EQ(amounts(2), std::vector<std::int32_t>({2})) << "beyond the list: the last entry";
    f.node->taskRewards = std::vector<configs::ENodeTaskAction::PerExerciseData>();
    EXPECT_TRUE(amounts(2).empty()) << "no entries: no prize";
    f.node->taskRewards = std::nullopt;
    EXPECT_TRUE(amounts(0).empty());
}

TEST_F(TaskActionTest, ACollectedPrizeShowsTheRewardScreenAndARefusedOneKeepsTheRows) {
    Start();
    Progress(1, 3);
    Open();
    ASSERT_EQ(Rows(), std::vector<std::string>({"exercise 1 !", "exercise 0", "exercise 2"}));
    TaskActionExerciseView& ready = *screen->exercises.Elements()[0];
    ready.RewardClick();
    EXPECT_EQ(w.CompletionArguments(), std::vector<std::int32_t>({1}));
    // After the refusal the row keeps its prize and takes another click, so the player can try
    // again.
    w.RefuseAll();
    EXPECT_EQ(w.RewardHeader(), "closed");
    EXPECT_TRUE(screen->visible());
    EXPECT_EQ(Rows(), std::vector<std::string>({"exercise 1 !", "exercise 0", "exercise 2"}));
    ready.RewardClick();
    // The bit is set before the answer arrives, because the redraw that follows the answer reads
    // it to show the row as collected.
    Collected(1);
    w.Answer({ItemStack::Money(2)});
    EXPECT_EQ(w.RewardHeader(), "Reward");
    // The collected row keeps its place at the top. The redraw does not sort again, although a
    // screen opened now would list it last.
    EXPECT_EQ(Rows(), std::vector<std::string>({"exercise 1 +", "exercise 0", "exercise 2"})) << "redrawn after the collection";
}

TEST_F(TaskActionTest, TheMainRewardIsCollectedOnceEveryPrizeIs) {
    Start();
    for (const std::size_t i : {0u, 1u, 2u}) {
        Progress(i, 3);
        // After the loop p holds 1 + 2 + 4 = 7, which is every prize of the three exercises. The
        // main reward needs all of these bits, not just finished exercises.
        Collected(i);
    }
    Open();
    // The button and the description exclude each other here: once the main reward is ready, the
    // button takes the place of the text.
    EXPECT_TRUE(screen->collectButton->Owner().ActiveSelf());
    EXPECT_FALSE(screen->description->Owner().ActiveSelf());
    screen->MainRewardClick();
    EXPECT_EQ(w.CompletionArguments(), std::vector<std::int32_t>({-1}));
    w.PlayAll();
    EXPECT_TRUE(node->completed());
}

TEST(ExpeditionTaskAction, WithoutExercisesTheMainRewardIsReadyOnceARecordExistsUntilTheBehaviourStops) {
    // With no exercises there is nothing left to finish or collect, so the record alone decides.
    // Start is not used because the state before any record has to be seen.
    TaskActionFixture f(0);
    f.behaviour = std::make_shared<ExpeditionTaskAction>(f.node);
    EXPECT_FALSE(f.behaviour->CanCollectMainReward()) << "no record yet";
    f.behaviour->UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    EXPECT_TRUE(f.behaviour->CanCollectMainReward());
    EXPECT_TRUE(f.behaviour->CanComplete());
    f.behaviour->Stop();
    EXPECT_FALSE(f.behaviour->CanCollectMainReward());
}

TEST_F(TaskActionTest, ACollectionAnsweredAfterTheScreenClosedLeavesItClosed) {
    Start();
    Progress(1, 3);
    Open();
    screen->exercises.Elements()[0]->RewardClick();
    // The prize of exercise 1 is still unanswered at this point. Closing would otherwise send -2
    // for it and collect the same prize twice.
    screen->Close();
    w.Frames(30);
    ASSERT_FALSE(screen->visible());
    EXPECT_EQ(w.CompletionArguments(), std::vector<std::int32_t>({1})) << "the closing's collection waits for the one in flight";
    Collected(1);
    w.Answer({ItemStack::Money(2)});
    EXPECT_FALSE(screen->visible()) << "the redraw of a closed screen does nothing";
    // The reward screen does not depend on the task screen: the prize was granted, so it is shown
    // even though the rows are gone.
    EXPECT_EQ(w.RewardHeader(), "Reward");
}

TEST_F(TaskActionTest, AStoppedTaskActionIgnoresItsCallbacksAndItsTimerGoesWithIt) {
    Start();
    ASSERT_FALSE(behaviour->completionTimer.curTime().IsNull());
    behaviour->Stop();
    EXPECT_EQ(w.collections.back(), "remove task");
    // Emptied so that the checks below see just what happens after the stop, including a second
    // removal when the behaviour is destroyed.
    w.collections.clear();
    Progress(0, 3);
    // The click and the timer's callback are called by hand, as either may still arrive after the
    // stop. Neither may send a request, open the screen or queue a popup.
    behaviour->OnClick();
    behaviour->TimerCompleted();
    w.Frames(5);
    EXPECT_TRUE(w.collections.empty());
    EXPECT_TRUE(w.CompletionArguments().empty());
    EXPECT_FALSE(screen->visible());
    EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty());
    behaviour.reset();
    EXPECT_TRUE(w.collections.empty()) << "removed once";
    // One second more than the node's 600, so a timer that had outlived the behaviour would have
    // sent -3 by now.
    w.Advance(601);
    EXPECT_TRUE(w.CompletionArguments().empty()) << "the timer went with its behaviour";
}

}  // namespace
}  // namespace tamrows::client::testing
