/*
 * Checks the tutorial steps that lead a player to a quest: opening its notification, forcing a
 * click on its icon, pointing at one of its exercises and walking through the questbook.
 * QuestSteps builds a world with one quest of two exercises and a home HUD that has no quest list
 * at first, so a test that needs the icon links the list itself or calls HudOnTop. A test wraps
 * one library call in a tutorial body, starts it, passes input events by hand and runs frames. It
 * then reads the result, the open panel and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/features/tutorials/steps/tests/support/steps_world.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/main_screen_quest_list.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;
using configs::testing::MakeNode;

// A tutorial of the one task.
template <class T>
DelayedTask TaskOf(std::function<korv::Task<T>()> make) {
    (void)co_await make();
}

// The steps world with the sample quest of two exercises on the lagoon, running (or only made,
// its expedition not running), and the home HUD whose quest list is the world's.
struct QuestSteps {
    explicit QuestSteps(bool running = true) {
        // The order matters: `first` is exercise 0 and `second` is exercise 1, and the questbook
        // tests pick an exercise by that index.
        first = MakeNode<configs::ENodeCharacterMilestone>(2, "find the reeds");
        second = MakeNode<configs::ENodeCharacterMilestone>(3, "cross the bridge");
        node = QuestWorld::Quest(1, "Lagoon quest", {first, second});
        // When not running, `quest` stays null and only the configuration node exists.
        if (running) {
            w.Begin({w.Expedition(7310, {node}, configs::ExpeditionAccessibility::AutoStart, false)});
            quest = w.Live(*node);
        }
        hud = &LoadHud(w);
    }
    // The quest's card in the HUD list, or null.
    engine::core::SceneObject* Card() const {
        // Tests compare this card with the arrow's target, so it has to be the same object that
        // the step finds for the quest.
        MainScreenQuestView* view = w.hub->AddQuestView(quest, false);
        return view != nullptr ? &view->Owner() : nullptr;
    }
    // The home HUD opened on top, listing the world's quests and holding its banners; the quest's
    // card, or null.
    engine::core::SceneObject* HudOnTop() {
        // The list and the banner container are linked before Show, so the HUD has both when it
        // opens.
        hud->questList = w.list;
        hud->mainScreenNotificationContainer = w.hud->container->Get<engine::ui::UiRect>();
        (void)w.entities.world.Run(MainScreen::Show().ShowTask());
        return Card();
    }
    // Runs frames until the tutorial has ended (at most `frames`).
    void RunOut(const korv::Task<Result>& run, int frames = 120) {
        // A tutorial that never ends leaves the loop at the bound with `run` incomplete, and the
        // caller's ASSERT then reports it instead of the test hanging.
        for (int i = 0; i < frames && !run.IsCompleted(); ++i) w.Frames(1);
    }

    // Declared first and so destroyed last, after the nodes and the quest below.
    StepsWorld w;
    std::shared_ptr<configs::ENodeCharacterMilestone> first, second;
    std::shared_ptr<configs::ENodeQuest> node;
    std::shared_ptr<ExpeditionQuestBehaviour> quest;
    MainScreen* hud = nullptr;
};

TEST(TutorialQuestSteps, AQuestWithoutALiveBehaviourAbortsAfterHalfASecond) {
    QuestSteps q(false);
    const std::shared_ptr<const configs::ENodeQuest> quest = q.node;
    const korv::Task<Result> run =
        q.w.Start(TaskOf<MainScreenNotificationViewQuest*>([quest] { return TutorialSteps::OpenQuest(quest); }));
    // 24 frames are 0.4 s and the next 12 make it 0.6 s, one on each side of the half second.
    q.w.Frames(24);
    EXPECT_FALSE(run.IsCompleted()) << "0.4 s: still waiting";
    q.w.Frames(12);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(q.w.entities.world.Logged("Tutorial aborted: Quest is not active"));
}

TEST(TutorialQuestSteps, AQuestWithoutAnIconAbortsBeforeAnyStep) {
    // The quest is running here, so the missing icon is the only reason left to abort.
    QuestSteps q;
    const std::shared_ptr<const configs::ENodeQuest> quest = q.node;
    MainScreen* hud = q.hud;
    ASSERT_EQ(hud->questList.Get(), nullptr) << "this HUD lists no quest";
    const korv::Task<Result> run =
        q.w.Start(TaskOf<MainScreenNotificationViewQuest*>([hud, quest] { return TutorialSteps::ForceClickQuest(*hud, quest); }));
    // Five frames leave no room for a wait: half a second alone would take 30.
    q.RunOut(run, 5);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(q.w.entities.world.Logged("Tutorial aborted: Quest doesn't have an icon"));
}

TEST(TutorialQuestSteps, ThePlayersClickOnTheQuestIconIsSwallowedYetTheNotificationOpens) {
    QuestSteps q;
    // Linking the list is enough to give the quest an icon; the HUD need not be opened.
    q.hud->questList = q.w.list;
    q.w.Frames(2);
    engine::core::SceneObject* card = q.Card();
    ASSERT_NE(card, nullptr);
    const std::shared_ptr<const configs::ENodeQuest> quest = q.node;
    MainScreen* hud = q.hud;
    const korv::Task<Result> run =
        q.w.Start(TaskOf<MainScreenNotificationViewQuest*>([hud, quest] { return TutorialSteps::ForceClickQuest(*hud, quest); }));
    q.w.Frames(2);
    EXPECT_EQ(q.w.layer->arrowTarget(), card);
    // The step only points so far; the notification must not open before the click.
    EXPECT_EQ(q.w.Panel(), nullptr);
    EXPECT_TRUE(q.w.Passes(*card, InputEvent::Down));
    // Passes is more than a question: sending the Click through the filter is what finishes the
    // step, so Down has to be tried before it.
    EXPECT_FALSE(q.w.Passes(*card, InputEvent::Click)) << "the click finishes the step but never reaches the icon";
    q.RunOut(run);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    // The icon never received its click, so the panel was opened by the step itself, as the logged
    // reason shows.
    EXPECT_NE(q.w.Panel(), nullptr);
    EXPECT_TRUE(q.w.entities.world.Logged("Showing Quest Notification for Lagoon quest; reason: Tutorial force open"));
}

TEST(TutorialQuestSteps, AQuestHintPointsAtItsExerciseAndFailsOnADoneOne) {
    // `allow` goes to QuestHint, `done` completes the exercise beforehand, and `click` ends the
    // hint by input instead of by time.
    struct Case {
        const char* name;
        bool allow;
        bool done;
        bool click;
        Result result;
        bool panelOpen;
    };
    const std::vector<Case> cases = {
        {"forced: the click on the exercise ends it and the view closes", false, false, true, Result::Finished, false},
        {"allowed: the pointer goes after 5 s and the view stays open", true, false, false, Result::Finished, true},
        {"a done exercise aborts, and the stopped view is closed", false, true, false, Result::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestSteps q;
        // Completes the hinted exercise itself before the tutorial starts; the quest's first
        // exercise stays open.
        if (c.done) q.w.Done(*q.second);
        const std::shared_ptr<const configs::ENodeQuest> quest = q.node;
        const std::shared_ptr<const configs::ExpeditionNode> exercise = q.second;
        const bool allow = c.allow;
        const korv::Task<Result> run =
            q.w.Start(TaskOf<void>([quest, exercise, allow] { return TutorialSteps::QuestHint(quest, exercise, allow); }));
        // About 0.7 s, enough for the view to open and the arrow to appear, yet well short of the
        // pointer's 5 s.
        q.w.Frames(40);
        if (c.done) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_TRUE(q.w.entities.world.Logged("Tutorial aborted: Quest already completed"));
        } else {
            MainScreenNotificationViewQuest* panel = q.w.Panel();
            ASSERT_NE(panel, nullptr);
            // Looks the row up by its node, so the check does not depend on the order in which
            // rows are shown.
            MainScreenNotificationViewQuestExercise* row =
                panel->exercises.Find([&exercise](MainScreenNotificationViewQuestExercise& r) { return r.node == exercise; });
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(q.w.layer->arrowTarget(), &row->Owner()) << "the pointer is at the hinted exercise, not the first";
            if (c.click) {
                EXPECT_FALSE(q.w.Passes(row->Owner(), InputEvent::Click));
            } else {
                // 330 frames are 5.5 s, so the pointer runs out on its own.
                q.w.Frames(330);
            }
            q.RunOut(run);
            ASSERT_TRUE(run.IsCompleted());
        }
        EXPECT_EQ(run.GetResult(), c.result);
        // Gives the view a second to close, and in the allowed row shows that it stays open even
        // then.
        q.w.Frames(60);
        EXPECT_EQ(q.w.Panel() != nullptr, c.panelOpen);
    }
}

TEST(TutorialQuestSteps, TheQuestbookWalkOnAnExerciseWithoutHelpBuildsNoHelpStepClosesTheScreensAndAnswersFalse) {
    QuestSteps q;
    engine::core::SceneObject* card = q.HudOnTop();
    ASSERT_NE(card, nullptr);
    const std::shared_ptr<const configs::ENodeQuest> quest = q.node;
    // Starts as true, so a false at the end must have been written by the walk.
    bool answer = true;
    // The lambda captures nothing. The node is a by-value parameter and lives in the coroutine,
    // while `out` refers to the local above, which must outlive the tutorial.
    auto walk = [](std::shared_ptr<const configs::ENodeQuest> node, bool& out) -> DelayedTask {
        out = co_await TutorialSteps::OpenQuestbookAndHelp(node, nullptr, nullptr, nullptr, 1);
    };
    const korv::Task<Result> run = q.w.Start(walk(quest, answer));
    q.w.Frames(2);
    EXPECT_EQ(q.w.layer->arrowTarget(), card) << "first the forced click on the quest's icon";
    // The blocked click finishes the forced step, and the walk goes on from there.
    EXPECT_FALSE(q.w.Passes(*card, InputEvent::Click));
    q.RunOut(run);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_FALSE(answer) << "the second exercise offers no help";
    EXPECT_TRUE(q.w.entities.world.Logged("Showing Quest Notification for Lagoon quest; reason: Tutorial force open"));
    EXPECT_EQ(ScreenController::Instance()->GetTopScreen<MainScreen>(), q.hud) << "the screens are closed down to the HUD";
}

TEST(TutorialQuestSteps, TheQuestbookWalkOutsideTheExerciseListFailsWithAnIndexError) {
    QuestSteps q;
    engine::core::SceneObject* card = q.HudOnTop();
    ASSERT_NE(card, nullptr);
    const std::shared_ptr<const configs::ENodeQuest> quest = q.node;
    // Index 2 is one past the end, as the quest's two exercises are 0 and 1.
    const korv::Task<Result> run = q.w.Start(TaskOf<bool>([quest] { return TutorialSteps::OpenQuestbookAndHelp(quest, nullptr, nullptr, nullptr, 2); }));
    q.w.Frames(2);
    // The icon step still runs and blocks this click, so the bad index shows only after it.
    EXPECT_FALSE(q.w.Passes(*card, InputEvent::Click));
    q.RunOut(run);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed) << "thrown, never a read past the list";
}

}  // namespace
}  // namespace tamrows::client::testing
