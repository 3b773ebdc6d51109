/*
 * Builds a piggy bank offer in a simulated store and checks what its screen and side icon show,
 * when it can be bought and what a tap leads to. A stage object prepares config, record, store,
 * client offer and screen in that order, and the tests create their own so that no state carries
 * over. Opening writes the fill into the record before showing the screen; contents, bar, text and
 * button then follow from that fill, the bank's limits and its end time. A purchase is seen as a
 * pending payment pre-check, which the tests count.
 */
#include "client/features/commerce/offer_screens/piggybank_offer_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/piggybank_offer_icon.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "engine/ui/ui_rect.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::Lkey;
using Piggy = configs::PiggyBankOffer;

bool ShowsKey(const LText& text, const Lkey<>& key) {
    // A label without text or with another kind of string gives null here and so counts as not
    // showing the key.
    const auto* shown = dynamic_cast<const Lkey<>*>(text.text().get());
    return shown != nullptr && shown->SameKey(key);
}

// A cash piggy bank (minimum 100 coins, maximum 300) on sale with one package, its client offer
// made by the offer system over the described fake store, and its screen built as its scene is:
// the three contents views (the minimum's with a count and a rect on the bar), the check box, the
// bar, the description and a purchase pair.
class PiggybankStage {
public:
    // The defaults put the minimum at a third of the bar, 100 of 300. Equal limits make a bank
    // without room above its minimum.
    explicit PiggybankStage(std::int32_t minimum = 100, std::int32_t maximum = 300) {
        package = s.Package(0x7b11, "piggy.pack", 1);
        piggy = configs::testing::MakeItem<Piggy>(0x7b10, "Piggy");
        Piggy::PiggyBankInstance instance;
        instance.minReward = configs::ItemStack::Cash(minimum);
        instance.maxReward = maximum;
        piggy->paymentGroupVariants = {{{instance}, true}};
        s.Load({piggy});
        record = s.w.Record(piggy, configs::OfferState::Active, s.w.In(3600));
        // The package goes into the record before the store is ready and the system starts, so it
        // is already there when the client offer is made.
        record->purchases = std::vector<const IPurchaseData*>{package.get()};
        s.w.StoreReady();
        s.w.Start();
        s.Frames();

        engine::core::ObjectTable& table = s.table();
        // Loaded up front so that the purchase warning has a box to open, the one TopBox looks
        // for.
        box = &LoadBareScreen<MessageBoxPopup>(table, "MessageBoxPopup");
        RecordingTextTooltip::Load(table.Create("Tooltip"));
        screen = &ReadScreen<PiggybankOfferScreen>(table, "PiggybankOfferScreen", [&](PiggybankOfferScreen& o, engine::core::SceneObject& root) {
            o.currentContents = &AddRead<ItemStackView>(table.Create("Current", &root));
            o.maximumContents = &AddRead<ItemStackView>(table.Create("Maximum", &root));
            engine::core::SceneObject& bar = table.Create("Bar", &root);
            o.progressBar.bar = &bar.Add<engine::ui::UiRect>();
            engine::core::SceneObject& min = table.Create("Minimum", &bar);
            // The screen positions the minimum's view through the anchors of this rect, and the
            // tests read them back.
            min.Add<engine::ui::UiRect>();
            auto& minView = AddRead<ItemStackView>(min);
            minView.count = &table.Create("Count", &min).Add<LText>();
            o.minimumContents = &minView;
            o.minimumCheckBox = &table.Create("Check", &min);
            o.description = &table.Create("Description", &root).Add<LText>();
            o.purchaseButton = &s.Pair(root);
        });
    }
    // The map of loaded elements is static, so the tooltip's entry is removed before the world
    // that holds its object goes away.
    ~PiggybankStage() { GUIProvider::LoadedUIElements().erase(typeid(TextTooltip)); }

    // The fill has to be in the record before the screen is shown, as the screen takes its numbers
    // from there.
    void Open(float f) {
        record->f = f;
        (void)PiggybankOfferScreen::Show(piggy);
        s.Frames();
    }
    PurchaseButton& Button() const { return *screen->purchaseButton->purchaseButton; }
    // Goes through the button's own click handler, and the frames after it let the confirmation
    // run far enough to open the box or start the payment.
    void Tap() {
        engine::ui::PointerData data;
        data.button = engine::ui::PointerButton::Left;
        Button().OnPointerClick(data);
        s.Frames();
    }
    // The pre-checks are left unanswered, so each started purchase stays in this count.
    std::size_t PreChecks() const { return s.w.flow.Pending<modules::Payments::PreProcessPayment>().size(); }
    // Null when no message box is open, which the full bank's case relies on.
    MessageBoxPopup* TopBox() const { return s.w.flow.screens->GetTopScreen<MessageBoxPopup>(); }

    // Declared first and so destroyed last: the raw pointers below refer to objects in this
    // stage's world.
    OfferScreenStage s;
    std::shared_ptr<configs::OfferPurchaseData> package;
    std::shared_ptr<Piggy> piggy;
    std::shared_ptr<configs::OfferInfo> record;
    MessageBoxPopup* box = nullptr;
    PiggybankOfferScreen* screen = nullptr;
};

