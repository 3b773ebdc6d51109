/*
 * Follows one expedition from its start request to its closing, checking the state, the requests
 * sent and the screens queued on the way. A test first edits the expedition's data or adds a
 * progress record, then starts the system and reads the outcome. Requests wait in the sender until
 * the test answers them, so the state can be examined before the answer as well as after it. Some
 * tests drive the closing flow through a shutdown controller of their own, without starting the
 * system. The popup queue is static and shared between tests, so it has to be left empty.
 */
#include "client/features/expeditions/runtime/expedition_startup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_finish.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/runtime/resource_conversion_screen.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::ExpeditionState;
using configs::testing::MakeExpedition;
using configs::testing::MakeNode;

// One expedition (id 950, AutoStart) with a shutdown node and a location node, over the system.
struct Trip {
    Trip() {
        finish = MakeNode<configs::ENodeCharacterMilestone>(1, "finish");
        access = MakeNode<configs::ENodeSceneAccess>(2, "to the lagoon");
        access->scene = w.entities.world.lagoon;
        data = MakeExpedition(950, {finish, access});
        // With AutoStart a refresh sends the start request by itself. Tests that add a record
        // through Running() begin with the expedition already under way instead.
        data->accessibility = configs::ExpeditionAccessibility::AutoStart;
        // Completing this node begins the shutdown; the closing tests do so by setting its file id
        // in the record.
        data->beginShutDownAfter = finish;
        // The queue keeps what is offered, so the test sees it.
        TestMainScreen::acceptsAutoScreens = false;
    }
    // The accept flag and the queue are static and outlive the fixture, so both are put back for
    // the next test. The behaviours are stopped while the world still exists. The null checks
    // matter: some tests never call Start(), and a finished expedition has no walker.
    ~Trip() {
        TestMainScreen::acceptsAutoScreens = true;
        AutoScreens::ShowLaterQueue.clear();
        if (startup() != nullptr && startup()->active != nullptr) startup()->active->Refresh(nullptr, nullptr);
    }
    // Includes the first refresh, so the state and the requests can be checked as soon as it
    // returns.
    ExpeditionSystem& Start() {
        ExpeditionSystem& system = w.Start({data});
        system.Refresh();
        return system;
    }
    // Meant to be called before Start(), so that the first refresh finds the expedition running.
    // The module holds the same record object, so later edits through the returned pointer reach
    // it.
    std::shared_ptr<configs::ExpeditionProgress> Running() {
        auto record = std::make_shared<configs::ExpeditionProgress>();
        w.expedition.expeditions.Set(data, record);
        return record;
    }
    // Null until Start() has created the system.
    std::shared_ptr<ExpeditionStartup> startup() const { return w.system ? w.system->GetExpeditionStartup(*data) : nullptr; }
    // The closing flow offered to the popup queue, or null.
    std::shared_ptr<ExpeditionStartup::ExpeditionShutdownController> Queued() const {
        for (const auto& screen : AutoScreens::ShowLaterQueue) {
            if (auto controller = std::dynamic_pointer_cast<ExpeditionStartup::ExpeditionShutdownController>(screen)) return controller;
        }
        return nullptr;
    }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeCharacterMilestone> finish;
    std::shared_ptr<configs::ENodeSceneAccess> access;
    std::shared_ptr<configs::ExpeditionData> data;
};

// The state is Active while the request is still unanswered, so the two extra refreshes find
// nothing to start.
TEST(ExpeditionStartup, AStartIsSentExactlyOnceBeforeTheAnswer) {
    Trip t;
    ExpeditionSystem& system = t.Start();
    system.Refresh();
    system.Refresh();
    EXPECT_EQ(t.w.Count<modules::Expedition::StartExpedition>(), 1u);
    EXPECT_EQ(t.startup()->state, ExpeditionState::Active);
    t.w.PlayAll();
    EXPECT_EQ(t.w.Count<modules::Expedition::StartExpedition>(), 1u);
    ASSERT_NE(t.startup()->active, nullptr);
    EXPECT_NE(t.startup()->progress, nullptr);
    TestMainScreen::acceptsAutoScreens = true;
}

