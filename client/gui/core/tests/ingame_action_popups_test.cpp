/*
 * Checks how in-game actions and the queue of automatic popups wait for each other once
 * InstallIngameActionPopups has connected them. An action run through ExecuteBase waits for the
 * popup on screen to close, and an action that queues itself is opened by the queue through
 * ShowScreen and holds it until the returned task completes. The tests control the timing by
 * completing those tasks by hand and stepping frames in between. The queue and the action seams
 * are shared between tests, so the fixture resets the one and restores the other.
 */
#include "client/gui/core/ingame_action_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/tests/support/screen_world.h"
#include "client/startup/ingame_actions.h"

namespace tamrows::client::testing {
namespace {

// Reports that automatic screens may be pushed at any time, so in these tests only the queue holds
// a popup back.
class Hud : public StepScreen, public IMainScreen {
public:
    bool safeToPushAutoScreen() const override { return true; }
    engine::core::SceneObject* bannerContainer() override { return nullptr; }
};

// A popup that stays shown until Finish.
class HeldPopup final : public IShowLaterScreen {
public:
    // Completes a task that Finish has not, so that nothing awaiting it stays pending once the
    // popup is gone.
    ~HeldPopup() override {
        if (done && !done->GetTask().IsCompleted()) done->SetResult();
    }
    korv::Task<void> ShowScreen() override {
        ++shown;
        // A completion source can complete only once, so each showing gets a new one.
        done.emplace();
        return done->GetTask();
    }
    std::int32_t screenPriority() const override { return 0; }
    void Finish() { done->SetResult(); }
    int shown = 0;
    std::optional<korv::TaskCompletionSource<void>> done;
};

// An action that records its execution and, when `queues`, offers itself to the popup queue; its
// screen stays shown until the test closes it.
class RecordingAction final : public BaseIngameAction {
public:
    std::string Route() const override { return "record"; }
    korv::Task<void> Execute(const ActionValues&) override {
        ++executed;
        // The task from QueueSelf does not cover the screen's lifetime: the queuing test finds it
        // complete while the screen has yet to be closed.
        return queues ? QueueSelf() : korv::Task<void>::Completed();
    }
    std::optional<std::int32_t> screenPriority() const override {
        return queues ? std::optional<std::int32_t>(50) : std::nullopt;
    }
    korv::Task<void> ShowScreen() override {
        ++shown;
        screen.emplace();
        return screen->GetTask();
    }
    bool queues = false;
    int executed = 0;
    int shown = 0;
    std::optional<korv::TaskCompletionSource<void>> screen;
};

class IngameActionPopupsTest : public ::testing::Test {
protected:
    IngameActionPopupsTest() {
        AutoScreens::ResetAll();
        world.LoadedScreen<Hud>("Main");
        (void)UIScreen<>::ShowRaw<Hud>();
        world.Frames();
        // Saved before the install call below changes the seams, so the destructor can put back
        // what was there.
        saved = BaseIngameAction::Seams();
        InstallIngameActionPopups();
    }
    ~IngameActionPopupsTest() override {
        BaseIngameAction::Seams() = saved;
        AutoScreens::ResetAll();
    }
    ScreenWorld world;
    IngameActionSeams saved;
};

TEST_F(IngameActionPopupsTest, AnActionWaitsForAQueuedPopupToClose) {
    auto popup = std::make_shared<HeldPopup>();
    AutoScreens::ShowLater(popup);
    // With the queue free, the popup is shown within the ShowLater call, without a frame in
    // between.
    ASSERT_EQ(popup->shown, 1);
    auto action = std::make_shared<RecordingAction>();
    korv::Task<void> run = action->ExecuteBase({});
    world.Frames(3);
    EXPECT_EQ(action->executed, 0) << "the popup is still showing";
    EXPECT_FALSE(run.IsCompleted());
    popup->Finish();
    world.Frames();
    EXPECT_EQ(action->executed, 1);
    EXPECT_TRUE(run.IsCompleted());

    // With the queue free the action runs at once.
    korv::Task<void> again = action->ExecuteBase({});
    EXPECT_EQ(action->executed, 2);
    EXPECT_TRUE(again.IsCompleted());
}

TEST_F(IngameActionPopupsTest, AQueuingActionIsOpenedByTheQueueOnceAndHoldsItWhileShown) {
    auto popup = std::make_shared<HeldPopup>();
    AutoScreens::ShowLater(popup);
    auto action = std::make_shared<RecordingAction>();
    action->queues = true;
    // Offered twice while another popup shows: queued once, at the action's priority.
    action->Seams().showLater(action, 50);
    action->Seams().showLater(action, 50);
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    EXPECT_EQ(AutoScreens::ShowLaterQueue.front()->screenPriority(), 50);
    EXPECT_EQ(action->shown, 0);

    popup->Finish();
    world.Frames(2);
    EXPECT_EQ(action->shown, 1);
    EXPECT_FALSE(AutoScreens::free()) << "the action's screen holds the queue";
    action->screen->SetResult();
    world.Frames(2);
    EXPECT_TRUE(AutoScreens::free());
    // Still 1 after two more frames: the second offer left no entry behind that would open the
    // action again.
    EXPECT_EQ(action->shown, 1);

    // Executing a queuing action (once the queue is free) offers it again.
    korv::Task<void> run = action->ExecuteBase({});
    EXPECT_TRUE(run.IsCompleted());
    world.Frames(2);
    EXPECT_EQ(action->executed, 1);
    EXPECT_EQ(action->shown, 2);
    // Ends the second showing, so the action no longer holds the queue when the fixture is torn
    // down.
    action->screen->SetResult();
    world.Frames();
}

}  // namespace
}  // namespace tamrows::client::testing