TEST(PiggybankOfferScreen, TheBankShowsWholeContentsItsStageAndSellsFromItsMinimum) {
    // A fill of 99.6 must show as 99 and stay unpurchasable; rounding it to 100 would promise a
    // minimum that is not reached. Once time is up, the last-chance text appears only from the
    // minimum on: 150 gets it, while 60 keeps the no-minimum text.
    const struct {
        const char* name;
        float f;
        bool timeUp;
        std::int32_t contents;
        bool purchasable, checked, minimumCountShown;
        const Lkey<>* text;
    } cases[] = {
        {"below the minimum", 99.6f, false, 99, false, false, true, &PiggybankOfferScreen::TextNoMinimum},
        {"between minimum and maximum", 150, false, 150, true, true, false, &PiggybankOfferScreen::TextInProgress},
        {"full", 300, false, 300, true, true, false, &PiggybankOfferScreen::TextFull},
        {"time up, record still active", 150, true, 150, true, true, false, &PiggybankOfferScreen::TextLastChance},
        {"time up below the minimum", 60, true, 60, false, false, true, &PiggybankOfferScreen::TextNoMinimum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PiggybankStage p;
        // Only the end time moves into the past; the record's state stays Active, so the bank can
        // still be sold.
        if (c.timeUp) p.record->ends = p.s.w.In(-5);
        p.Open(c.f);
        PiggybankOfferScreen& screen = *p.screen;
        ASSERT_TRUE(screen.IsFullyOpened());
        EXPECT_EQ(screen.currentContents->stack().amount, c.contents);
        EXPECT_EQ(screen.currentContents->stack().type, configs::ItemStack::Cash(1).type);
        EXPECT_EQ(screen.maximumContents->stack().amount, 300);
        EXPECT_TRUE(screen.minimumContents->Owner().ActiveSelf());
        EXPECT_EQ(screen.minimumContents->stack().amount, 100);
        EXPECT_EQ(screen.minimumCheckBox->ActiveSelf(), c.checked);
        EXPECT_EQ(screen.minimumContents->count->Owner().ActiveSelf(), c.minimumCountShown);
        // The marker sits at the bar's display fill for a third.
        const auto& rect = *screen.minimumContents->Owner().Get<engine::ui::UiRect>();
        // The minimum of 100 against the maximum of 300 is a fill of one third. It goes through
        // the same conversion as the bar's own fill, so marker and bar line up.
        EXPECT_NEAR(rect.anchorMin.x, screen.progressBar.GetAnchorValue(1.0f / 3), 1e-5);
        // Equal anchors pin the marker to a single point of the bar instead of stretching it.
        EXPECT_NEAR(rect.anchorMax.x, rect.anchorMin.x, 1e-6);
        // The bar follows the exact fill and not the whole number on display: 99.6 gives 0.332,
        // not 0.33.
        EXPECT_NEAR(screen.progressBar.anchorValue(), screen.progressBar.GetAnchorValue(c.f / 300), 1e-5);
        EXPECT_TRUE(ShowsKey(*screen.description, *c.text));
        EXPECT_EQ(screen.purchaseButton->purchasable(), c.purchasable);
        EXPECT_EQ(screen.purchaseButton->product(), p.package.get());
        EXPECT_EQ(screen.currentPurchase, p.package.get());
        screen.Close();
        p.s.Frames();
    }
}

TEST(PiggybankOfferScreen, BuyingBelowTheMaximumAsksFirstAndAFullBankBuysAtOnce) {
    {
        SCOPED_TRACE("below the minimum: a tap only says so");
        PiggybankStage p;
        p.Open(99.6f);
        p.Button().InvokeDisabledEvent(p.Button());
        ASSERT_EQ(RecordingTextTooltip::shown.size(), 1u);
        const auto* said = dynamic_cast<const Lkey<>*>(RecordingTextTooltip::shown[0].get());
        ASSERT_NE(said, nullptr);
        EXPECT_TRUE(said->SameKey(PiggybankOfferScreen::MessageBoxNoMinimum));
        // Asks the confirmation directly, past the disabled button: it must answer no by itself
        // and complete without a box to wait for.
        auto confirm = p.screen->ConfirmPurchaseClick(p.Button());
        p.s.Frames();
        ASSERT_TRUE(confirm.IsCompleted());
        EXPECT_FALSE(confirm.GetResult());
        EXPECT_EQ(p.PreChecks(), 0u);
    }
    {
        SCOPED_TRACE("half full: the warning box, and Cancel buys nothing");
        PiggybankStage p;
        p.Open(150);
        p.Tap();
        MessageBoxPopup* warning = p.TopBox();
        ASSERT_NE(warning, nullptr) << "the warning box is open";
        EXPECT_EQ(p.PreChecks(), 0u) << "nothing is bought while the box asks";
        warning->CloseCancel();
        p.s.Frames();
        EXPECT_EQ(p.PreChecks(), 0u);
        EXPECT_TRUE(p.screen->IsFullyOpened());
        // OK buys.
        p.Tap();
        ASSERT_NE(p.TopBox(), nullptr);
        p.TopBox()->CloseOk();
        p.s.Frames();
        // One in total: the cancelled attempt before added nothing.
        EXPECT_EQ(p.PreChecks(), 1u);
    }
    {
        SCOPED_TRACE("full: bought without a question");
        PiggybankStage p;
        p.Open(300);
        p.Tap();
        EXPECT_EQ(p.TopBox(), nullptr);
        EXPECT_EQ(p.PreChecks(), 1u);
    }
}

TEST(PiggybankOfferScreen, ABankWithoutRoomAboveItsMinimumShowsNoMarker) {
    // With both limits at 200 the minimum would sit at the very end of the bar, so the marker and
    // its check box are hidden. The minimum still counts for the sale: 120 is below 200 and cannot
    // be bought.
    PiggybankStage p(200, 200);
    p.Open(120);
    EXPECT_FALSE(p.screen->minimumContents->Owner().ActiveSelf());
    EXPECT_FALSE(p.screen->minimumCheckBox->ActiveSelf());
    EXPECT_FALSE(p.screen->purchaseButton->purchasable());
    EXPECT_TRUE(ShowsKey(*p.screen->description, PiggybankOfferScreen::TextNoMinimum));
}

TEST(PiggybankOfferScreen, TheBanksOwnPurchaseCompletesInTheTextOnlyFormAndAnOfferWithoutClientOfferCloses) {
    PiggybankStage p;
    p.Open(300);
    bool showDefault = false;
    EXPECT_TRUE(p.screen->ShouldSuppressPaymentComplete(p.package.get(), {}, showDefault));
    EXPECT_TRUE(showDefault);
    // Set back to false so that the second call has to set it by itself. Both calls ask for the
    // default form, but only the bank's own package is suppressed.
    showDefault = false;
    EXPECT_FALSE(p.screen->ShouldSuppressPaymentComplete(p.s.w.flow.smallPurchase.get(), {}, showDefault));
    EXPECT_TRUE(showDefault);

    // The bank was bought out and the offer completed: the redraw after the purchase closes.
    p.record->state = configs::OfferState::Completed;
    // The new state is announced and given frames before the purchase event, so the redraw that
    // the event causes already finds the offer completed.
    p.s.w.Changed();
    p.s.Frames();
    p.Button().InvokePurchasedEvent();
    p.s.Frames();
    EXPECT_TRUE(p.screen->IsCompleted());
}

// The side icon: "Полный" or "Полная" once the bank is full, the offer's own display-only
// awards land on it.
TEST(PiggybankOfferIcon, EachFormNamesAFullBankAndCatchesTheBanksAwards) {
    for (const bool energy : {false, true}) {
        SCOPED_TRACE(energy ? "energy" : "cash");
        PiggybankStage p;
        auto client = std::dynamic_pointer_cast<PiggybankActiveOffer>(p.s.w.Client(*p.piggy));
        ASSERT_NE(client, nullptr);
        engine::core::ObjectTable& table = p.s.table();
        engine::core::SceneObject& object = table.Create("Icon");
        // The cast gives both branches of the conditional one common pointer type; the two icon
        // classes are otherwise unrelated to the compiler here.
        PiggybankOfferBaseScreenIcon* icon = energy ? static_cast<PiggybankOfferBaseScreenIcon*>(&object.Add<PiggyBankEnergyIcon>())
                                                    : &object.Add<PiggyBankCashIcon>();
        icon->fullTextGroup = &table.Create("Full", &object);
        // The label sits on the group object itself, so switching the group hides or shows the
        // text with it.
        icon->fullText = &icon->fullTextGroup->Add<LText>();
        EXPECT_FALSE(icon->IsFlyTargetFor(configs::ItemStack::Fake(p.piggy.get(), 1))) << "nothing before SetData";
        // 299.5 must not count as full. Both fills go through the same icon, so the second SetData
        // also has to turn the group on.
        for (const float f : {299.5f, 300.0f}) {
            p.record->f = f;
            icon->SetData(client);
            EXPECT_EQ(icon->fullTextGroup->ActiveSelf(), f >= 300) << f;
        }
        // The last fill was 300, so the text is on display here, in the gender that fits each
        // form.
        EXPECT_TRUE(ShowsKey(*icon->fullText, energy ? PiggyBankEnergyIcon::Full : PiggyBankCashIcon::Full));
        EXPECT_EQ(energy ? std::string(PiggyBankEnergyIcon::Full.placeholder()) : std::string(PiggyBankCashIcon::Full.placeholder()),
                  energy ? "Полная" : "Полный");
        EXPECT_TRUE(icon->IsFlyTargetFor(configs::ItemStack::Fake(p.piggy.get(), 1)));
        // Real coins are not caught, even by the cash form; only the display-only award made for
        // this very offer is.
        EXPECT_FALSE(icon->IsFlyTargetFor(configs::ItemStack::Cash(1)));
    }
}

}  // namespace
}  // namespace tamrows::client::testing
