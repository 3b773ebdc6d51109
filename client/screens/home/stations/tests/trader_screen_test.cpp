/*
 * Checks the trader screen against a module whose state each test sets by hand: the progress
 * strip, the order cards, the cancel panel, the closing at departure and the delayed reward hint.
 * The screen reads that state when it refreshes, so a test changes the module before opening the
 * screen or before answering a request. Requests stay in the fake sender until Succeed or Refuse,
 * which lets a test look at the screen lock and the card in between. Award tooltips are recorded
 * in a static list that the constructor empties.
 */
#include "client/screens/home/stations/trader_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/screens/home/stations/tests/support/station_test.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/modules/home/trader.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeItem;

// An award tooltip template that remembers the stacks it was opened with.
class RecordingAwardTooltip final : public AwardToolTip {
public:
    // Static, so a test can read the record without holding the tooltip that was opened. It
    // outlives a single test for the same reason and must be cleared.
    static inline std::vector<std::vector<ItemStack>> shown;
    // Notes the stacks before the base class handles the data. The using-declaration below keeps
    // other SetData overloads of the base callable, which this override would otherwise hide.
    void SetData(Data data) override {
        shown.push_back(data.second);
        AwardToolTip::SetData(data);
    }
    using AwardToolTip::SetData;
};

// The trader screen over a Trader module whose visit takes 10 orders: progress positions with
// their five marks, order cards and the cancel panel with its stacks.
class TraderScreenTest : public StationTest {
protected:
    TraderScreenTest() {
        profile.Add(trader);
        data->totalOrderCount = 10;
        data->specialRewardItem = gift;
        loaded.Reload({wood, gift, data});
        trader.departure = korv::Timestamp(clock.now + 3600);
        // The place in this vector is the order id that the requests carry. The null third entry
        // stands for a card without an order.
        trader.orders = std::vector<std::shared_ptr<TraderOrder>>{Order(2), Order(3), nullptr};
        // Creates an empty list, because Reward() pushes through the optional and needs it to hold
        // a value.
        trader.rewards.emplace();
        // Registered under AwardToolTip rather than its own type, so that AwardToolTip::Show picks
        // up the recording version.
        auto& awards = Template<RecordingAwardTooltip, AwardToolTip>("AwardToolTip");
        awards.awardsList.view = ListTemplate(awards.Owner(), "Awards");
        RecordingAwardTooltip::shown.clear();
        screen = &Screen<TraderScreen>("TraderScreen", [this](TraderScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& strip = Part("Strip", o);
            engine::core::SceneObject& position = Part("Position", strip);
            auto& view = AddRead<TraderProgressView>(position);
            view.completed = &Part("Completed", position);
            view.cancelled = &Part("Cancelled", position);
            view.regular = &Part("Regular", position);
            view.regularGift = &Part("Gift", position);
            view.specialGift = &Part("Special gift", position);
            s.traderProgress.view = &view;
            engine::core::SceneObject& cards = Part("Cards", o);
            engine::core::SceneObject& card = Part("Card", cards);
            auto& animation = card.Add<SimpleAnimation>();
            animation.autoPlay = false;
            animation.SetClip(OneShotClip(1));
            auto& order = AddRead<TraderOrderView>(card);
            order.animation = &animation;
            order.activeGroup = &Part("Active", card);
            order.inactiveGroup = &Part("Inactive", card);
            s.orders.view = &order;
            engine::core::SceneObject& panel = Part("Cancel panel", o);
            s.cancelPanel = &AddRead<InlinePopup>(panel);
            s.cancelPanelResources.view = ListTemplate(panel, "At stake");
        });
    }
    // Both registries are shared beyond this fixture. The tooltip entry points into this test's
    // world, and the tutorial callback may hold a reference to a local of the test, so both are
    // dropped before the base destructor takes the world down.
    ~TraderScreenTest() override {
        GUIProvider::LoadedUIElements().erase(typeid(AwardToolTip));
        GuiServices::Reset();
    }