TEST(ExpeditionStartup, ARefusedStartIsTriedAgain) {
    Trip t;
    ExpeditionSystem& system = t.Start();
    ASSERT_EQ(t.w.Count<modules::Expedition::StartExpedition>(), 1u);
    // The request is failed before it is popped, since front() no longer refers to it afterwards.
    // The frame that follows lets the waiting flow see the failure.
    t.w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    t.w.sender->pending.pop_front();
    t.w.Frames(1);
    EXPECT_EQ(t.startup()->state, ExpeditionState::Inactive) << "lowered to the derived state";
    system.Refresh();
    // Count() still includes the request already taken off the pending queue: the refused one and
    // the retry make 2.
    EXPECT_EQ(t.w.Count<modules::Expedition::StartExpedition>(), 2u);
    // The second start is refused too rather than dropped: a dropped request never completes, and
    // the flow awaiting it would keep it and the test's configs alive past the test.
    t.w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    t.w.sender->pending.pop_front();
}

// The node is completed before the start, so the very first refresh has to begin the closing. A
// zero timer skips the waiting state and leaves no walker; with a day the walker stays in place
// while the state is DeactivatingTimer.
TEST(ExpeditionStartup, TheShutdownNodeClosesByTheShutdownTimer) {
    struct Case {
        const char* name;
        korv::Duration timer;
        ExpeditionState state;
    };
    const std::vector<Case> cases = {
        {"zero: finished at once", korv::Duration::Zero, ExpeditionState::Finished},
        {"a day: closing on a timer", korv::Duration::DAY, ExpeditionState::DeactivatingTimer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trip t;
        t.data->shutDownTimer = c.timer;
        auto record = t.Running();
        record->completed.Set(t.finish->fileId, true);
        t.Start();
        EXPECT_EQ(t.startup()->state, c.state);
        const auto controller = t.Queued();
        ASSERT_NE(controller, nullptr);
        // False even for the zero timer: the flow offered first is the completion, not the close
        // that comes when a timer has run out.
        EXPECT_FALSE(controller->isClose);
        EXPECT_EQ(t.startup()->active != nullptr, c.state == ExpeditionState::DeactivatingTimer);
        AutoScreens::ShowLaterQueue.clear();
    }
}

// Two flows run in turn: the completion, whose answer sets the close timer, and the close itself
// once that timer has passed.
TEST(ExpeditionStartup, TheCloseTimerClosesAndAClosedFlowGivesTheNextCloseItsOwn) {
    Trip t;
    auto record = t.Running();
    record->completed.Set(t.finish->fileId, true);
    t.Start();
    ASSERT_EQ(t.startup()->state, ExpeditionState::DeactivatingTimer);
    const auto first = t.Queued();
    ASSERT_NE(first, nullptr);
    // Emptied so that a later Queued() can only find something offered from here on.
    AutoScreens::ShowLaterQueue.clear();
    // The completion's flow runs through: the server starts the close timer, a day away.
    korv::Task<void> flow = first->ShowScreen();
    ASSERT_EQ(t.w.Count<modules::Expedition::CompleteExpedition>(), 1u) << "sent at once away from the expedition's locations";
    t.w.PlayAll();
    ASSERT_TRUE(flow.IsCompleted());
    ASSERT_FALSE(flow.IsFaulted());
    ASSERT_FALSE(record->GetCloseTimer().IsNull());
    EXPECT_EQ(t.startup()->state, ExpeditionState::DeactivatingTimer);
    EXPECT_EQ(t.Queued(), nullptr);
    // 24 * 3600 + 1 is 86401 seconds, one more than the day the timer runs, so the close is due.
    t.w.Advance(24 * 3600 + 1);
    EXPECT_EQ(t.startup()->state, ExpeditionState::Finished) << "the refresh at the close timer";
    const auto second = t.Queued();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isClose);
    EXPECT_NE(second, first) << "the ended flow is not reused";
    korv::Task<void> closing = second->ShowScreen();
    EXPECT_EQ(t.w.Count<modules::Expedition::CloseExpedition>(), 1u);
    t.w.PlayAll();
    EXPECT_TRUE(closing.IsCompleted());
    TestMainScreen::acceptsAutoScreens = true;
    AutoScreens::ShowLaterQueue.clear();
}

