/*
 * Tests the views that add something to the plain item stack view: a purchase button, a tooltip, a
 * check mark and a tutorial hint. Each test builds its view inactive, attaches the extra parts as
 * children, activates it and then sets the stack. Most then tap by path and look at what came out:
 * messages sent, tooltip data or hint runs. Since a tap finds its target by name, a finished view
 * is renamed before the next one is built. The tooltip table and the tutorial hooks are static and
 * are cleared again after use.
 */
#include "client/widgets/item_stack_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "client/widgets/tests/support/widget_world.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client::testing {

using configs::ItemStack;
using Mode = ItemStackView::ViewMode;

// An item stack tooltip template that records what it was given.
class RecordingStackTooltip final : public ItemStackTooltip {
public:
    // Static, so a test can read the data without knowing which tooltip object received it. It
    // also outlives a test and has to be reset before each use.
    static inline std::optional<Data> seen;
    void SetData(Data data) override {
        seen = data;
        ItemStackTooltip::SetData(data);
    }
    using ItemStackTooltip::SetData;
};

namespace {

class ItemStackViewsTest : public WidgetTest {
protected:
    // A view of type T named "View" under the canvas, with icon and count, not yet active.
    template <class T>
    T& View(Mode mode) {
        engine::core::SceneObject& object = Tappable("View");
        object.SetActive(false);
        auto& view = object.Add<T>();
        view.mode = mode;
        view.icon = &world.gui.Object("Icon", &object).Add<engine::ui::SpriteImage>();
        view.count = &world.gui.Object("Count", &object).Add<LText>();
        // Returned while still inactive: the caller attaches its further parts and must activate
        // the view itself.
        return view;
    }
    static engine::core::SceneObject& Child(engine::core::SceneObject& parent, std::string name) {
        return parent.Table().Create(std::move(name), &parent);
    }
};

// A purchase view for Money in Required mode: a cash button "Canvas/View/Buy" and the enough group.
class PurchaseViewTest : public ItemStackViewsTest {
protected:
    PurchaseViewTest() {
        view = &View<ItemStackViewWithPurchase>(Mode::Required);
        engine::core::SceneObject& buy = Tappable("Buy");
        // Tappable places the button under the canvas; moving it below the view gives the path
        // "Canvas/View/Buy" that the tests tap.
        buy.SetParent(&view->Owner());
        auto& button = buy.Add<CashButton>();
        button.amount = &Child(buy, "Price").Add<LText>();
        view->purchaseButton = &button;
        view->enoughGroup = &Child(view->Owner(), "Enough");
        view->Owner().SetActive(true);
        SetCash(100);
        SetMoney(4);
        // 4 in stock against 10 needed leaves 6 to buy, the number the tests below build on. The
        // 100 cash is more than enough to pay for it.
        view->SetData(ItemStack::Money(10));
        world.Frames();
    }
    bool ButtonShown() const { return view->purchaseButton->Owner().ActiveSelf(); }

    ItemStackViewWithPurchase* view = nullptr;
};

TEST_F(PurchaseViewTest, OffersTheMissingAmountForItsCashCostAndHidesWhenEnough) {
    EXPECT_EQ(view->stackToPurchase(), ItemStack::Money(6));
    // Comparing stacks leaves the amount out, so the 6 is checked separately.
    EXPECT_EQ(view->stackToPurchase().amount, 6);
    EXPECT_EQ(view->cashCost(), 6);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(view->purchaseButton->amount->text()->Text(), "6");
    EXPECT_FALSE(view->enoughGroup->ActiveSelf());
    SetMoney(10);
    // Refreshing by hand shows the new state at once, without running frames.
    view->Refresh();
    EXPECT_EQ(view->cashCost(), 0);
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(view->enoughGroup->ActiveSelf());
}

TEST_F(PurchaseViewTest, ADoubleTapSendsOneBuyAndAFailedBuyReleasesTheLockAndKeepsTheView) {
    // The first tap sends the request and marks the view as purchasing; while that lasts, the
    // second tap and the direct call below send nothing.
    Tap("Canvas/View/Buy", 2);
    (void)view->PurchaseClick();
    ASSERT_EQ(sender->sent.size(), 1u) << "one Inventory.Buy for a double tap and a third call";
    const auto* buy = dynamic_cast<const Inventory::Buy*>(sender->sent[0].get());
    ASSERT_NE(buy, nullptr);
    ASSERT_EQ(buy->stacks.size(), 1u);
    EXPECT_TRUE(buy->stacks[0].EqualWithAmount(ItemStack::Money(6)));
    EXPECT_TRUE(view->purchasing());
    EXPECT_TRUE(world.controller->locked()) << "the purchase holds a screen lock";
    // The server refuses: the lock goes, the view stays as it was.
    auto refused = sender->pending.front();
    sender->pending.pop_front();
    refused->Failure(std::make_exception_ptr(std::runtime_error("Buy refused")));
    // The failure is dealt with while frames run, so the lock and the purchasing flag are checked
    // after them.
    world.Frames();
    EXPECT_FALSE(world.controller->locked());
    EXPECT_FALSE(view->purchasing());
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(view->cashCost(), 6);
    EXPECT_EQ(Caption(*view->count), "Relative 4 10");
    EXPECT_TRUE(world.Logged("Buy refused"));
    // A new tap buys again; success shows the stack anew.
    Tap("Canvas/View/Buy");
    ASSERT_EQ(sender->sent.size(), 2u);
    // The fake sender does not apply the purchase. The test sets the resulting stock before it
    // answers, so the refresh on success finds 10 of 10 and hides the button.
    SetMoney(10);
    sender->Answer(korv::SharedMessage());
    world.Frames();
    EXPECT_FALSE(world.controller->locked());
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Caption(*view->count), "Relative 10 10");
}

