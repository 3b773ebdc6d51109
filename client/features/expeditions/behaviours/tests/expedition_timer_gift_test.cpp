/*
 * Drives a timed gift through a simulated expedition: the start request and its answer, the HUD
 * icon, the map object, the two popup timers and the screen that counts down. Tests shape the
 * gift, and where needed its progress record, before the system starts, then move the simulated
 * clock and read what was sent, queued or shown. In the progress record, t is the time the gift
 * becomes ready and c turns 1 once the reminder has been seen. Popups and HUD icon providers live
 * in process-wide state, which the fixture's helpers read directly.
 */
#include "client/features/expeditions/behaviours/expedition_timer_gift.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/tests/support/collection_world.h"
#include "client/features/expeditions/screens/timer_gift_screen.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/world_objects/features/timer_gift_entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// A timed gift of ten minutes paying 7 coins, its map object (scene id 3 on the lagoon) and its
// screen; the popup queue is kept for the test to read and the HUD's special icons are the
// registry's.
class GiftFixture {
public:
    // The callbacks capture this, so a fixture must stay at the address where it was built. The
    // setUp cast is unchecked, so every component handed to it has to be a
    // TimerGiftEntityBehaviour.
    GiftFixture() {
        gift->duration = korv::Duration(600);
        gift->showBeforeEventEnd = korv::Duration(300);
        gift->award = {configs::ItemStack::Money(7)};
        gift->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 3);
        w.Run({gift});
        w.setUp = [this](engine::core::Component& behaviour) { static_cast<TimerGiftEntityBehaviour&>(behaviour).node = gift; };
        screen = &w.Screen<TimerGiftScreen>("TimerGiftScreen", [this](TimerGiftScreen& s, engine::core::SceneObject& o) {
            // The countdown text gets a parent group of its own, because the screen hides the
            // group and not the text; tests reach it through timer->Owner().Parent().
            engine::core::SceneObject& group = w.Part("Countdown", o);
            s.timer = &w.Part<LText>("Timer", group);
            s.takeRewardButton = &w.Part<engine::ui::Button>("Take", o);
            s.showButton = w.Part("Rewards", o).Get<engine::ui::UiRect>();
            s.descText = &w.Part<LText>("Waiting", o);
            s.descCompleteText = &w.Part<LText>("Ready", o);
        });
    }

    // The expedition closing `closeIn` seconds from now (0: no close time), its system started and
    // answered; the map object placed.
    void Start(std::int64_t closeIn, bool answer = true) {
        // Set before w.Start, since the close time decides whether the gift may start at all. Zero
        // becomes the default Timestamp, meaning no close time, so it can't be used for "closing
        // now"; 3600 becomes now + 3600.
        w.running->closeTimer = closeIn == 0 ? korv::Timestamp() : korv::Timestamp(static_cast<std::int32_t>(w.clock.now + closeIn));
        w.Start({w.data});
        // With answer false the start request stays pending, which lets a test stop the behaviour
        // or refuse the request first.
        if (answer) w.PlayAll();
        object = &w.Object<TimerGiftEntityBehaviour>("Gift");
    }
    // Null when the system has no processor for the gift or one of another type, so callers assert
    // on the result before using it.
    std::shared_ptr<ExpeditionTimerGift> Behaviour() const {
        return std::dynamic_pointer_cast<ExpeditionTimerGift>(w.system->GetNodeProcessor(gift.get()));
    }
    // The gift's popups in the queue: "reminder" or "ready".
    static std::vector<std::string> Queued() {
        // Popups of other types are skipped and queue order is kept, so a comparison also checks
        // which popup came first.
        std::vector<std::string> found;
        for (const AutoScreens::Screen& entry : AutoScreens::ShowLaterQueue) {
            if (const auto* popup = dynamic_cast<const ExpeditionTimerGift::ShowRemind*>(entry.get())) {
                found.push_back(popup->isReminder ? "reminder" : "ready");
            }
        }
        return found;
    }
    // Counts every registered provider, not just this gift's, so the expected 1 also rules out a
    // duplicate registration.
    static std::size_t Providers() { return TemporaryEventSystem::Current().specialIconProviders().size(); }
    // Seconds from the start to a timer's pending time; -1 when idle.
    std::int64_t In(const Timer& timer) const { return timer.curTime().IsNull() ? -1 : timer.curTime().value - start; }

    // Must stay the first member: hud and start are initialised from it, and it has to outlive
    // them on destruction.
    CollectionWorld w;
    KeptHud hud{w};
    std::shared_ptr<configs::ENodeTimerGift> gift = MakeNode<configs::ENodeTimerGift>(1, "gift");
    TimerGiftScreen* screen = nullptr;
    TimerGiftEntityBehaviour* object = nullptr;
    // Taken once at construction and not moved by Advance, so In() measures from the same origin
    // throughout a test.
    const std::int64_t start = w.clock.now;
};