// Finished is set by hand to give the refresh a state to leave. With an event attached the
// expedition goes back to Inactive; without one the same refresh keeps it Finished.
TEST(ExpeditionStartup, ACompletedEventExpeditionReturnsToInactive) {
    struct Case {
        const char* name;
        bool event;
        ExpeditionState state;
    };
    const std::vector<Case> cases = {{"event", true, ExpeditionState::Inactive}, {"no event", false, ExpeditionState::Finished}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trip t;
        t.data->accessibility = configs::ExpeditionAccessibility::SpecialEvent;
        if (c.event) t.data->questsHandledByEvent = configs::testing::MakeItem<configs::ExpeditionGameEventData>(960, "event");
        // The completion time lies just before the current clock, and no progress record is added,
        // so the expedition counts as done and not as running.
        t.w.expedition.completed.Set(t.data, korv::Timestamp(t.w.clock.now - 5));
        t.Start();
        t.startup()->state = ExpeditionState::Finished;
        t.startup()->Refresh();
        EXPECT_EQ(t.startup()->state, c.state);
        // Going back to Inactive must not send a start by itself; SpecialEvent has replaced the
        // fixture's AutoStart.
        EXPECT_EQ(t.w.Count<modules::Expedition::StartExpedition>(), 0u);
    }
}

// The record's major version 1 is behind the data's 2, which finishes the expedition at the first
// refresh. What gets queued is the startup itself, not a shutdown controller, and its ShowScreen()
// sends the closing request.
TEST(ExpeditionStartup, AnOutdatedExpeditionIsClosedWithItsCompensation) {
    Trip t;
    auto record = t.Running();
    record->majorVersion = 1;
    t.data->majorVersion = 2;
    t.Start();
    EXPECT_EQ(t.startup()->state, ExpeditionState::Finished);
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    EXPECT_EQ(AutoScreens::ShowLaterQueue[0], t.startup());
    korv::Task<void> flow = t.startup()->ShowScreen();
    const auto sent = t.w.Sent<modules::Expedition::CloseOutdatedExpedition>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->expedition, t.data);
    t.w.PlayAll();
    EXPECT_TRUE(flow.IsCompleted()) << "no compensation: no reward screen";
    AutoScreens::ShowLaterQueue.clear();
}

// Away from the location the completion is sent straight away, so the count is 1 and no box
// appears. On the lagoon the message box comes first and holds the request back, so the count is 0
// while it is open.
TEST(ExpeditionStartup, TheClosingMessageAndTheMoveHomeOnlyOnTheExpeditionsLocation) {
    struct Case {
        const char* name;
        bool onLocation;
    };
    for (const Case& c : {Case{"at home", false}, Case{"on the lagoon", true}}) {
        SCOPED_TRACE(c.name);
        Trip t;
        // Loaded in both cases, so a missing box at home means that the flow did not ask for one.
        t.w.LoadScreen<MessageBoxPopup>("MessageBoxPopup");
        if (c.onLocation) {
            // The current scene and the record's access node are set together so that they agree:
            // the access node leads to this same lagoon.
            t.w.scenes.scene = t.w.entities.world.lagoon;
            t.w.record->access = t.access;
        }
        // Built directly, with no system started, so the flow is tested apart from the startup
        // that would offer it.
        ExpeditionStartup::ExpeditionShutdownController controller(t.data, false);
        korv::Task<void> flow = controller.ShowScreen();
        t.w.Frames(3);
        auto* box = ScreenController::Instance()->GetTopScreen<MessageBoxPopup>();
        EXPECT_EQ(box != nullptr, c.onLocation);
        EXPECT_EQ(t.w.Count<modules::Expedition::CompleteExpedition>(), c.onLocation ? 0u : 1u);
        if (box != nullptr) box->Close();
        t.w.Frames(3);
        // The request is never answered here, so the flow may still be waiting for it. It is ended
        // explicitly, before the controller and the world it works with are gone.
        flow.DestroyIfSuspended();
        t.w.sender->pending.clear();
    }
}

