#include "client/features/commerce/bank/bank_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/tests/support/bank_world.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/local_storage.h"

namespace tamrows::client::testing {
namespace {

using Strings = std::vector<std::string>;

class BankScreenTest : public ::testing::Test {
protected:
    BankWorld w;
};

// Compact: the best bundle and the first other one, three cash tiles, then the offer-wall tile
// with the separate button or the show-everything tile; full: every bundle in configuration
// order and every cash pack, the offer-wall tile first when available.
TEST_F(BankScreenTest, CompactAndFullForms) {
    struct Case {
        bool full;
        bool offerwall;
        Strings bundles;
        Strings half;
        bool button;
    };
    const Strings compactBundles = {"bundle.best", "bundle.a"};
    const Strings allBundles = {"bundle.a", "bundle.best", "bundle.c", "bundle.d"};
    const Case cases[] = {
        {false, false, compactBundles, {"cash", "cash", "cash", "Show everything"}, false},
        {false, true, compactBundles, {"Offer wall", "cash", "cash", "cash"}, true},
        {true, false, allBundles, {"cash", "cash", "cash", "cash", "cash"}, false},
        {true, true, allBundles, {"Offer wall", "cash", "cash", "cash", "cash", "cash"}, false},
    };
    w.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.full ? "full" : "compact") + (c.offerwall ? " with the offer wall" : ""));
        w.offerwall.available = c.offerwall;
        if (c.full) {
            w.bank->ShowFull();
        } else {
            w.bank->ShowCompact();
        }
        EXPECT_EQ(w.BundleRows(), c.bundles);
        EXPECT_EQ(w.HalfList(), c.half);
        EXPECT_EQ(BankWorld::Shown(w.bank->showFullButton), c.button);
        const auto tiles = static_cast<std::size_t>(std::count(c.half.begin(), c.half.end(), "cash"));
        EXPECT_EQ(w.bank->shownPurchases.size(), c.bundles.size() + tiles) << "the impression lists every row and tile";
    }
}

// Rows after the first are copies of a filled row: each lists its own rewards under itself, also
// after a refill.
TEST_F(BankScreenTest, CopiedRowsListTheirOwnRewards) {
    w.Open();
    for (int pass = 0; pass < 2; ++pass) {
        w.bank->ShowFull();
        for (BundlePackageView* row : w.bank->fullSizeList.GetElements<BundlePackageView>()) {
            ASSERT_NE(row, nullptr);
            SCOPED_TRACE(row->bundle()->purchaseId);
            int shown = 0;
            for (const auto& instance : row->otherRewards.instances) {
                const ItemStackView* view = instance.Get();
                if (view == nullptr || !view->Owner().ActiveInHierarchy()) continue;
                ++shown;
                EXPECT_EQ(view->stack().amount, row->bundle()->rewards[1].amount);
                EXPECT_EQ(view->Owner().Parent()->Parent(), &row->Owner());
            }
            EXPECT_EQ(shown, 1);
        }
    }
}

TEST_F(BankScreenTest, EveryOpeningIsCompactAndReportedWithTheScreenName) {
    w.Open();
    w.bank->ShowFull();
    w.CloseBank();
    w.Open();
    EXPECT_TRUE(w.bank->compact);
    EXPECT_EQ(w.BundleRows().size(), 2u);
    EXPECT_TRUE(LastScreenOpenTimer::IsCurrentDay("BankScreen"));
    w.CloseBank();
    int opened = 0, closed = 0;
    for (Status::SendEvent* event : w.o.flow.world.Sent<Status::SendEvent>()) {
        if (event->detail.value_or("") != "BankScreen") continue;
        opened += event->action.value_or("") == "WindowsOpened" ? 1 : 0;
        closed += event->action.value_or("") == "WindowsClosed" ? 1 : 0;
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 2);
}

