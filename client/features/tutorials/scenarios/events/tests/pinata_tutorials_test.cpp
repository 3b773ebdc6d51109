/*
 * Plays the pinata starting tutorial and the lucky-draw tutorial on fake screens and checks the
 * free bat, the selected tab, the clicks that get through and the result of the run. Each test
 * pushes a screen, starts the tutorial, taps objects by path and advances frames, with 60 frames
 * counted as one second. Clicks are read back from the world's shared log, which the fixture does
 * not clear between the cases of a table.
 */
#include "client/features/tutorials/scenarios/events/pinata_tutorials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/events/pinata_event_screens.h"
#include "client/features/tutorials/steps/tests/support/pushed_screen.h"
#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "engine/host/input_script.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// The tabs every fake event screen here shares: the full-page reward line's tab, and the tab last
// selected.
class FakeEventTabs : public ICommonGameEventScreen {
public:
    SceneObject* mainTab() const override { return nullptr; }
    SceneObject* selected() const override { return selectedTab; }
    // Only records the tab and switches no page, so `selectedTab` stays null until a tutorial
    // selects something, and the tests use that null as "not yet".
    void Select(SceneObject* tab) override { selectedTab = tab; }
    SceneObject* GetTabWithWidget(GameEventWidgetKind kind) const override {
        // Just one widget kind has a tab; a request for another kind gets none.
        return kind == GameEventWidgetKind::FullPageRewardLine ? rewardLineTab : nullptr;
    }
    IGameEventShopView* GetShopWidget(GameEventShopType) const override { return nullptr; }
    IGameEventLeaderboardView* leaderboardWidget() const override { return nullptr; }
    IGameEventBattlePassView* battlePassWidget() const override { return nullptr; }
    IGameEventScoreWidget* scoreWidget() const override { return nullptr; }
    SceneObject* fullPageRewardLine() const override { return nullptr; }

    SceneObject* rewardLineTab = nullptr;
    SceneObject* selectedTab = nullptr;
};

// In C++ a function defined in one base does not implement the same pure virtual inherited through
// a separate base, so the shared members are overridden again here. The calls are qualified with
// FakeEventTabs because an unqualified one would dispatch back to this override and recurse
// without end.
class FakePinataScreen final : public UIScreen<>, public FakeEventTabs, public IPinataGameEventScreen {
public:
    SceneObject* mainTab() const override { return FakeEventTabs::mainTab(); }
    SceneObject* selected() const override { return FakeEventTabs::selected(); }
    void Select(SceneObject* tab) override { FakeEventTabs::Select(tab); }
    SceneObject* GetTabWithWidget(GameEventWidgetKind kind) const override { return FakeEventTabs::GetTabWithWidget(kind); }
    IGameEventShopView* GetShopWidget(GameEventShopType type) const override { return FakeEventTabs::GetShopWidget(type); }
    IGameEventLeaderboardView* leaderboardWidget() const override { return nullptr; }
    IGameEventBattlePassView* battlePassWidget() const override { return nullptr; }
    IGameEventScoreWidget* scoreWidget() const override { return nullptr; }
    SceneObject* fullPageRewardLine() const override { return nullptr; }
    SceneObject* pinataTutorial() const override { return bat; }
    SceneObject* hitButton() const override { return hit; }
    SceneObject* pinataDropAwards() const override { return awards; }

    SceneObject* bat = nullptr;
    SceneObject* hit = nullptr;
    SceneObject* awards = nullptr;
};

class FakeGachaScreen final : public UIScreen<>, public IGachaScreen {
public:
    SceneObject* rewardsList() const override { return rewards; }
    std::vector<SceneObject*> items() const override { return slots; }

    SceneObject* rewards = nullptr;
    std::vector<SceneObject*> slots;
};

// The members are public because the lambdas in the case tables reach the fixture through a plain
// PinataTutorialsTest reference, and protected members could not be used that way from a test's
// derived class.
class PinataTutorialsTest : public ::testing::Test {
public:
    ~PinataTutorialsTest() override { t.EndTutorials(); }

    // The pinata event screen; the free bat starts hidden. Its parts stand off the centre, where
    // the test layer's speech boxes stand.
    FakePinataScreen& PinataScreen() {
        // Each call pushes another screen with the same object names, so a caller that loops has
        // to close the previous one first.
        FakePinataScreen& screen = PushScreen<FakePinataScreen>(t, "Pinata");
        screen.bat = &t.Button("Bat", {-400, 300});
        screen.bat->SetActive(false);
        screen.hit = &t.Button("Hit", {400, -300});
        screen.awards = &t.Button("Awards", {400, 300});
        screen.rewardLineTab = &t.Button("Reward line tab", {-800, -400});
        return screen;
    }
    void Tap(const std::string& path) {
        engine::host::testing::InputScript script(t.w.host());
        script.TapOn(path);
        script.Run();
        t.Frames(2);
    }
    // Compares whole log lines over everything logged so far, so an entry left by an earlier case
    // would match too.
    bool Shown(const std::string& line) const { return std::find(t.log.begin(), t.log.end(), line) != t.log.end(); }

