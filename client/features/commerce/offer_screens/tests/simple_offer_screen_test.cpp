/*
 * Opens the simple offer screen through the offer screen factory and checks what the player sees
 * and what closes it. The fixture builds the scene by hand, with three package views and two
 * styles, and loads one offer. A test makes packages, stores them in the offer's record, shows the
 * offer and then runs a few frames before it looks at the screen. The record drives the result:
 * the number of purchases picks the layout and the style name picks the header. The screen object
 * is built once per test, so a second showing reuses it.
 */
#include "client/features/commerce/offer_screens/simple_offer_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/features/commerce/payments/tests/support/installed_commerce.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The simple offer screen as its scene builds it: three package views (one, or two side by side),
// each with its button, main reward, both extra lists and the badge slot; the styles "a" and "b"
// with their header and badge templates. The profile holds the Offers module.
class SimpleOfferScreenTest : public PopupTest {
protected:
    SimpleOfferScreenTest() {
        profile.Add(offers);
        profile.Add(events);
        // Done before any test shows an offer, since the tests open the screen through
        // OfferScreenFactory and not through the screen's own class.
        RegisterSimpleOfferScreenRows();
        screen = &Screen<SimpleOfferScreen>("SimpleOfferScreen", [this](SimpleOfferScreen& s, engine::core::SceneObject& o) {
            auto& look = o.Add<OfferScreenStyles>();
            s.styles = &look;
            engine::core::SceneObject& templates = world.gui.Object("Templates", &o);
            // The header and badge blueprints sit under an inactive parent, so the templates
            // themselves stay out of view and just serve as sources for the shown header and
            // badge.
            templates.SetActive(false);
            // The order matters: "a" is the first style, and the first style is the one expected
            // when a record names none.
            for (const char* name : {"a", "b"}) {
                OfferScreenStyles::Style style;
                style.name = name;
                engine::core::SceneObject& head = world.gui.Object(std::string("Header ") + name, &templates);
                head.Add<engine::ui::UiRect>();
                // Each template has its own key, so the key on the shown header tells which style
                // was used.
                head.Add<LText>().key = std::string("Sample.Header.") + name;
                style.headerBlueprint = &head;
                engine::core::SceneObject& badge = world.gui.Object(std::string("Badge ") + name, &templates);
                auto& discount = badge.Add<OfferDiscountView>();
                discount.amount = &world.gui.Object("Amount", &badge).Add<LText>();
                discount.mode = &world.gui.Object("Mode", &badge).Add<LText>();
                style.discountBlueprint = &badge;
                look.styles.push_back(style);
            }
            engine::core::SceneObject& headerSlot = world.gui.Object("HeaderSlot", &o);
            headerSlot.Add<engine::ui::UiRect>();
            look.headerContainer.container = &headerSlot;
            for (auto* field : {&s.offerSingle, &s.offerDouble1, &s.offerDouble2}) {
                // The field's address tells which of the three views is being built, and so which
                // name its object gets.
                SimpleOfferView& view = PackageView(o, field == &s.offerSingle ? "Single" : field == &s.offerDouble1 ? "Double1" : "Double2");
                *field = &view;
                // The styles component lists the same view objects that the screen's fields point
                // to, not copies of them.
                look.allOfferViews.emplace_back(&view);
            }
        });
    }
    // Builds one package view in the order a scene load would: attach the view unread, create its
    // parts and set the references, then finish the read. A new part has to be wired before
    // FinishRead, or the view starts without it.
    SimpleOfferView& PackageView(engine::core::SceneObject& parent, const char* name) {
        engine::core::SceneObject& o = world.gui.Object(name, &parent);
        o.Add<engine::ui::UiRect>();
        // Read as a scene file reads it: the references are in place when the view is created.
        auto& view = static_cast<SimpleOfferView&>(o.AttachUnread(std::make_unique<SimpleOfferView>(),
                                                                   &engine::content::detail::CopyDescribed<SimpleOfferView>,
                                                                   &engine::content::detail::RemapDescribed<SimpleOfferView>));
        engine::core::SceneObject& buy = world.gui.Object("Buy", &o);
        buy.Add<engine::ui::UiRect>();
        view.buyButton = &buy.Add<PurchaseButton>();
        view.mainReward = ListTemplate(o, "Main");
        engine::core::SceneObject& extra = world.gui.Object("Extra", &o);
        // Both extra lists live under this one object, so switching it off hides them together.
        view.extraRewardsContainer = &extra;
        view.extraRewards23.view = ListTemplate(extra, "List23");
        view.extraRewards.view = ListTemplate(extra, "List");
        engine::core::SceneObject& slot = world.gui.Object("Discount", &o);
        slot.Add<engine::ui::UiRect>();
        view.discount.container = &slot;
        // Ends the read started by AttachUnread. It comes last because the view may use its
        // references from here on.
        o.Table().FinishRead(o, o.ActiveSelf(), {&view});
        return view;
    }
    std::shared_ptr<configs::OfferPurchaseData> Package(const char* id, std::vector<ItemStack> rewards, std::int32_t discount) {
        auto purchase = std::make_shared<configs::OfferPurchaseData>();
        purchase->purchaseId = id;
        purchase->rewards = std::move(rewards);
        purchase->discount = discount;
        // The record holds raw pointers to purchases, so the fixture shares ownership and a
        // package outlives the test body's own pointer to it.
        packages.push_back(purchase);
        return purchase;
    }
    // Stores an active record that ends in the future. A second call stores a new record under the
    // same offer, which is how the layout test moves from one purchase to two. An empty style
    // means that the record names none.
    void Record(std::vector<const IPurchaseData*> purchases, std::optional<std::string> style) {
        auto info = std::make_shared<configs::OfferInfo>();
        info->state = configs::OfferState::Active;
        info->ends = korv::Timestamp::Now() + korv::Duration(3600);
        info->purchases = std::move(purchases);
        info->style = std::move(style);
        offers.offers.Set(offer, info);
    }
    // Compares the localization key and not the displayed words, so no translation is needed. A
    // missing header, a label without text, or a text that has no key source gives false instead
    // of a null access.
    static bool HeaderKey(const SimpleOfferScreen& s, const std::string& key) {
        const LText* label = s.header.Get();
        const korv::localization::ILkey* shown = label != nullptr && label->text() ? label->text()->keySource() : nullptr;
        return shown != nullptr && shown->key() == key;
    }

