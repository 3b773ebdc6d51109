/*
 * Checks the marathon banner from its showing to its close, along with the help link it may open.
 * ShowNow() builds a task, gives it a stack and returns the view, which the tests then tap, leave
 * to its timer or ask for help. The HUD icon, the URL opener, the close counter and the loaded UI
 * elements are static state, so the fixture or the test resets what it has set. Time is counted in
 * frames, 60 to the second.
 */
#include "client/widgets/popups/energy_marathon_notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/message_box_popup.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/kernel/resource_fake_system.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {

// The banner view counting its closes.
class CountingMarathonView final : public EnergyMarathonNotificationView {
public:
    // Static so that the count can still be read once the banner itself is destroyed.
    static inline int closes = 0;
    void Close() override {
        // Tested before the base call, so a repeated call on a view already closing leaves the
        // count alone.
        if (!closing) ++closes;
        EnergyMarathonNotificationView::Close();
    }
    BOOST_DESCRIBE_CLASS(CountingMarathonView, (EnergyMarathonNotificationView), (), (), ())
};

namespace {

using configs::ItemStack;

// The main screen with the offer's HUD icon and the banner template: panel, amount label, task
// and reward groups, a reward view and a 0.25 s open clip.
class EnergyMarathonTest : public PopupTest {
protected:
    EnergyMarathonTest() {
        AutoScreens::ResetAll();
        CountingMarathonView::closes = 0;
        OpenBannerHud();
        engine::core::SceneObject* icon = &Tappable("Offer", 0, -200);
        // Captures the pointer by value, as the local is gone when the hook is called. The icon
        // lives on the stage, so the destructor clears the hook before the stage goes.
        EnergyMarathonNotificationTask::energyHudIcon = [icon] { return icon; };
        view = &BannerTemplate<CountingMarathonView, EnergyMarathonNotificationView>("Marathon");
        engine::core::SceneObject& panel = view->tooltip->Owner();
        view->amount = &world.gui.Object("Amount", &panel).Add<LText>();
        view->infoText = &world.gui.Object("Info", &panel).Add<LText>();
        view->taskGroup = &world.gui.Object("Task", &panel);
        view->completeGroup = &world.gui.Object("Complete", &panel);
        view->rewardsView = &world.gui.Object("Reward", view->completeGroup.Get()).Add<ItemStackView>();
        world.Frames();
    }
    ~EnergyMarathonTest() override {
        // Keyed by the base type, not the counting subclass, because that is the type the task
        // shows; an entry left here would outlive the stage that holds its template.
        GUIProvider::LoadedUIElements().erase(typeid(EnergyMarathonNotificationView));
        EnergyMarathonNotificationTask::energyHudIcon = nullptr;
        AutoScreens::ResetAll();
    }
    EnergyMarathonNotificationView* ShowNow(bool showReward, ItemStack reward) {
        auto task = std::make_shared<EnergyMarathonNotificationTask>(showReward);
        task->SetReward(reward);
        auto shown = task->ShowNow();
        world.Frames();
        // Null when the banner is not up after these frames, so callers assert before using it.
        // The raw pointer cannot tell when the view is destroyed; the timing test wraps it in an
        // ObjectRef for that.
        return shown.IsCompleted() ? shown.GetResult() : nullptr;
    }

    CountingMarathonView* view = nullptr;
};

TEST_F(EnergyMarathonTest, ATaskWithAWeightedDropTableShowsItsFirstAndLastAmounts) {
    auto table = configs::testing::MakeItem<configs::DropTableSimple>(0x901, "steps");
    table->blocks.resize(1);
    // Three equal weights in one block: the label must name the ends, 5 and 20, and leave out 10.
    for (const int amount : {5, 10, 20}) table->blocks[0].items.push_back({1.0f, ItemStack::Money(amount)});
    configs::testing::LoadedConfigs loaded({table});
    EnergyMarathonNotificationView* shown = ShowNow(false, ItemStack::Chest(table.get(), 1));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Caption(*shown->amount), "Pair 5 20");
    EXPECT_TRUE(shown->taskGroup->ActiveSelf());
    EXPECT_FALSE(shown->completeGroup->ActiveSelf());
}