TEST(TimerGift, ItStartsOnlyWhenTheCountdownEndsBeforeTheExpeditionClosesAndAnnouncesByItsWindows) {
    struct Case {
        const char* name;
        std::int64_t closeIn;
        std::int32_t showBefore;
        std::int32_t disableBefore;
        bool started;
        std::int64_t reminderIn;  // -1: none armed
        std::vector<std::string> popups;  // after the countdown, then up to a second before the close
    };
    // The reminder is due at closeIn - showBefore: 3600 - 300 = 3300, while 700 - 1000 = -300 is
    // already past and arms nothing. The start needs the 600 second countdown to end strictly
    // before closeIn - disableBefore: closing at 600 is too late, and so is 2000 - 2000 = 0.
    // Without a close time neither window applies, so a disableBefore of 2000 blocks nothing.
    const std::vector<Case> cases = {
        {"an hour left: the notice at the gift's time and the reminder five minutes before the close", 3600, 300, 0, true, 3300,
         {"ready", "reminder"}},
        {"showBeforeEventEnd of zero: no reminder popup at all, only the gift-ready notice", 3600, 0, 0, true, -1, {"ready"}},
        {"closing within showBeforeEventEnd: the reminder's time has come, the notice still works", 700, 1000, 0, true, -1,
         {"ready"}},
        {"no close time (an expedition not shutting down): started, nothing to remind of", 0, 300, 2000, true, -1, {"ready"}},
        {"closing when the countdown ends: not started", 600, 300, 0, false, -1, {}},
        {"closing within disableBeforeEventEnd: not started", 2000, 300, 2000, false, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftFixture f;
        // Replaces the fixture's 300 seconds before Start, because the timers are armed while the
        // system starts.
        f.gift->showBeforeEventEnd = korv::Duration(c.showBefore);
        f.gift->disableBeforeEventEnd = korv::Duration(c.disableBefore);
        f.Start(c.closeIn);
        const std::shared_ptr<ExpeditionTimerGift> behaviour = f.Behaviour();
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(f.w.Count<modules::Expedition::StartNode>(), c.started ? 1u : 0u);
        EXPECT_EQ(behaviour->isActive(), c.started);
        EXPECT_EQ(f.Providers(), c.started ? 1u : 0u) << "the HUD icon";
        EXPECT_EQ(f.object->controller()->spawned(), c.started) << "the map object";
        EXPECT_EQ(f.In(behaviour->showRemindTimer), c.reminderIn);
        EXPECT_EQ(f.In(behaviour->showCompleteTimer), c.started ? 600 : -1);
        // The clock stops at 600 so that the ready notice is queued before the later reminder. For
        // 3600 the second step is 2999, ending at 3599, one second before the close. The case
        // without a close time uses the same 3600.
        f.w.Advance(600);
        f.w.Advance((c.closeIn == 0 ? 3600 : c.closeIn) - 601);
        EXPECT_EQ(GiftFixture::Queued(), c.popups);
    }
}

TEST(TimerGift, AGiftStartedBeforeARestartRegainsItsIconAndTimersWithoutARequest) {
    for (const std::int32_t seen : {0, 1}) {
        SCOPED_TRACE(seen == 0 ? "not reminded yet: the reminder is armed" : "reminded: no reminder");
        GiftFixture f;
        // A record that already holds a time marks the gift as started. It has to exist before
        // Start, or the behaviour would send a start request.
        configs::ExpeditionNodeProgress& record = f.w.Record(*f.gift);
        record.t = korv::Timestamp(static_cast<std::int32_t>(f.w.clock.now + 120));
        record.c = seen;
        f.Start(3600);
        const std::shared_ptr<ExpeditionTimerGift> behaviour = f.Behaviour();
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(f.w.sender->sent.size(), 0u) << "no request";
        EXPECT_TRUE(behaviour->isActive());
        EXPECT_EQ(f.Providers(), 1u);
        EXPECT_TRUE(f.object->controller()->spawned());
        EXPECT_EQ(f.In(behaviour->showRemindTimer), seen == 0 ? 3300 : -1);
        // Taken from the record's t, 120 seconds ahead, and not from the gift's full duration of
        // 600.
        EXPECT_EQ(f.In(behaviour->showCompleteTimer), 120);
        // A later refresh keeps the single registration.
        f.w.expedition.NotifyChanges();
        f.w.Frames(2);
        EXPECT_EQ(f.Providers(), 1u);
    }
}

TEST(TimerGift, AStopEndsTheIconTheTimersAndAStartStillAwaited) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "running" : "the start not answered yet");
        GiftFixture f;
        f.Start(3600, answered);
        const std::shared_ptr<ExpeditionTimerGift> behaviour = f.Behaviour();
        ASSERT_NE(behaviour, nullptr);
        behaviour->Stop();
        // In the unanswered case this delivers the start's answer after Stop, and that late answer
        // must not activate the gift.
        f.w.PlayAll();
        EXPECT_FALSE(behaviour->isActive());
        EXPECT_EQ(f.Providers(), 0u);
        EXPECT_EQ(f.In(behaviour->showRemindTimer), -1);
        EXPECT_EQ(f.In(behaviour->showCompleteTimer), -1);
        // Runs past both times at which a popup would have been due, 600 and 3300, so a timer left
        // armed would show up in the queue.
        f.w.Advance(3599);
        EXPECT_TRUE(GiftFixture::Queued().empty());
    }
}