    InstalledCommerce installed;
    modules::Offers offers;
    modules::GameEvents events;
    std::shared_ptr<configs::SimpleOffer> offer = configs::testing::MakeItem<configs::SimpleOffer>(0x6501, "Simple");
    // Members are initialized in the order they are declared, so the offer must stay above this
    // line, which loads it.
    configs::testing::LoadedConfigs loaded{{offer}};
    std::vector<std::shared_ptr<configs::OfferPurchaseData>> packages;
    SimpleOfferScreen* screen = nullptr;
};

TEST_F(SimpleOfferScreenTest, OnePurchaseShowsTheSingleLayoutAndTwoTheDouble) {
    const auto first = Package("simple.first", {ItemStack::Cash(10)}, 30);
    // Two stacks: the cash is the main reward, which leaves the 100 money as the extra one. The
    // first package has a single stack and so leaves nothing over.
    const auto second = Package("simple.second", {ItemStack::Cash(25), ItemStack::Money(100)}, 50);
    const struct {
        const char* name;
        std::vector<const IPurchaseData*> purchases;
        bool single;
    } cases[] = {
        {"one purchase", {first.get()}, true},
        {"two purchases", {first.get(), second.get()}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "b" is the second style, so a screen that ignored the name and took the first would show
        // the wrong header.
        Record(c.purchases, std::string("b"));
        auto shown = OfferScreenFactory::ShowOfferScreen(offer);
        ASSERT_NE(shown, nullptr);
        world.Frames(3);
        // The second case runs on the screen the first one left behind, so these checks also prove
        // that the single view is switched off again.
        EXPECT_EQ(screen->offerSingle->Owner().ActiveSelf(), c.single);
        EXPECT_EQ(screen->offerDouble1->Owner().ActiveSelf(), !c.single);
        EXPECT_EQ(screen->offerDouble2->Owner().ActiveSelf(), !c.single);
        if (c.single) {
            EXPECT_EQ(screen->offerSingle->buyButton->product(), first.get());
            EXPECT_EQ(screen->offerSingle->mainReward->stack().amount, 10);
            EXPECT_FALSE(screen->offerSingle->extraRewardsContainer->ActiveSelf()) << "one stack: no extra rewards";
        } else {
            EXPECT_EQ(screen->offerDouble1->buyButton->product(), first.get());
            EXPECT_EQ(screen->offerDouble2->buyButton->product(), second.get());
            EXPECT_TRUE(screen->offerDouble2->extraRewardsContainer->ActiveSelf());
            EXPECT_EQ(Shown(screen->offerDouble2->extraRewards), std::vector<ItemStack>({ItemStack::Money(100)}))
                << "without large icons the general list";
        }
        EXPECT_TRUE(HeaderKey(*screen, "Sample.Header.b")) << "the record's style's header template";
        // The screen has to finish closing before the next case shows it again with a new record.
        screen->Close();
        world.Frames(3);
    }
    std::size_t opened = 0;
    for (const auto& request : sender->sent) {
        // Other requests may have been sent too, so the cast skips whatever is not a status event.
        // An unset action or detail reads as empty and matches neither name; the item check keeps
        // to this offer.
        const auto* event = dynamic_cast<const Status::SendEvent*>(request.get());
        if (event != nullptr && event->action.value_or("") == "WindowsOpened" && event->detail.value_or("") == "Offer" && event->item == offer->itemId) ++opened;
    }
    EXPECT_EQ(opened, 2u) << "each opening reports itself";
}

TEST_F(SimpleOfferScreenTest, ABuyClosesTheScreen) {
    const auto first = Package("simple.first", {ItemStack::Cash(10)}, 30);
    Record({first.get()}, std::nullopt);
    auto shown = OfferScreenFactory::ShowOfferScreen(offer);
    ASSERT_NE(shown, nullptr);
    world.Frames(3);
    EXPECT_TRUE(HeaderKey(*screen, "Sample.Header.a")) << "no style named: the first";
    // Raises the button's purchased event directly, so the test needs neither a click nor a
    // payment.
    screen->offerSingle->buyButton->InvokePurchasedEvent();
    world.Frames(3);
    // The test never calls Close, so a completed close task can come only from the screen's
    // reaction to the purchase.
    EXPECT_TRUE(shown->CloseTask().IsCompleted());
}

}  // namespace
}  // namespace tamrows::client::testing