// A tooltip view over a recording tooltip template in the canvas.
class TooltipViewTest : public ItemStackViewsTest {
protected:
    TooltipViewTest() {
        engine::core::SceneObject& templ = world.gui.Object("StackTooltip", &canvas);
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>();
        auto& tooltip = templ.Add<RecordingStackTooltip>();
        // The table keeps a bare pointer into this test's world, which is why the destructor takes
        // the entry out.
        GUIProvider::LoadedUIElements()[typeid(ItemStackTooltip)] = &tooltip;
        RecordingStackTooltip::seen.reset();
    }
    ~TooltipViewTest() override { GUIProvider::LoadedUIElements().erase(typeid(ItemStackTooltip)); }
};

TEST_F(TooltipViewTest, AnAmountViewOpensAnAwardOfAmountZeroARequiredViewARequirement) {
    SetMoney(3);
    struct Case {
        Mode mode;
        std::int32_t amount;
        ItemStackSemantics semantics;
    };
    // The amount handed to the tooltip is the stack's own 5 in Required mode and 0 in the other
    // two. The meaning is an award for Amount and a requirement for the rest.
    const Case cases[] = {
        {Mode::Amount, 0, ItemStackSemantics::Award},
        {Mode::Required, 5, ItemStackSemantics::Requirement},
        {Mode::Inventory, 0, ItemStackSemantics::Requirement},
    };
    for (const Case& c : cases) {
        auto& view = View<ItemStackViewWithTooltip>(c.mode);
        view.helpIcon = &Child(view.Owner(), "Help");
        view.Owner().SetActive(true);
        view.SetData(ItemStack::Money(5));
        EXPECT_TRUE(view.helpIcon->ActiveSelf()) << "3 of 5: the help icon shows";
        // Cleared just before the tap, so the data found below can come only from this tap and not
        // from the previous round.
        RecordingStackTooltip::seen.reset();
        Tap("Canvas/View");
        ASSERT_TRUE(RecordingStackTooltip::seen.has_value()) << static_cast<int>(c.mode);
        // This holds for amounts 0 and 5 alike, because equality ignores the amount; the next line
        // checks the number.
        EXPECT_EQ(RecordingStackTooltip::seen->first, ItemStack::Money(1));
        EXPECT_EQ(RecordingStackTooltip::seen->first.amount, c.amount) << static_cast<int>(c.mode);
        EXPECT_EQ(RecordingStackTooltip::seen->second, c.semantics);
        // Without the new name the next round's tap on "Canvas/View" could find this old view.
        view.Owner().name = "Done";
        view.Owner().SetActive(false);
    }
}

TEST_F(ItemStackViewsTest, ACheckedViewHalfFadesAndHidesItsCount) {
    auto& view = View<ItemStackViewChecked>(Mode::Amount);
    view.checkIcon = &Child(view.Owner(), "Check");
    view.canvasGroup = &view.Owner().Add<engine::ui::UiGroup>();
    view.Owner().SetActive(true);
    view.SetData(ItemStack::Money(5));
    view.SetChecked(true);
    EXPECT_TRUE(view.checkIcon->ActiveSelf());
    EXPECT_FLOAT_EQ(view.canvasGroup->alpha, 0.5f);
    EXPECT_FALSE(view.count->Owner().ActiveSelf());
    // Unchecking has to undo all three changes: the icon, the fading and the hidden count.
    view.SetChecked(false);
    EXPECT_FALSE(view.checkIcon->ActiveSelf());
    EXPECT_FLOAT_EQ(view.canvasGroup->alpha, 1);
    EXPECT_TRUE(view.count->Owner().ActiveSelf());
}