    TutorialWorld t;
};

// "The starting tutorial hides the free bat whatever way it ends."
TEST_F(PinataTutorialsTest, TheStartingTutorialHidesTheFreeBatWhateverWayItEnds) {
    struct Case {
        const char* name;
        bool withHitButton;
        // Takes the run from the bat's text to its end; the loop around it does the setup and the
        // checks that the cases share.
        std::function<void(PinataTutorialsTest&)> play;
        Result result;
    };
    const Case cases[] = {
        {"finished: the hit, the wait and the reward line's tab", true,
         [](PinataTutorialsTest& f) {
             // Awards is just somewhere to tap: this ends the free bat's text, and the next tap
             // goes to the button the tutorial asks for.
             f.Tap("Screen/Awards");
             f.Tap("Screen/Hit");
             // 250 frames: the four-second wait is 240, and ten are left for the tab to be
             // selected and the run to end.
             f.t.Frames(4 * 60 + 10);
         },
         Result::Finished},
        {"skipped at the free bat", true, [](PinataTutorialsTest& f) { f.t.layer->Skip(); }, Result::Skipped},
        {"aborted: no hit button", false,
         [](PinataTutorialsTest& f) {
             f.Tap("Screen/Awards");
             // Leaves the forced click without a target a second and a half to give up.
             f.t.Frames(90);
         },
         Result::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePinataScreen& screen = PinataScreen();
        // Only the screen's pointer is dropped; the Hit object stays on the stage, so the tutorial
        // fails for want of the part it reads from the screen.
        if (!c.withHitButton) screen.hit = nullptr;
        const korv::Task<Result> run = t.Start(PinataTutorials::StartingTutorial(nullptr));
        t.Frames(2);
        // Checked before the case is played, since the bat starts hidden and the later check would
        // otherwise pass without the tutorial having touched it.
        EXPECT_TRUE(screen.bat->ActiveSelf()) << "the free bat is shown";
        EXPECT_TRUE(t.layer->textActive());
        c.play(*this);
        t.Frames(2);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), c.result);
        EXPECT_FALSE(screen.bat->ActiveSelf());
        if (c.result == Result::Finished) {
            EXPECT_TRUE(Shown("Hit click 1")) << "the click reaches the hit button";
            EXPECT_EQ(screen.selected(), screen.rewardLineTab);
        } else {
            // A run that was skipped or aborted must not get as far as selecting the reward line's
            // tab.
            EXPECT_EQ(screen.selected(), nullptr);
        }
        // The next case reuses the same paths, so this run is ended and its screen closed and
        // given 30 frames to go.
        t.EndTutorials();
        screen.Close();
        t.Frames(30);
    }
}

// The reward line's tab is selected only after the 4-second wait.
TEST_F(PinataTutorialsTest, TheRewardLinesTabIsSelectedFourSecondsAfterTheHit) {
    FakePinataScreen& screen = PinataScreen();
    const korv::Task<Result> run = t.Start(PinataTutorials::StartingTutorial(nullptr));
    t.Frames(2);
    Tap("Screen/Awards");
    Tap("Screen/Hit");
    // With the two frames inside Tap this is 182 frames after the hit, about 3.03 seconds, so the
    // tab must still be unselected. The 70 frames below bring it to 252, or 4.2 seconds, just past
    // the wait.
    t.Frames(3 * 60);
    EXPECT_EQ(screen.selected(), nullptr);
    EXPECT_FALSE(run.IsCompleted());
    t.Frames(70);
    EXPECT_EQ(screen.selected(), screen.rewardLineTab);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

// The lucky draw: a touch on a draw item reaches it and ends the step; other UI input is blocked
// and a tap anywhere ends it as well.
TEST_F(PinataTutorialsTest, ATouchOnADrawItemReachesItAndEndsTheStep) {
    struct Case {
        const char* tapped;
        bool reaches;
    };
    const Case cases[] = {{"Item 1", true}, {"Other", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        // Both cases log to the same world, so the log is emptied to keep each lookup to its own
        // taps.
        t.log.clear();
        FakeGachaScreen& screen = PushScreen<FakeGachaScreen>(t, "Gacha");
        screen.rewards = &t.Button("Rewards", {-400, 300});
        screen.slots = {&t.Button("Item 0", {300, -300}), &t.Button("Item 1", {450, -300})};
        // Left out of `slots`, so the tutorial does not count it as a draw item; the test reaches
        // it by path alone.
        t.Button("Other", {-400, -300});
        const korv::Task<Result> run = t.Start(GachaOfferTutorial::Tutorial());
        t.Frames(2);
        EXPECT_EQ(t.layer->arrowTarget(), screen.rewards);
        Tap(std::string("Screen/") + c.tapped);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        // Checks both directions: the item's click must be in the log, and the other button's must
        // be absent even though that tap ended the step.
        EXPECT_EQ(Shown(std::string(c.tapped) + " click 1"), c.reaches);
        screen.Close();
        t.Frames(30);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