// An empty response lets the flow run to its end, while one with rewards opens the screen and
// keeps the flow waiting until it is closed. That is why the screen and IsCompleted() have
// opposite expectations.
TEST(ExpeditionStartup, EmptyRewardsSkipTheConversionScreen) {
    struct Case {
        const char* name;
        bool rewards;
    };
    for (const Case& c : {Case{"no rewards", false}, Case{"converted items", true}}) {
        SCOPED_TRACE(c.name);
        Trip t;
        t.w.LoadScreen<ResourceConversionScreen>("ResourceConversionScreen");
        t.data->shutDownTimer = korv::Duration::Zero;
        auto record = t.Running();
        record->completed.Set(t.finish->fileId, true);
        ExpeditionStartup::ExpeditionShutdownController controller(t.data, false);
        korv::Task<void> flow = controller.ShowScreen();
        ASSERT_EQ(t.w.Count<modules::Expedition::CompleteExpedition>(), 1u);
        auto response = std::make_shared<configs::CompleteExpeditionResponse>();
        if (c.rewards) {
            response->rewards = {configs::ItemStack::Money(5)};
            response->convertedItems = std::vector<configs::ItemStack>{configs::ItemStack::ExpeditionItem(*t.finish, 2)};
        }
        auto request = t.w.Sent<modules::Expedition::CompleteExpedition>()[0];
        // The local pointer keeps the request alive; off the queue, it is answered only by the
        // lines below.
        t.w.sender->pending.clear();
        request->response = response;
        // The qualified name calls the base class's Success without virtual dispatch. No override
        // gets to work on the empty message, and the response assigned above stands.
        request->korv::RequestBase<void>::Success(korv::SharedMessage());
        t.w.Frames(3);
        auto* screen = ScreenController::Instance()->GetTopScreen<ResourceConversionScreen>();
        EXPECT_EQ(screen != nullptr, c.rewards);
        EXPECT_EQ(flow.IsCompleted(), !c.rewards);
        if (screen != nullptr) screen->Close();
        t.w.Frames(3);
        flow.DestroyIfSuspended();
    }
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// The finish node is done in every case. The message also needs the location node completed and
// the player standing there, and the last two cases each take away one of these.
TEST(ExpeditionSystem, TheFinishedMessageOnceOnTheExpeditionsLocationWhenALocationNodeIsDone) {
    struct Case {
        const char* name;
        bool accessDone, onLocation;
        int shown;
    };
    const std::vector<Case> cases = {
        {"the location node completed, standing on it", true, true, 1},
        {"the location node open", false, true, 0},
        {"standing elsewhere", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trip t;
        t.data->finishNode = t.finish;
        // Otherwise completing the finish node would begin the shutdown, and the state would not
        // be Active as required below.
        t.data->beginShutDownAfter = nullptr;
        auto record = t.Running();
        record->completed.Set(t.finish->fileId, true);
        if (c.accessDone) record->completed.Set(t.access->fileId, true);
        if (c.onLocation) t.w.record->access = t.access;
        // Each scene change's offer of the message for this expedition, taken off the queue.
        int shown = 0;
        const auto countQueued = [&] {
            for (const auto& screen : AutoScreens::ShowLaterQueue) {
                const auto message = std::dynamic_pointer_cast<ExpeditionFinish::FinishExpeditionMessage>(screen);
                // The queue may hold other screens, so both the type and the expedition have to
                // match.
                if (message != nullptr && message->data == t.data) ++shown;
            }
            // Cleared after each count, or a message from the first scene change would be counted
            // again after the second.
            AutoScreens::ShowLaterQueue.clear();
        };
        ExpeditionSystem& system = t.Start();
        ASSERT_EQ(t.startup()->state, ExpeditionState::Active);
        system.WorldSceneChanged(t.w.scene);
        countQueued();
        // The second change must add nothing; a message offered again would make the total 2
        // instead of 1.
        system.WorldSceneChanged(t.w.scene);
        countQueued();
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