TEST_F(EnergyMarathonTest, ATaskBannerClosesAfterFourSecondsOrAtOnceOnATap) {
    struct Case {
        bool tap;
        int framesToClose;  // after the opening
    };
    // Left alone, the banner gets 20 + 210 frames and must still be there, short of the 240 that
    // make four seconds; 260 more carry it past the end. A tap after 20 frames has to finish
    // within 2.
    for (const Case c : {Case{false, 4 * 60 + 20}, Case{true, 2}}) {
        SCOPED_TRACE(c.tap ? "tapped" : "left alone");
        CountingMarathonView::closes = 0;
        const engine::core::ObjectRef<EnergyMarathonNotificationView> shown(ShowNow(false, ItemStack::Money(3)));
        ASSERT_TRUE(shown);
        world.Frames(20);
        EXPECT_EQ(MainScreenNotificationView::current.Get(), shown.Get());
        if (c.tap) {
            engine::ui::PointerData tap;
            shown->OnPointerClick(tap);
        } else {
            world.Frames(4 * 60 - 30);
            EXPECT_TRUE(shown) << "still within its four seconds";
        }
        world.Frames(c.framesToClose);
        EXPECT_FALSE(shown);
        // Another 300 frames exceed the whole 240-frame delay, so a timed close still pending
        // after a tap would have come due by the count below.
        world.Frames(5 * 60);
        EXPECT_EQ(CountingMarathonView::closes, 1) << "the pending timed close never runs afterwards";
    }
}

TEST_F(EnergyMarathonTest, ARewardBannerReservesItsRewardWhileShowing) {
    SetMoney(2);
    EnergyMarathonNotificationView* shown = ShowNow(true, ItemStack::Money(6));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->completeGroup->ActiveSelf());
    ASSERT_NE(shown->rewardsFake, nullptr);
    EXPECT_TRUE(shown->rewardsView->stack().EqualWithAmount(ItemStack::Money(6)));
}

// A reward banner tapped away before its open animation ends: no icon took its reservation, so
// the reservation ends at once and nothing is left for the finalizer to report.
TEST_F(EnergyMarathonTest, ARewardBannerClosedBeforeItsOpenAnimationEndsEndsItsReservationAtOnce) {
    SetMoney(2);
    EnergyMarathonNotificationView* shown = ShowNow(true, ItemStack::Money(6));
    ASSERT_NE(shown, nullptr);
    // A second owner, so live() can be asked after the view has dropped its own.
    std::shared_ptr<ResourceFake> reservation = shown->rewardsFake;
    ASSERT_NE(reservation, nullptr);
    ASSERT_TRUE(reservation->live()) << "reserved while the banner opens";
    engine::ui::PointerData tap;
    shown->OnPointerClick(tap);
    // Asked before another frame runs: the close itself has to end the reservation, not a later
    // update.
    EXPECT_FALSE(reservation->live()) << "ended with the close";
    world.Frames(60);
    // The test's own reference goes before the log is searched, since the message belongs to the
    // reservation's destruction.
    reservation.reset();
    EXPECT_FALSE(world.Logged("garbage collected without disposing"));
}

// The help box's "Details" opens the template's address only when it is an https one.
TEST_F(EnergyMarathonTest, TheHelpBoxOpensOnlyAnHttpsHelpLink) {
    auto& box = world.LoadedScreen<MessageBoxPopup>("Box");
    std::vector<std::string> opened;
    EnergyMarathonNotificationView::openUrl = [&](const std::string& url) { opened.push_back(url); };
    struct Case {
        const char* link;
        bool details;
        bool opened;
    };
    // The second case leaves the box by an outside tap, so a good link alone opens nothing; the
    // third confirms with a plain http link, which is refused and logged.
    for (const Case c : {Case{"https://example.org/chances", true, true}, Case{"https://example.org/chances", false, false},
                         Case{"http://example.org/chances", true, false}}) {
        SCOPED_TRACE(std::string(c.link) + (c.details ? " details" : " closed"));
        opened.clear();
        EnergyMarathonNotificationView* shown = ShowNow(false, ItemStack::Money(3));
        ASSERT_NE(shown, nullptr);
        shown->HelpLink = c.link;
        RunLogged(shown->ShowHelpScreen());
        world.Frames(3);
        ASSERT_TRUE(box.IsFullyOpened());
        if (c.details) {
            box.CloseOk();
        } else {
            box.OutsideClick();
        }
        world.Frames(30);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        if (!c.opened && c.details) {
            EXPECT_TRUE(world.Logged("Help link is not an https address: http://example.org/chances"));
        }
    }
    // The hook captures the local vector by reference and must not outlive it.
    EnergyMarathonNotificationView::openUrl = nullptr;
}

TEST(EnergyMarathonHelp, OnlyHttpsAddressesAreOpened) {
    struct Case {
        const char* link;
        bool opened;
    };
    for (const Case c : {Case{"https://example.org/chances", true}, Case{"http://example.org/chances", false},
                         Case{"javascript:alert(1)", false}, Case{"", false}, Case{"https://", false},
                         Case{"HTTPS://example.org", false}}) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(EnergyMarathonNotificationView::IsOpenableLink(c.link), c.opened);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