// The best bundle by payment group: clamped to the array (below 0 the first, past the end the
// last), none for an empty or missing array.
TEST_F(BankScreenTest, TheBestBundleIsClampedToTheArray) {
    struct Case {
        std::vector<int> array;  // indexes into the bundles
        int group;
        int expected;  // -1: none
    };
    const Case cases[] = {
        {{2, 1}, 0, 2}, {{2, 1}, 1, 1}, {{2, 1}, 7, 1}, {{2, 1}, -3, 2}, {{}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        w.settings->bestBundleForPurchaseGroup.clear();
        for (int index : c.array) w.settings->bestBundleForPurchaseGroup.push_back(w.bundles[static_cast<std::size_t>(index)]);
        const auto best = BankScreen::BestBundle(c.group);
        EXPECT_EQ(best.get(), c.expected < 0 ? nullptr : w.bundles[static_cast<std::size_t>(c.expected)].get());
    }
    // Without payment settings there is no best bundle, and the compact bank fills with bundles.
    w.settings = nullptr;
    w.Reload();
    EXPECT_EQ(BankScreen::BestBundle(0), nullptr);
    w.Open();
    EXPECT_EQ(w.BundleRows(), (Strings{"bundle.a", "bundle.best"}));
}

// A missing best bundle does not count as a row: the compact list is filled with two others.
TEST_F(BankScreenTest, ABestBundleThatCannotBeBoughtIsNotShown) {
    w.bundles[1]->hidden = true;
    w.Open();
    EXPECT_EQ(w.BundleRows(), (Strings{"bundle.a", "bundle.c"}));
}

TEST_F(BankScreenTest, CouponBonusRoundsUpInSinglePrecision) {
    struct Case {
        int amount, bonus, shown;
    };
    const Case cases[] = {{55, 15, 64}, {250, 10, 275}, {100, 20, 120}, {250, 0, 250}, {7, -5, 7}};
    for (const Case& c : cases) EXPECT_EQ(BankScreen::WithCouponBonus(c.amount, c.bonus), c.shown) << c.amount << " at " << c.bonus;
}

TEST_F(BankScreenTest, ACashTileShowsTheCouponAsTwoValues) {
    w.Open();
    CashPackageView* tile = w.bank->halfSizeList.GetElements<CashPackageView>().front();
    ASSERT_NE(tile, nullptr);
    ItemStackViewTwoValues& amount = *tile->cashAmount;
    tile->SetData(*w.cashPacks[0], 10);
    EXPECT_TRUE(BankWorld::Shown(amount.twoValues));
    EXPECT_FALSE(BankWorld::Shown(amount.noTwoValues));
    EXPECT_EQ(amount.oldValue->text()->Text().value_or(""), "250");
    EXPECT_EQ(amount.newValueWnenTwoValues->text()->Text().value_or(""), "275");
    EXPECT_TRUE(BankWorld::Shown(tile->bonusGroup));
    tile->SetData(*w.cashPacks[0], 0);
    EXPECT_FALSE(BankWorld::Shown(amount.twoValues));
    EXPECT_TRUE(BankWorld::Shown(amount.noTwoValues));
    EXPECT_EQ(amount.newValueWnenNoTwoValues->text()->Text().value_or(""), "250");
    EXPECT_FALSE(BankWorld::Shown(tile->bonusGroup));
}

// A bundle never shown is new once: the badge shows and the time is stored; the next fill within
// 30 days shows none, one after them shows it again. A bought bundle is never new and shows no gift.
TEST_F(BankScreenTest, NewBadgesAndFirstPurchaseGifts) {
    EXPECT_TRUE(BankNewBundlesHelper::HasNewBundles());
    w.Open();
    ASSERT_NE(w.Row("bundle.best"), nullptr);
    EXPECT_TRUE(BankWorld::Shown(w.Row("bundle.best")->newContainer));
    EXPECT_TRUE(BankWorld::Shown(w.Row("bundle.best")->giftContainer));
    EXPECT_TRUE(BankNewBundlesHelper::LastVisitBankSet::Get().contains(w.bundles[1]->fileId));
    // "bundle.c" and "bundle.d" were not shown yet.
    EXPECT_TRUE(BankWorld::Shown(w.bank->showMoreNew));
    w.bank->ShowFull();
    EXPECT_FALSE(BankWorld::Shown(w.Row("bundle.best")->newContainer));
    EXPECT_TRUE(BankWorld::Shown(w.Row("bundle.c")->newContainer));
    EXPECT_FALSE(BankWorld::Shown(w.bank->showMoreNew));
    EXPECT_FALSE(BankNewBundlesHelper::HasNewBundles());
    w.bank->ShowFull();
    EXPECT_FALSE(BankWorld::Shown(w.Row("bundle.c")->newContainer));

    w.o.flow.clock.Advance(31 * 86400);
    w.Bought("bundle.best");
    w.bank->ShowFull();
    EXPECT_FALSE(BankWorld::Shown(w.Row("bundle.best")->newContainer));
    EXPECT_FALSE(BankWorld::Shown(w.Row("bundle.best")->giftContainer));
    EXPECT_TRUE(BankWorld::Shown(w.Row("bundle.a")->newContainer));
    EXPECT_TRUE(BankWorld::Shown(w.Row("bundle.a")->giftContainer));
    EXPECT_FALSE(BankWorld::Shown(w.Row("bundle.c")->giftContainer));
}

// The HUD's answer is cached until the newest payment changes or a bundle is marked.
TEST_F(BankScreenTest, TheNewBundleAnswerIsCachedByTheNewestPayment) {
    for (const auto& bundle : w.bundles) BankNewBundlesHelper::LastVisitBankSet::Get().insert_or_assign(bundle->fileId, korv::Timestamp::Now());
    EXPECT_FALSE(BankNewBundlesHelper::HasNewBundles());
    BankNewBundlesHelper::LastVisitBankSet::Get().clear();
    EXPECT_FALSE(BankNewBundlesHelper::HasNewBundles()) << "cached";
    w.Bought("cash.0");
    EXPECT_TRUE(BankNewBundlesHelper::HasNewBundles()) << "a new payment recomputes";
}

// Row purchases rebuild the bank on the next frame, once however many complete in one frame; a
// bundle bought through the fake store and the local billing answer does so once.
TEST_F(BankScreenTest, PurchasesRebuildOnceOnTheNextFrame) {
    w.Open();
    const int before = w.bank->fills;
    w.Row("bundle.best")->purchaseButton->InvokePurchasedEvent();
    w.Row("bundle.a")->purchaseButton->InvokePurchasedEvent();
    EXPECT_EQ(w.bank->fills, before);
    w.o.flow.world.Frames(1);
    EXPECT_EQ(w.bank->fills, before + 1);
    w.o.flow.world.Frames(3);
    EXPECT_EQ(w.bank->fills, before + 1);

    w.o.StoreReady();
    PurchaseButton& button = *w.Row("bundle.best")->purchaseButton;
    const int beforeBuy = w.bank->fills;
    w.o.flow.world.Run(button.ConfirmClick());
    w.o.flow.PlayPreCheck();
    for (int i = 0; i < 40 && w.o.flow.Pending<modules::Payments::ProcessPayment>().empty(); ++i) w.o.flow.Seconds(0.5f);
    ASSERT_FALSE(w.o.flow.Pending<modules::Payments::ProcessPayment>().empty());
    w.o.flow.AnswerProcessing(1, {configs::ItemStack::Cash(55)});
    w.o.flow.Seconds(1);
    EXPECT_EQ(w.bank->fills, beforeBuy + 1);
}

TEST_F(BankScreenTest, ClosingRaisesTheBankTrigger) {
    int raised = 0;
    TriggerSystem::Instance()->AddTriggerListener(Trigger::BankScreenClose, Action([&raised] { ++raised; }));
    w.Open();
    w.CloseBank();
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace tamrows::client::testing
