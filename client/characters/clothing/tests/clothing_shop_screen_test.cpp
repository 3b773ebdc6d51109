/*
 * Plays the pattern shop through opening, buying, running out of time and closing. A test sets up
 * the world, starts the system, opens the shop and then lets frames run after each action before
 * it reads the result. Time moves when a test sets the clock, and a purchase or a switch of
 * collection stays pending until its request is played or refused, so what holds in between, such
 * as the screen lock, can be checked. Tests that loop over cases build a new world for each round,
 * while the others share a fixture.
 */
#include "client/characters/clothing/clothing_shop_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/tests/support/clothing_set_world.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client::testing {
namespace {

using modules::Roleplaying;

// The pattern shop built as its scene file would be (header, timer, the three mode parts and a
// list of elements with their purchase button and collected mark), the message box and the reward
// screen, over the clothing-set world.
struct ShopWorld {
    // Stands in for the scene file, so each reference the tests read through the shop or the
    // message box has to be filled in here.
    ShopWorld() {
        engine::core::ObjectTable& table = world.w.entities.world.table();
        shop = &world.Screen<ClothingShopScreen>("Pattern shop", [&table](ClothingShopScreen& s, engine::core::SceneObject& o) {
            s.header = &table.Create("Header", &o).Add<LText>();
            s.timer = &table.Create("Timer", &o).Add<LText>();
            s.timerGroup = &table.Create("Timer group", &o);
            s.shopListGroup = &table.Create("List group", &o);
            s.noActiveShop = &table.Create("No shop", &o);
            engine::core::SceneObject& list = table.Create("List", &o);
            engine::core::SceneObject& element = table.Create("Element", &list);
            auto& view = AddRead<ClothingShopElement>(element);
            view.purchaseButton = &table.Create("Buy", &element);
            view.purchaseButton->Add<engine::ui::Button>();
            view.collected = &table.Create("Collected", &element);
            // The list makes its elements from this one, so the tests take theirs from
            // `Elements()` once the shop has opened.
            s.shopList.view = &view;
        });
        // The box needs its four labels because the last-chance test reads from them which
        // question is asked and which button means what.
        box = &world.Screen<MessageBoxPopup>("Box", [&table](MessageBoxPopup& b, engine::core::SceneObject& o) {
            b.header = &table.Create("Header", &o).Add<LText>();
            b.text = &table.Create("Text", &o).Add<LText>();
            b.okText = &table.Create("Ok", &o).Add<LText>();
            b.cancelText = &table.Create("Cancel", &o).Add<LText>();
        });
        world.Screen<RewardScreen>("Rewards");
    }

    // Opens the shop and lets it refresh.
    void Open() {
        (void)ClothingShopScreen::Show();
        world.w.Frames(5);
        // A fatal assertion leaves only the function it stands in, which must return void. After a
        // failure here the calling test still carries on.
        ASSERT_TRUE(shop->IsFullyOpened());
    }
    // Whether the label shows the key.
    static bool Shows(const engine::core::ObjectRef<LText>& label, const korv::localization::Lkey<>& key) {
        // Compares the key behind the label and not its words, so the result does not depend on a
        // language. A label without text, or with another kind of source, gives null and counts as
        // not showing the key.
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(label->text() ? label->text()->keySource() : nullptr);
        return shown != nullptr && shown->SameKey(key);
    }
    static bool Locked() { return ScreenController::Instance()->locked(); }