    std::shared_ptr<TraderOrder> Order(std::int32_t count) {
        auto order = std::make_shared<TraderOrder>();
        order->item = wood;
        order->count = count;
        return order;
    }
    // Slots count from 1: slot 2 pays at the strip element with index 1.
    void Reward(std::int32_t slot, std::vector<ItemStack> stacks) {
        auto reward = std::make_shared<TraderReward>();
        reward->slot = slot;
        reward->rewards = std::move(stacks);
        trader.rewards->push_back(reward);
    }
    void Open() {
        (void)TraderScreen::Show();
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    // "C" completed, "X" cancelled, "o" open, per position.
    std::string Strip() {
        // A position that carries both marks gives '?', which no expected strip contains, so an
        // overlap fails the comparison.
        std::string marks;
        for (TraderProgressView* view : screen->traderProgress.Elements()) {
            const bool done = view->completed->ActiveSelf(), gone = view->cancelled->ActiveSelf();
            marks += done && gone ? '?' : done ? 'C' : gone ? 'X' : 'o';
        }
        return marks;
    }

    TestGameClock clock{profile, 100000};
    modules::Trader trader;
    std::shared_ptr<configs::ItemData> wood = MakeItem<configs::ItemData>(0x5001, "wood");
    std::shared_ptr<configs::ItemData> gift = MakeItem<configs::ItemData>(0x5002, "golden tool");
    std::shared_ptr<configs::TraderData> data = MakeItem<configs::TraderData>(0x5003, "trader");
    configs::testing::LoadedConfigs loaded{{wood}};
    TraderScreen* screen = nullptr;
};

TEST_F(TraderScreenTest, FilledOrdersCompleteTheFirstPositionsAndCancelledOnesUseUpTheLast) {
    struct Case {
        std::int32_t filled, cancelled;
        const char* strip;
    };
    // With 3 filled and 2 cancelled, indexes 0 to 2 get C and indexes 9 and 8 get X. The counts of
    // 12 check that marks stop at the 10 positions instead of running past the strip.
    const std::vector<Case> cases = {
        {3, 2, "CCCoooooXX"}, {0, 0, "oooooooooo"}, {0, 2, "ooooooooXX"},
        {3, 0, "CCCooooooo"}, {12, 0, "CCCCCCCCCC"}, {0, 12, "XXXXXXXXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filled) + " filled, " + std::to_string(c.cancelled) + " cancelled");
        trader.filled = c.filled;
        trader.cancelled = c.cancelled;
        Open();
        EXPECT_EQ(Strip(), c.strip);
        screen->Close();
        world.Frames(60);
    }
}

TEST_F(TraderScreenTest, APositionWithTheSpecialItemShowsTheSpecialGiftOnly) {
    Reward(2, {ItemStack::Money(50)});
    Reward(5, {ItemStack::Money(50), ItemStack::Item(gift.get(), 1)});
    Open();
    TraderProgressView& plain = *screen->traderProgress.Elements()[1];
    TraderProgressView& special = *screen->traderProgress.Elements()[4];
    TraderProgressView& empty = *screen->traderProgress.Elements()[0];
    EXPECT_TRUE(plain.regular->ActiveSelf());
    EXPECT_TRUE(plain.regularGift->ActiveSelf());
    EXPECT_FALSE(plain.specialGift->ActiveSelf());
    EXPECT_TRUE(special.specialGift->ActiveSelf());
    EXPECT_FALSE(special.regular->ActiveSelf());
    EXPECT_FALSE(special.regularGift->ActiveSelf());
    EXPECT_TRUE(empty.regular->ActiveSelf());
    EXPECT_FALSE(empty.regularGift->ActiveSelf());
}

// The cancellation uses up position totalOrderCount - cancelled: with a reward there the panel
// shows exactly that reward and nothing is sent until it is confirmed.
TEST_F(TraderScreenTest, CancellingAsksFirstOnlyWhenThePositionAtStakePays) {
    struct Case {
        const char* name;
        std::int32_t cancelled;
        bool asks;
    };
    // With none cancelled, position 10 - 0 = 10 is at stake and pays. With one cancelled it is
    // position 9, and the reward on the neighbouring slot 8 must not be taken for it.
    const std::vector<Case> cases = {{"position 10 pays", 0, true}, {"position 9 pays nothing", 1, false}};
    Reward(10, {ItemStack::Money(70), ItemStack::Item(gift.get(), 1)});
    Reward(8, {ItemStack::Money(10)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of sent requests grows over the whole test, so it is emptied to count each
        // case from zero.
        sender->sent.clear();
        trader.cancelled = c.cancelled;
        Open();
        screen->orders.Elements()[1]->DeleteClick();
        world.Frames(2);
        EXPECT_EQ(screen->cancelPanel->Owner().ActiveSelf(), c.asks);
        EXPECT_EQ(Sent<modules::Trader::CancelOrder>().size(), c.asks ? 0u : 1u);
        if (c.asks) {
            EXPECT_EQ(Shown(screen->cancelPanelResources), (std::vector<ItemStack>{ItemStack::Money(70), ItemStack::Item(gift.get(), 1)}));
            screen->ConfirmCancelPanel();
        }
        const auto cancels = Sent<modules::Trader::CancelOrder>();
        ASSERT_EQ(cancels.size(), 1u);
        EXPECT_EQ(cancels[0]->orderId, 1);
        EXPECT_TRUE(world.controller->locked());
        // No frame passes between the answer and the next checks, so the rest of SendCancel has to
        // run within this call.
        Succeed();
        EXPECT_FALSE(world.controller->locked());
        EXPECT_EQ(screen->orderToCancel, -1);
        screen->Close();
        world.Frames(60);
    }
}

// A filled order swaps its card: until the clip's switch point the card keeps its old look and
// ignores taps; a reply without stacks opens no reward screen and the screen redraws.
TEST_F(TraderScreenTest, AFilledOrderSwapsItsCardAndIgnoresTapsMeanwhile) {
    // Five wood cover the order of 2, so the stock check passes without a shortage flow and the
    // request goes out at once.
    profile.inventory.items.Set(wood, 5);
    Open();
    TraderOrderView& card = *screen->orders.Elements()[0];
    card.SendClick();
    const auto fills = Sent<modules::Trader::CompleteOrder>();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->orderId, 0);
    (*trader.orders)[0] = Order(4);
    // The module already holds the replacement order of 4 at this point, because the refresh that
    // follows the answer reads it from there.
    Succeed<modules::Trader::CompleteOrder>();
    EXPECT_TRUE(card.isAnimationPlaying());
    // SetData stores the new order even during the swap; only the drawing waits for the switch
    // point.
    EXPECT_EQ(card.order()->count, 4) << "the screen redrew at once: no reward screen to wait for";
    card.DeleteClick();
    card.SendClick();
    EXPECT_TRUE(sender->sent.size() == 1u) << "taps during the swap send nothing";
    // Called by hand in place of the clip's event. It clears the playing flag, so the next tap
    // gets through.
    card.AnimationUpdate();
    EXPECT_FALSE(card.isAnimationPlaying());
    card.DeleteClick();
    EXPECT_EQ(Sent<modules::Trader::CancelOrder>().size(), 1u);
    // Answers the cancellation just sent, so the test does not end with a request pending and the
    // screen locked.
    Refuse("refused");
}

TEST_F(TraderScreenTest, ARefusedCancellationKeepsTheOrderToCancel) {
    Open();
    // The reward list is empty here, so no panel opens and the request is sent straight away.
    screen->CancelOrder(0);
    Refuse("Trader already departed");
    EXPECT_FALSE(world.controller->locked());
    EXPECT_EQ(screen->orderToCancel, 0);
}

TEST_F(TraderScreenTest, TheDepartureClosesTheOpenScreen) {
    // Set before Open because the refresh schedules the closing from the departure it finds. The
    // clock then moves 11, one past it.
    trader.departure = korv::Timestamp(clock.now + 10);
    Open();
    clock.Advance(11);
    world.Frames(30);
    EXPECT_FALSE(screen->visible());
}

// After 4 seconds the last paying position that is not cancelled shows its rewards, unless the
// cancel panel, another tooltip or a tutorial is up.
TEST_F(TraderScreenTest, TheMainRewardHintWaitsForAFreeScreen) {
    struct Case {
        const char* name;
        bool panel, tooltip, tutorial;
        std::size_t shown;
    };
    // In the third case the one recorded tooltip is the one the test opens itself; a hint on top
    // of it would make two.
    const std::vector<Case> cases = {
        {"free", false, false, false, 1},
        {"cancel panel open", true, false, false, 0},
        {"another tooltip", false, true, false, 1},
        {"tutorial running", false, false, true, 0},
    };
    Reward(3, {ItemStack::Money(30)});
    Reward(9, {ItemStack::Money(90)});
    Reward(10, {ItemStack::Money(100)});
    // One cancellation marks position 10, so the hint has to pass over its 100 and show the 90 of
    // position 9. The 30 on position 3 would mean the search ran from the front.
    trader.cancelled = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAwardTooltip::shown.clear();
        GuiServices::Current().tutorialRunning = [&c] { return c.tutorial; };
        Open();
        if (c.panel) screen->cancelPanel->Show();
        if (c.tooltip) screen->traderProgress.Elements()[2]->ShowRewardsTooltip();
        // Has to outlast the 4 seconds the hint waits, or the cases that expect no hint would
        // prove nothing.
        world.Frames(300);
        ASSERT_EQ(RecordingAwardTooltip::shown.size(), c.shown);
        if (!c.tooltip && c.shown == 1) {
            EXPECT_EQ(RecordingAwardTooltip::shown[0], (std::vector<ItemStack>{ItemStack::Money(90)}));
        }
        screen->Close();
        world.Frames(60);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