// A hint that counts its runs on the current scene and, for a hint on another scene, the scene
// switches asked for (with or without the warning walk-through).
class CountingHint final : public TutorialHint {
public:
    // Counts both a run on the current scene and a requested scene switch, so a test can use the
    // same number for either way.
    int runs = 0;
    bool warned = false;
    HintRun Run(GameScene*) override {
        ++runs;
        return HintRun::Untracked();
    }
    // Puts the hint on a scene that is not loaded and records the switches the views start.
    void OnOtherScene() {
        setScene(std::make_shared<configs::RegularSceneData>());
        // The static hook keeps a bare pointer to this hint, so it must be cleared before the hint
        // is destroyed.
        QuestTutorials::switchScene = [this](std::shared_ptr<TutorialHint>, bool warn) {
            ++runs;
            // Once set it stays set, so a single switch with the warning is still visible after
            // later ones.
            warned = warned || warn;
        };
    }
};

TEST_F(ItemStackViewsTest, AHelpViewRunsItsHintOnlyInRequiredMode) {
    auto hint = std::make_shared<CountingHint>();
    QuestTutorials::getTutorial = [hint](const ItemStack&) { return hint; };
    SetMoney(2);
    // Amount has to come first: the hint is shared and its counter is never reset, so the expected
    // 0 holds only before the Required round raises it to 1.
    for (Mode mode : {Mode::Amount, Mode::Required}) {
        auto& view = View<ItemStackViewHelp>(mode);
        view.helpIcon = &Child(view.Owner(), "Help");
        view.enough = &Child(view.Owner(), "Enough");
        view.Owner().SetActive(true);
        view.SetData(ItemStack::Money(5));
        EXPECT_FALSE(view.enough->ActiveSelf());
        EXPECT_EQ(view.helpIcon->ActiveSelf(), mode == Mode::Required) << "the hint exists only for Required";
        Tap("Canvas/View");
        EXPECT_EQ(hint->runs, mode == Mode::Required ? 1 : 0);
        view.Owner().name = "Done";
        view.Owner().SetActive(false);
    }
    QuestTutorials::getTutorial = nullptr;
}

// A hint with a message and a button: the view asks first in a message box, and runs the hint
// (without the other-scene warning) only on the confirming button.
TEST_F(ItemStackViewsTest, AHintWithAMessageAsksFirstAndRunsOnlyWhenConfirmed) {
    auto& box = world.LoadedScreen<MessageBoxPopup>("Box");
    box.okText = &Child(box.Owner(), "Ok").Add<LText>();
    box.cancelButton = &Child(box.Owner(), "Cancel");
    box.cancelText = &Child(*box.cancelButton, "Caption").Add<LText>();
    auto hint = std::make_shared<CountingHint>();
    hint->message = korv::localization::LString::FromText("Get it at the market");
    hint->buttonText = korv::localization::LString::FromText("Go");
    hint->OnOtherScene();
    QuestTutorials::getTutorial = [hint](const ItemStack&) { return hint; };
    auto& view = View<ItemStackViewHelp>(Mode::Required);
    view.Owner().SetActive(true);
    view.SetData(ItemStack::Money(5));
    // The refusal comes first, so the counter is still 0 when the second round checks that nothing
    // ran before the answer. The confirming round then raises it to 1.
    for (bool confirm : {false, true}) {
        Tap("Canvas/View");
        world.Frames(3);
        // The box is back as the current screen in the second round too, so a refusal does not
        // keep the view from asking again.
        ASSERT_EQ(ScreenController::Current<MessageBoxPopup>(), &box);
        EXPECT_EQ(box.okText->text()->Text(), "Go");
        EXPECT_TRUE(box.cancelButton->ActiveSelf());
        EXPECT_EQ(hint->runs, 0) << "nothing runs before the answer";
        if (confirm) box.CloseOk(); else box.CloseCancel();
        world.Frames(3);
        EXPECT_EQ(hint->runs, confirm ? 1 : 0);
    }
    // The switch was asked for with warn set to false, as the message box has already put the
    // question.
    EXPECT_FALSE(hint->warned);
    // Both hooks are static and refer to the hint, so they are cleared before the next test.
    QuestTutorials::getTutorial = nullptr;
    QuestTutorials::switchScene = nullptr;
}

}  // namespace
}  // namespace tamrows::client::testing