    // First member, so the screens below, which are plain pointers into it, are valid for as long
    // as this struct lives.
    ClothingSetWorld world;
    ClothingShopScreen* shop = nullptr;
    MessageBoxPopup* box = nullptr;
};

// Inheriting from ShopWorld lets the test bodies use `world`, `shop` and `box` by name, with a new
// world for each test.
class ClothingShopTest : public ::testing::Test, protected ShopWorld {};

// How many stack slots hold screen T.
template <class T>
int StackCount() {
    int count = 0;
    for (const auto& slot : ScreenController::Instance()->stack) count += dynamic_cast<T*>(slot.screen) != nullptr ? 1 : 0;
    return count;
}

// The badge belongs to the set and not to the shop: opening the shop marks the current set as
// seen, and a later set brings the badge back.
TEST_F(ClothingShopTest, OpeningTheShopClearsTheBadgeUntilTheNextSetStarts) {
    world.Set(-100, 3600, {world.Clothing(0xC01)});
    world.Set(3600, 7200, {world.Clothing(0xC02)});
    world.roleplaying.curCollection = world.SetAt(0).starts;
    world.BuildTailor();
    world.Start();
    EXPECT_TRUE(ClothingShopScreen::HasNewShopSet());
    Open();
    EXPECT_FALSE(ClothingShopScreen::HasNewShopSet());
    shop->Close();
    world.w.Frames(5);
    EXPECT_FALSE(ClothingShopScreen::HasNewShopSet()) << "closing keeps the set seen";

    // 3700 is 100 seconds into the second set and past the end of the first.
    world.At(3700);
    world.PlayAll();
    // The first set ended with a pattern still to buy, which leads to a last chance and not to a
    // switch. The test therefore moves the player to the second set by hand.
    world.roleplaying.curCollection = world.SetAt(1).starts;
    EXPECT_TRUE(ClothingShopScreen::HasNewShopSet()) << "the next set is new";
    Open();
    EXPECT_FALSE(ClothingShopScreen::HasNewShopSet());
    shop->Close();
    world.w.Frames(5);
    world.PlayAll();
}

// No set is added to the world, so the shop has neither patterns to list nor an end to count down
// to, and there is nothing the badge could announce.
TEST_F(ClothingShopTest, WithoutASetOnlyTheNoShopPartShows) {
    world.Start();
    Open();
    EXPECT_TRUE(shop->noActiveShop->ActiveSelf());
    EXPECT_FALSE(shop->shopListGroup->ActiveSelf());
    EXPECT_FALSE(shop->timerGroup->ActiveSelf());
    EXPECT_FALSE(ClothingShopScreen::HasNewShopSet());
    shop->Close();
    world.w.Frames(5);
    EXPECT_FALSE(shop->visible()) << "outside last-chance mode the shop closes at once";
}

// The shop's timer runs out while it is open: the header turns to the last-chance text and
// closing asks first. "Нет" (the box's OK) keeps the shop open; "Да" or closing the box any other
// way gives the patterns up: the shop closes and the collection switches to the set running now.
TEST(ClothingShopScreenTest, TheLastChanceAsksBeforeClosing) {
    struct Case {
        const char* name;
        // The way the box is closed is a pointer to a member function, so that one test body can
        // play all three answers.
        void (MessageBoxPopup::*answer)();
        bool keepsOpen;
    };
    for (const Case& c : {Case{"Нет", &MessageBoxPopup::CloseOk, true}, Case{"Да", &MessageBoxPopup::CloseCancel, false},
                          Case{"closed otherwise", &MessageBoxPopup::OutsideClick, false}}) {
        SCOPED_TRACE(c.name);
        ShopWorld s;
        ClothingSetWorld& w = s.world;
        ClothingShopScreen* shop = s.shop;
        MessageBoxPopup* box = s.box;
        // The only pattern is never bought, so the end of this set brings the last chance. With
        // nothing left to buy, the collection would be finished instead.
        w.Set(-100, 600, {w.Clothing(0xC01)});
        w.roleplaying.curCollection = w.SetAt(0).starts;
        w.BuildTailor();
        w.Start();
        s.Open();
        EXPECT_FALSE(shop->isLastChance);
        EXPECT_TRUE(ShopWorld::Shows(shop->header, ClothingShopScreen::HeaderText));

        // The clock stops exactly on the set's end, which already counts as over.
        w.At(600);
        EXPECT_TRUE(shop->isLastChance);
        EXPECT_TRUE(ShopWorld::Shows(shop->header, ClothingShopScreen::TimeOutHeader));
        EXPECT_TRUE(ClothingSetWorld::Queued<ShowLastChanceForClothesCraft>()) << "the system's callback at the end";
        // Running out of time sends nothing by itself. The collection is switched only once the
        // player gives the patterns up.
        EXPECT_TRUE(w.w.sender->sent.empty());

        shop->Close();
        w.w.Frames(5);
        ASSERT_TRUE(box->IsFullyOpened()) << "closing asks first";
        shop->Close();
        w.w.Frames(5);
        EXPECT_EQ(StackCount<MessageBoxPopup>(), 1) << "a second close asks no second time";
        EXPECT_TRUE(ShopWorld::Shows(box->text, ClothingShopScreen::LastChancePopup));
        EXPECT_TRUE(ShopWorld::Shows(box->header, GlobalKeys::Warning));
        // OK carries "No" and cancel carries "Yes", so the `CloseOk` answer is the one that keeps
        // the shop open.
        EXPECT_TRUE(ShopWorld::Shows(box->okText, GlobalKeys::No));
        EXPECT_TRUE(ShopWorld::Shows(box->cancelText, GlobalKeys::Yes));
        EXPECT_TRUE(shop->visible());
        (box->*c.answer)();
        w.w.Frames(5);
        EXPECT_EQ(shop->visible(), c.keepsOpen);
        // Giving up sends exactly one switch, while staying sends none.
        EXPECT_EQ(w.SentCount<Roleplaying::UpdateActiveCollection>(), c.keepsOpen ? 0u : 1u);
        w.PlayAll();
        if (c.keepsOpen) {
            // Leaving last-chance mode by hand lets the next close go through without the
            // question, so the shop is closed before its world is destroyed.
            shop->isLastChance = false;
            shop->Close();
            w.w.Frames(5);
        }
        w.PlayAll();
    }
}

// The buyable patterns come first; a purchase holds the screen lock across its request; a bought
// pattern leaves the tailor's seen set (so the tailor shows it as new) and its element shows
// collected; a refused purchase releases the lock and changes neither.
TEST(ClothingShopScreenTest, PurchaseUnderTheScreenLock) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "bought");
        ShopWorld s;
        ClothingSetWorld& world = s.world;
        ClothingShopScreen* shop = s.shop;
        auto owned = world.Clothing(0xC01);
        auto wanted = world.Clothing(0xC02);
        // The owned pattern is listed first on purpose: finding the wanted one at the front of the
        // shop shows that the elements were sorted and not just copied in order.
        world.Set(-100, 3600, {owned, wanted});
        world.roleplaying.curCollection = world.SetAt(0).starts;
        world.roleplaying.patterns = {owned};
        world.BuildTailor();
        world.Start();
        // Marked as seen beforehand, since otherwise its absence after the purchase would prove
        // nothing.
        ClothingCraftScreen::patternKnownSet().Add(wanted);
        s.Open();
        const std::vector<ClothingShopElement*> elements = shop->shopList.Elements();
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(elements[0]->data.clothing, wanted) << "buyable first";
        EXPECT_EQ(elements[1]->data.clothing, owned);
        EXPECT_FALSE(elements[1]->purchaseButton->ActiveSelf());
        EXPECT_TRUE(elements[1]->collected->ActiveSelf());
        ClothingShopElement& element = *elements[0];
        ASSERT_TRUE(element.purchaseButton->ActiveSelf());

        element.PurchaseAction();
        // Enough frames for the request to go out. It has no answer yet, so the lock is read in
        // the middle of the purchase.
        world.w.Frames(2);
        ASSERT_EQ(world.SentCount<Roleplaying::PurchaseClothes>(), 1u);
        EXPECT_EQ(world.w.Sent<Roleplaying::PurchaseClothes>()[0]->clothes, wanted);
        EXPECT_TRUE(s.Locked()) << "held across the request";
        if (refused) {
            world.w.AnswerNext(true);
        } else {
            world.w.PlayNext();
        }
        world.w.Frames(5);
        EXPECT_FALSE(s.Locked());
        // The five checks from here on follow `refused`. After a refusal the pattern is still
        // marked seen, the button stays, and there is neither a collected mark nor a pattern;
        // after a purchase each of these is reversed.
        EXPECT_EQ(ClothingCraftScreen::patternKnownSet().Contains(wanted), refused);
        EXPECT_EQ(element.purchaseButton->ActiveSelf(), refused);
        EXPECT_EQ(element.collected->ActiveSelf(), !refused);
        EXPECT_EQ(world.roleplaying.UserHasPattern(*wanted), !refused);
        // Both rounds pass through here, so the reward screen may not exist. If it is open, it is
        // closed before the shop is.
        if (RewardScreen* rewards = ScreenController::Instance()->GetScreenNow<RewardScreen>()) rewards->Close();
        world.w.Frames(5);
        shop->Close();
        world.w.Frames(5);
        world.PlayAll();
    }
}