TEST(TimerGift, ARefusedStartIsNotTriedAgain) {
    GiftFixture f;
    f.Start(3600, false);
    f.w.RefuseAll();
    // A change notification and a minute of play both give the behaviour occasion to try again;
    // the count of one StartNode below proves that it doesn't.
    f.w.expedition.NotifyChanges();
    f.w.Advance(60);
    const std::shared_ptr<ExpeditionTimerGift> behaviour = f.Behaviour();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(f.w.Count<modules::Expedition::StartNode>(), 1u);
    EXPECT_FALSE(behaviour->isActive());
    EXPECT_EQ(f.Providers(), 0u);
    EXPECT_TRUE(f.w.entities.world.Logged("refused")) << "the failure is logged";
}

TEST(TimerGift, TheReminderTellsTheServerOnlyWhileTheExpeditionIsOpen) {
    struct Case {
        const char* name;
        bool system;
        bool closed;
        bool shown;
    };
    for (const Case& c : {Case{"open: the interaction, then the screen", true, false, true},
                          Case{"reached after the expedition closed: no interaction request, no screen", true, true, false},
                          Case{"no running expedition: nothing", false, false, false}}) {
        SCOPED_TRACE(c.name);
        GiftFixture f;
        // The record is present in all three cases, so the outcome depends on the expedition's
        // state and not on a missing gift time.
        f.w.Record(*f.gift).t = korv::Timestamp(static_cast<std::int32_t>(f.w.clock.now + 120));
        if (c.system) f.Start(3600);
        // Moved one second into the past after Start, so the system is running and the gift
        // started, yet the expedition has closed.
        if (c.closed) f.w.running->closeTimer = korv::Timestamp(static_cast<std::int32_t>(f.w.clock.now - 1));
        korv::Task<void> shown = ExpeditionTimerGift::ShowRemind(f.gift, true).ShowScreen();
        f.w.PlayAll(5);
        EXPECT_EQ(f.w.Count<modules::Expedition::InteractWithNode>(), c.shown ? 1u : 0u);
        EXPECT_EQ(f.screen->visible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(f.gift->GetNodeProgress()->c, 1) << "the shared rule marks the reminder as seen";
        }
        // Checked before Close: the task must finish in every case, whether nothing was shown or
        // the screen is still open.
        EXPECT_TRUE(shown.IsCompleted());
        f.screen->Close();
        f.w.Frames(3);
    }
}

