// The cart event over local play: the behaviour (its factory row, the start tutorial, the HUD
// mark, the closing of a window that ran out) and the cart screen (the start of an idle cart, the
// launches, the loading of a slot, the send panel and the wait's warning).
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/events/core/game_event_leaderboard_view.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/events/kinds/cart_event_registration.h"
#include "client/features/events/kinds/tests/support/cart_event_world.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"

namespace tamrows::client::testing {

namespace {

using configs::CartGameEventData;
using configs::ItemStack;

// The row of the client event factory the cart's config picks.
TEST(CartEventFactoryTest, ACartConfigGetsTheCartBehaviour) {
    CartEventWorld w;
    w.record->tutorialMask = 1;
    w.Load();
    auto progress = w.record;
    const GameEventSystem::BehaviourPtr made = GameEventSystem::ClientEventFactory(progress, w.startup);
    EXPECT_NE(std::dynamic_pointer_cast<CartGameEventBehaviour>(made), nullptr);
    const auto rows = GameEventSystem::FactoryRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const GameEventSystem::FactoryRow& row) { return row.order == 3; }));
}

// Tutorial 0 is queued once at priority 20 by the behaviour's start, and not at all once seen.
TEST(CartEventBehaviourTest, TheStartTutorialIsQueuedOnceUntilSeen) {
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "not seen");
        CartEventWorld w;
        w.SetCart({3, 3}, false, -10);
        if (seen) w.record->tutorialMask = 1;
        w.Load(true);
        std::size_t tutorials = 0;
        for (const auto& entry : AutoScreens::ShowLaterQueue) {
            if (dynamic_cast<GameEventBehaviour::StartTutorialDelayedImpl*>(entry.get()) != nullptr) {
                ++tutorials;
                EXPECT_EQ(entry->screenPriority(), 20);
            }
        }
        EXPECT_EQ(tutorials, seen ? 0U : 1U);
    }
}

// The HUD mark while a slot can be filled: only while the cart loads.
TEST(CartEventBehaviourTest, TheMarkShowsOnlyWhileALoadingSlotCanBeFilled) {
    struct Case {
        const char* name;
        bool started;
        std::int32_t timeIn;
        std::int32_t crates;
        bool mark;
    };
    const Case cases[] = {
        {"loading, crates held", true, 3600, 3, true},
        {"loading, too few crates", true, 3600, 2, false},
        {"waiting, the next cargo held", false, 3600, 9, false},
        {"window over, crates held", true, -1, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartEventWorld w;
        w.record->tutorialMask = 1;
        w.SetCart({3, 0}, c.started, c.timeIn);
        w.Crates(c.crates);
        CartGameEventBehaviour& behaviour = w.Load(true);
        EXPECT_EQ(behaviour.showExcMark(), c.mark);
    }
}

// An event found running closes a window that ran out while the player was away.
TEST(CartEventBehaviourTest, AnEventFoundRunningClosesAWindowThatRanOut) {
    CartEventWorld w;
    w.record->tutorialMask = 1;
    w.SetCart({3, 0}, true, -60);
    w.Load(false);
    ASSERT_EQ(w.world.Sent<modules::GameEvents::UpdateEvent>().size(), 1U);
    w.Play();
    EXPECT_FALSE(w.Cart().isStarted) << "the shared rule ended the cart";
    EXPECT_TRUE(w.behaviour->timer.curTime() == w.Cart().time) << "the timer waits for the wait's end";
}

class CartScreenTest : public ::testing::Test {
protected:
    CartScreenTest() { w.record->tutorialMask = 0b11; }
    CartEventWorld w;
};

// An idle cart opened starts its window and then shows the loading slots.
TEST_F(CartScreenTest, AnIdleCartOpenedStartsAndShowsTheSlots) {
    w.SetCart({3, 3}, false, -10);
    w.Load();
    CartGameEventScreen& screen = w.BuildScreen();
    w.Open();
    EXPECT_EQ(w.Sent(CartGameEventData::Start), 1U);
    screen.Refresh();
    EXPECT_EQ(w.Sent(CartGameEventData::Start), 1U) << "a refresh while it is sent sends no second start";
    w.Play();
    EXPECT_TRUE(w.Cart().isStarted);
    EXPECT_TRUE(screen.activeSate->ActiveSelf());
    EXPECT_FALSE(screen.timeoutState->ActiveSelf());
    EXPECT_EQ(screen.orders().size(), 2U);
    EXPECT_TRUE(w.behaviour->timer.curTime() == w.Cart().time) << "the loading window's timer";
}

// A window that ran out sends one launch however often the screen refreshes meanwhile; a cart
// without slots is never sent by the refresh.
TEST_F(CartScreenTest, OneLaunchIsInFlightAndACartWithoutSlotsIsNotFull) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> slots;
        std::int32_t timeIn;
        std::size_t launches;
    };
    const Case cases[] = {
        {"window over", {3, 0}, -10, 1},
        {"full cart", {0, 0}, 3600, 1},
        {"no slots, loading", {}, 3600, 0},
        {"partial cart, loading", {3, 0}, 3600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartEventWorld cw;
        cw.record->tutorialMask = 0b11;
        cw.SetCart(c.slots, true, c.timeIn);
        cw.Load();
        CartGameEventScreen& screen = cw.BuildScreen();
        cw.Open();
        screen.Refresh();
        screen.Refresh();
        EXPECT_EQ(cw.Sent(CartGameEventData::LaunchCart), c.launches) << "before the answer";
        cw.Play();
        screen.Refresh();
        cw.Play();
        EXPECT_EQ(cw.Sent(CartGameEventData::LaunchCart), c.launches) << "after the answer";
        EXPECT_FALSE(screen.launching());
    }
}