// With no money the purchase ends before any request goes out. The lock must be free again and the
// button still there, so that the player can try later.
TEST_F(ClothingShopTest, APriceThatCannotBeCoveredSendsNothing) {
    auto wanted = world.Clothing(0xC02);
    world.Set(-100, 3600, {wanted});
    world.roleplaying.curCollection = world.SetAt(0).starts;
    world.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 0;
    world.Start();
    Open();
    ClothingShopElement& element = *shop->shopList.Elements().at(0);
    element.PurchaseAction();
    world.w.Frames(5);
    EXPECT_TRUE(world.w.sender->sent.empty());
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(element.purchaseButton->ActiveSelf());
    shop->Close();
    world.w.Frames(5);
}

// A click on an element's purchase button buys its pattern, in every element the list made.
TEST_F(ClothingShopTest, APurchaseButtonClickBuysThePattern) {
    auto first = world.Clothing(0xC01);
    auto second = world.Clothing(0xC02);
    world.Set(-100, 3600, {first, second});
    world.roleplaying.curCollection = world.SetAt(0).starts;
    world.Start();
    Open();
    const std::vector<ClothingShopElement*> elements = shop->shopList.Elements();
    ASSERT_EQ(elements.size(), 2u);
    // The second element is used because a click handler tied only to the first, or to the
    // template, would go unnoticed with `elements[0]`.
    ClothingShopElement& element = *elements[1];
    engine::ui::PointerData click;
    element.purchaseButton->Get<engine::ui::Button>()->OnPointerClick(click);
    world.w.Frames(2);
    ASSERT_EQ(world.SentCount<Roleplaying::PurchaseClothes>(), 1u);
    // Compared with the element's own data and not with `second`, so the check holds whatever
    // order the shop gives the two patterns.
    EXPECT_EQ(world.w.Sent<Roleplaying::PurchaseClothes>()[0]->clothes, element.data.clothing);
    world.w.PlayNext();
    world.w.Frames(5);
    if (RewardScreen* rewards = ScreenController::Instance()->GetScreenNow<RewardScreen>()) rewards->Close();
    world.w.Frames(5);
    shop->Close();
    world.w.Frames(5);
    world.PlayAll();
}

}  // namespace
}  // namespace tamrows::client::testing
