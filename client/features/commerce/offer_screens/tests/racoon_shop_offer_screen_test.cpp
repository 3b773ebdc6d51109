#include "client/features/commerce/offer_screens/racoon_shop_offer_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/gui/components/tests/support/anim_clips.h"
#include "client/kernel/kernel_stores.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using modules::Offers;
using ShopEntry = configs::RacoonShopOffer::ShopEntry;

// A racoon shop of three slots over a queue of five goods (prices 5, 10, 50, 7, 8), its screen
// built as its scene is (the balance, a slot template with its reward, price, buy button and a
// half-second refresh clip), and the shop's record filled as its
// activation fills it.
class RacoonShopOfferScreenTest : public ::testing::Test {
protected:
    RacoonShopOfferScreenTest() {
        offer = configs::testing::MakeItem<configs::RacoonShopOffer>(0x7b10, "Racoon");
        offer->shopCount = 3;
        configs::RacoonShopOffer::RacoonShopOfferSegment segment;
        const std::int32_t prices[] = {5, 10, 50, 7, 8};
        for (std::int32_t i = 0; i < 5; ++i) segment.shopQueue.push_back(ShopEntry{prices[i], ItemStack::Cash(i + 1)});
        offer->segments = {segment};
        s.Load({offer});

        engine::core::ObjectTable& table = s.table();
        screen = &ReadScreen<RacoonShopOfferScreen>(table, "RacoonShopOfferScreen", [&](RacoonShopOfferScreen& o, engine::core::SceneObject& root) {
            o.currencyAmount = &AddRead<ItemStackView>(table.Create("Balance", &root));
            engine::core::SceneObject& list = table.Create("Shop", &root);
            engine::core::SceneObject& item = table.Create("Slot", &list);
            auto& slot = AddRead<RacoonShopOfferItemView>(item);
            slot.view = &AddRead<ItemStackView>(table.Create("Reward", &item));
            slot.price = &AddRead<ItemStackView>(table.Create("Price", &item));
            engine::core::SceneObject& buy = table.Create("Buy", &item);
            buy.Add<engine::ui::UiRect>();
            slot.button = &buy.Add<engine::ui::Button>();
            slot.refreshAnimation = ClipOn(item, OneShot("Refresh", 0.5f));
            o.list.view = &slot;
        });
    }

    // The record with the balance and the shop as activation fills it, then the screen opened.
    void Open(float balance) {
        record = s.w.Record(offer, configs::OfferState::Active, korv::Timestamp::Never);
        record->f = balance;
        offer->GenerateShop(configs::RacoonShopOffer::GetShopState(*record), 0);
        (void)RacoonShopOfferScreen::Show(offer);
        s.Frames();
        ASSERT_TRUE(screen->IsFullyOpened());
    }
    RacoonShopOfferItemView& Slot(int i) { return *screen->list.Elements().at(static_cast<std::size_t>(i)); }
    std::int32_t Shown(const ItemStackView* view) const { return view->stack().amount; }
    OfferScreenStage s;
    std::shared_ptr<configs::RacoonShopOffer> offer;
    std::shared_ptr<configs::OfferInfo> record;
    RacoonShopOfferScreen* screen = nullptr;
};

TEST_F(RacoonShopOfferScreenTest, ASlotDearerThanTheBalanceRefusesTheBuyAndTellsWhy) {
    Open(12.9f);
    EXPECT_EQ(screen->amount(), 12) << "the balance as a whole number";
    EXPECT_EQ(Shown(screen->currencyAmount.Get()), 12);
    ASSERT_EQ(screen->list.Elements().size(), 3u);
    const struct {
        std::int32_t price;
        bool buyable;
    } slots[] = {{5, true}, {10, true}, {50, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slot(i).index, i);
        EXPECT_EQ(Shown(Slot(i).price.Get()), slots[i].price);
        EXPECT_EQ(Slot(i).price->stack().ItemId(), offer->itemId) << "priced in the offer's own currency";
        EXPECT_EQ(Slot(i).button->interactable, slots[i].buyable);
    }
    // The tap on the dear slot: the disabled button sends nothing (the not-enough tap beside it
    // shows the tooltip; the stage has no canvas for global tooltips, so only the sending is seen).
    engine::ui::PointerData tap;
    tap.button = engine::ui::PointerButton::Left;
    Slot(2).button->OnPointerClick(tap);
    Slot(2).NotEnoughClick();
    Slot(0).NotEnoughClick();
    s.Frames();
    EXPECT_EQ(s.SentCount<Offers::InteractWithOffer>(), 0u);
    screen->Close();
    s.Frames();
}

TEST_F(RacoonShopOfferScreenTest, APurchaseAnimatesOnlyTheBoughtSlotThenShowsTheNextQueueEntry) {
    Open(12);
    engine::ui::PointerData tap;
    tap.button = engine::ui::PointerButton::Left;
    Slot(1).button->OnPointerClick(tap);
    s.Frames(2);
    EXPECT_TRUE(s.Locked());
    const auto sent = s.w.flow.world.Sent<Offers::InteractWithOffer>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front()->p, 1);
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    EXPECT_EQ(screen->amount(), 2) << "the local server spent the price";
    EXPECT_EQ(Shown(screen->currencyAmount.Get()), 2);
    // The bought slot plays and keeps its old look; the others show their own entries, now dear.
    ASSERT_TRUE(Slot(1).refreshing());
    EXPECT_FALSE(Slot(0).refreshing());
    EXPECT_FALSE(Slot(2).refreshing());
    EXPECT_EQ(Slot(1).entry().price, 7) << "the slot holds the next queue entry";
    EXPECT_EQ(Shown(Slot(1).price.Get()), 10) << "until the animation swaps it";
    EXPECT_FALSE(Slot(1).button->interactable);
    EXPECT_EQ(Shown(Slot(0).price.Get()), 5);
    EXPECT_FALSE(Slot(0).button->interactable) << "the balance of 2 covers nothing now";
    EXPECT_EQ(Shown(Slot(2).price.Get()), 50);
    s.Frames(40);
    EXPECT_FALSE(Slot(1).refreshing());
    EXPECT_EQ(Shown(Slot(1).price.Get()), 7);
    EXPECT_EQ(Shown(Slot(1).view.Get()), 4) << "the fourth good's reward";
    screen->Close();
    s.Frames();
}

TEST_F(RacoonShopOfferScreenTest, ARefusedPurchaseLeavesTheShopAndClosingStoresTheBalance) {
    Open(12);
    s.w.Start();
    s.Frames();
    Slot(0).Purchase();
    s.Frames(2);
    s.Refuse<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    EXPECT_FALSE(Slot(0).refreshing());
    EXPECT_EQ(Shown(Slot(0).price.Get()), 5);
    EXPECT_TRUE(Slot(0).button->interactable);

    std::int32_t stored = -1;
    EXPECT_FALSE(LastProgress::TryGet(offer->itemId, stored));
    record->f = 9;
    screen->Close();
    s.Frames();
    ASSERT_TRUE(LastProgress::TryGet(offer->itemId, stored));
    EXPECT_EQ(stored, 9) << "the balance at closing";
    // The client offer counts from the stored balance: the cheapest good above 9 costs 10.
    const auto client = std::dynamic_pointer_cast<RacoonShopActiveOffer>(s.w.Client(*offer));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->nextAwardItemCount, 10);
}

}  // namespace
}  // namespace tamrows::client::testing