// Loading the last slot sends "Order" with the slot's stack; the refresh then sends the full cart,
// which pays the order and the bonus.
TEST_F(CartScreenTest, LoadingTheLastSlotSendsTheCartWithItsBonus) {
    w.SetCart({0, 3}, true, 3600, true);
    w.Crates(3);
    w.Load();
    CartGameEventScreen& screen = w.BuildScreen();
    w.Open();
    ASSERT_EQ(screen.orderList.Elements().size(), 2U);
    CartOrderView& slot = *screen.orderList.Elements()[1];
    engine::ui::PointerData tap;
    tap.button = engine::ui::PointerButton::Left;
    slot.OnPointerClick(tap);
    CartLoadTooltip& tooltip = *screen.loadTooltip.Get();
    EXPECT_EQ(tooltip.stack.amount, 3);
    EXPECT_EQ(CartEventWorld::Shown(tooltip.rewardsList), (std::vector<ItemStack>{ItemStack::Money(6)}));
    const std::int32_t before = w.Money();
    RunLogged(tooltip.Load());
    w.world.Frames(2);
    const auto orders = w.world.Sent<modules::GameEvents::Interact>();
    ASSERT_FALSE(orders.empty());
    ItemStack* carried = orders.back()->x.TryGetPtr<ItemStack>();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->amount, 3) << "x holds the slot's stack";
    w.Play();
    EXPECT_EQ(w.Sent(CartGameEventData::CompleteOrder), 1U);
    EXPECT_EQ(w.Sent(CartGameEventData::LaunchCart), 1U) << "the full cart left at once";
    EXPECT_EQ(w.Money() - before, 6 + 10) << "the order's reward and the bonus";
    EXPECT_FALSE(w.Cart().isStarted);
}

// Too few items send nothing; a refused order ends the load with the lock released and the
// tooltip left open.
TEST_F(CartScreenTest, ATooPoorOrFailedLoadKeepsTheTooltipOpen) {
    w.SetCart({3, 3}, true, 3600, true);
    w.Load();
    CartGameEventScreen& screen = w.BuildScreen();
    w.Open();
    w.Play();
    CartLoadTooltip& tooltip = *screen.loadTooltip.Get();
    tooltip.Show(w.Cart().requiredItems[0], {}, w.event, nullptr);
    RunLogged(tooltip.Load());
    w.world.Frames(3);
    EXPECT_EQ(w.Sent(CartGameEventData::CompleteOrder), 0U) << "EnsureEnough false sends nothing";
    w.Crates(3);
    RunLogged(tooltip.Load());
    w.world.Frames(3);
    ASSERT_EQ(w.Sent(CartGameEventData::CompleteOrder), 1U);
    EXPECT_TRUE(w.controller->locked()) << "locked while the order is sent";
    auto refused = w.world.sender->pending.front();
    w.world.sender->pending.pop_front();
    refused->Failure(std::make_exception_ptr(std::runtime_error("Event is not active")));
    w.world.Frames(3);
    EXPECT_FALSE(w.controller->locked());
    EXPECT_TRUE(tooltip.Owner().ActiveSelf()) << "the tooltip stays open";
    EXPECT_EQ(w.Cart().requiredItems[0].amount, 3);
}