TEST(TimerGiftScreen, OneSecondBeforeTheGiftsTimeItCountsDownThenShowsTheTakeRewardButtonByItself) {
    GiftFixture f;
    f.w.Record(*f.gift).t = korv::Timestamp(static_cast<std::int32_t>(f.w.clock.now + 1));
    (void)TimerGiftScreen::Show(f.gift);
    f.w.Frames(3);
    ASSERT_TRUE(f.screen->visible());
    // Flags in order: countdown group, take-reward button, waiting description, ready description.
    const auto shown = [&f] {
        return std::vector<bool>{f.screen->timer->Owner().Parent()->ActiveSelf(), f.screen->takeRewardButton->Owner().ActiveSelf(),
                                 f.screen->descText->Owner().ActiveSelf(), f.screen->descCompleteText->Owner().ActiveSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false})) << "countdown, waiting description";
    EXPECT_NE(f.screen->timer->text(), nullptr);
    // Reaches the gift's time exactly, which already counts as ready. Nothing is passed to the
    // screen again, so the switch has to come from the screen's own updates.
    f.w.Advance(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true})) << "take-reward button, ready description";
}

TEST(TimerGiftScreen, AGiftWithoutARecordShowsNeitherCountdownNorTakeRewardButton) {
    // No record is made, so there is no time to count towards; the screen falls back to the
    // waiting description alone.
    GiftFixture f;
    (void)TimerGiftScreen::Show(f.gift);
    f.w.Frames(3);
    ASSERT_TRUE(f.screen->visible());
    EXPECT_FALSE(f.screen->timer->Owner().Parent()->ActiveSelf());
    EXPECT_FALSE(f.screen->takeRewardButton->Owner().ActiveSelf());
    EXPECT_TRUE(f.screen->descText->Owner().ActiveSelf());
}

TEST(TimerGiftScreen, AnIconGivenItsGiftAfterTheTimeShowsReadyAndItsTapOpensTheScreen) {
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "after the time" : "before the time");
        GiftFixture f;
        // Built by hand without a running system: the icon needs just a behaviour and its
        // progress. The time is one second past or 60 seconds ahead.
        auto behaviour = std::make_shared<ExpeditionTimerGift>(f.gift);
        auto record = std::make_shared<configs::ExpeditionNodeProgress>();
        record->t = korv::Timestamp(static_cast<std::int32_t>(f.w.clock.now + (ready ? -1 : 60)));
        behaviour->setProgress(record);
        engine::core::SceneObject& object = f.w.Part("Icon", f.screen->Owner());
        auto& icon = object.Add<TimerGiftHudIcon>();
        icon.wait = &f.w.Part("Wait", object);
        icon.complete = &f.w.Part("Complete", object);
        icon.timer = &f.w.Part<LText>("Timer", object);
        // The parts are wired first because SetData has to show the right state at once; the
        // checks follow with no frame in between.
        icon.SetData(behaviour);
        EXPECT_EQ(icon.complete->ActiveSelf(), ready);
        EXPECT_EQ(icon.wait->ActiveSelf(), !ready);
        engine::ui::PointerData pointer;
        icon.OnPointerClick(pointer);
        f.w.Frames(3);
        EXPECT_TRUE(f.screen->visible());
        EXPECT_EQ(f.screen->node, f.gift);
    }
}

TEST(TimerGiftScreen, LeadingToAGiftOnAnotherSceneGoesToThatSceneFirst) {
    GiftFixture f;
    const auto bay = f.w.Location(12400, "Closed bay", false);
    f.gift->sceneRef = configs::SceneIdRef(bay, 3);
    // Gives the screen its gift without showing it, which is enough for the click handler.
    f.screen->SetData(f.gift);
    f.screen->OnShowTimerGiftClick();
    f.w.PlayAll(5);
    // Comparing the whole list checks the order as well: the map opens before the lead starts, and
    // no other step is taken.
    EXPECT_EQ(f.w.steps, (std::vector<std::string>{"open map Closed bay", "started"}));
}

TEST(TimerGift, TheMapObjectOpensTheScreenOfItsRunningGift) {
    GiftFixture f;
    f.Start(3600);
    // The tap below needs a spawned object to hit; the object knows its gift through the fixture's
    // setUp callback.
    ASSERT_TRUE(f.object->controller()->spawned());
    f.w.TapCentre();
    f.w.Frames(3);
    EXPECT_TRUE(f.screen->visible());
    EXPECT_EQ(f.screen->node, f.gift);
}

}  // namespace
}  // namespace tamrows::client::testing