// The wait's warning counts whole hours; the send button before any load shows the hint, after it
// the panel, whose full cart shows its text without the continue button and whose partial cart
// lists the order rewards of the empty slots only.
TEST_F(CartScreenTest, TheSendPanelAndTheWarning) {
    struct Case {
        const char* name;
        std::int32_t timeout;
        std::vector<std::int32_t> slots;
        bool firstOrderCompleted;
        std::int32_t hours;
        bool panel;
        bool fullText;
        std::vector<ItemStack> rewards;
    };
    const Case cases[] = {
        {"5 hours, nothing loaded yet", 5 * 3600, {3, 3}, false, 5, false, false, {}},
        {"90 minutes, one slot loaded", 90 * 60, {0, 3}, true, 1, true, false, {ItemStack::Money(6)}},
        {"two slots to load", 5 * 3600, {3, 3, 0}, true, 5, true, false, {ItemStack::Money(12)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartEventWorld cw;
        cw.record->tutorialMask = 0b11;
        cw.event->orderTimeoutDuration = korv::Duration(c.timeout);
        cw.SetCart(c.slots, true, 3600, c.firstOrderCompleted);
        cw.Load();
        CartGameEventScreen& screen = cw.BuildScreen();
        cw.Open();
        testing::RecordingTextTooltip::Load(cw.world.table().Create("Text tooltip"));
        const auto* warning = dynamic_cast<const korv::localization::LParamString<std::int32_t>*>(screen.timeoutText->text().get());
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->data(), c.hours);
        screen.OnSendButtonClick();
        cw.world.Frames(30);
        EXPECT_EQ(screen.sendPanel->ActiveSelf(), c.panel);
        // Before any order was loaded the button only says what to do first.
        EXPECT_EQ(testing::RecordingTextTooltip::Placeholders(),
                  c.panel ? std::vector<std::string>{} : std::vector<std::string>{"Для отрпавки выполни заказ"});
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        if (!c.panel) continue;
        EXPECT_EQ(screen.fullSendText->ActiveSelf(), c.fullText);
        EXPECT_EQ(screen.continueLoadingButton->ActiveSelf(), !c.fullText);
        EXPECT_EQ(CartEventWorld::Shown(screen.possibleRewards), c.rewards);
        screen.SetActiveSendPanel(false);
        cw.world.Frames(30);
        EXPECT_FALSE(screen.sendPanel->ActiveSelf());
    }
}

// The panel of a cart whose slots are all loaded (shown before the refresh sends it).
TEST_F(CartScreenTest, AFullCartsPanelShowsItsTextWithoutContinue) {
    w.SetCart({3}, true, 3600, true);
    w.Load();
    CartGameEventScreen& screen = w.BuildScreen();
    w.Open();
    w.Cart().requiredItems[0].amount = 0;
    screen.SetActiveSendPanel(true);
    w.world.Frames(30);
    EXPECT_TRUE(screen.sendPanel->ActiveSelf());
    EXPECT_TRUE(screen.fullSendText->ActiveSelf());
    EXPECT_FALSE(screen.continueLoadingButton->ActiveSelf());
    EXPECT_FALSE(screen.timeoutText->Owner().Parent()->ActiveSelf()) << "the warning group hides";
}

// Tutorial 1 starts (marked first) only when the leaderboard tab shows a leaderboard, and once.
TEST(CartRatingTutorialTest, StartsOnlyWithALeaderboard) {
    struct Case {
        const char* name;
        bool board;
        bool registered;
        std::size_t marks;
    };
    const Case cases[] = {
        {"no leaderboard system", false, false, 0},
        {"not yet in a leaderboard", true, false, 0},
        {"in a leaderboard", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartEventWorld w;
        w.record->tutorialMask = 1;
        auto board = configs::testing::MakeComponent<configs::GameEventScoringSystemWithLeaderboards>(2, "WagonScore");
        if (c.board) w.event->elements.push_back(board);
        w.SetCart({3, 3}, true, 3600);
        w.Load();
        if (c.registered) {
            auto& storage = w.record->GetComponentStorage(board->fileId)->GetOrCreateNew<configs::LeaderboardSystemStorage>();
            storage.leaderboardId = "group-1";
        }
        CartGameEventScreen& screen = w.BuildScreen([&w](CartGameEventScreen&, engine::core::SceneObject& o) {
            engine::core::SceneObject& page = w.Object("BoardPage", o);
            page.SetActive(false);
            w.Object("Board", page).Add<GameEventLeaderboardView>();
        });
        w.Open();
        screen.Refresh();
        std::size_t marks = 0;
        for (auto* mark : w.world.Sent<modules::GameEvents::MarkGameEventTutorialAsViewed>()) marks += mark->tutorialIndex == 1;
        EXPECT_EQ(marks, c.marks);
    }
}

// The in-game action "cart" opens the screen of the running cart event.
TEST_F(CartScreenTest, TheInGameActionOpensTheRunningCartsScreen) {
    w.SetCart({3, 3}, true, 3600);
    GameEventSystem::CreateSystem();
    InstallCartEvent();
    w.Load();
    CartGameEventScreen& screen = w.BuildScreen();
    GameEventSystem::Instance()->Init();
    w.world.Frames(3);
    const korv::Task<void> shown = BaseIngameAction::Seams().showCartEvent();
    w.world.Frames(5);
    EXPECT_TRUE(screen.visible());
    EXPECT_NE(screen.current, nullptr);
    screen.Close();
    w.world.Frames(30);
    EXPECT_TRUE(shown.IsCompleted());
    GameEventSystem::Instance()->Dispose();
    BaseIngameAction::Seams().showCartEvent = [] { return korv::Task<void>::Completed(); };
}

}  // namespace

}  // namespace tamrows::client::testing
