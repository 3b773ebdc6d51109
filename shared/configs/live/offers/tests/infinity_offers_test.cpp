#include "shared/configs/live/offers/infinity_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/economy/not_enough_resources_exception.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeFixedTest;
using testing::MakeItem;
using testing::OfferWorld;
using Item = InfinityOffers::InfinityOfferItem;
using Ladder = InfinityOffers::PurchaseGroup;

// A free step awarding `money` soft currency, priced `cash` premium currency when above 0.
Item Free(std::int32_t money, std::int32_t cash = 0) {
    Item item;
    item.rewards = {ItemStack::Money(money)};
    if (cash > 0) item.price = ItemStack::Cash(cash);
    return item;
}

Item Paid(const std::shared_ptr<OfferPurchaseData>& purchase) {
    Item item;
    item.purchase = purchase;
    return item;
}

Ladder LadderOf(IntRange groups, std::vector<Item> offers, std::vector<Item> cycle = {}) {
    Ladder ladder;
    ladder.paymentGroups = groups;
    ladder.offers = std::move(offers);
    ladder.cycleOffers = std::move(cycle);
    return ladder;
}

GameEventScoreAward Bonus(std::int32_t score, std::int32_t money) {
    GameEventScoreAward award;
    award.score = score;
    award.awards = {ItemStack::Money(money)};
    return award;
}

class InfinityOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings->purchaseGroupThresholds = {100, 200, 300, 400, 500};
        world.payments().installTime = world.now();
        purchase->purchaseId = "paid";
    }
    void Load() { world.Load({offer, settings}); }
    Inventory& inventory() { return world.profile->inventory; }
    std::int32_t money() { return inventory().money(); }
    // A record of the offer's first ladder at the step.
    OfferInfo RecordAt(std::int32_t variant) {
        OfferInfo record;
        record.state = OfferState::Active;
        record.variant = variant;
        record.ends = world.now() + Duration::Hours(1);
        return record;
    }

    OfferWorld world;
    std::shared_ptr<InfinityOffers> offer = MakeItem<InfinityOffers>(0x100, "infinity");
    std::shared_ptr<PaymentsData> settings = MakeItem<PaymentsData>(0x200, "payments");
    std::shared_ptr<OfferPurchaseData> purchase = MakeComponent<OfferPurchaseData>(1, "paid");
};

// Steps past the main line walk the cycle list around: with a main line of 3 and a cycle of 2,
// step 7 is cycle entry 0; an empty cycle, a negative step and a record without ladder give the
// empty entry.
TEST_F(InfinityOffersTest, StepsPastTheMainLineWrapAroundTheCycle) {
    offer->groups = {LadderOf({0, 9}, {Free(10), Free(11), Paid(purchase)}, {Free(20), Free(21)}),
                     LadderOf({10, 10}, {Free(10)})};
    Load();
    struct Case {
        std::int32_t group;
        std::int32_t step;
        std::optional<std::int32_t> money;  // the free reward's amount; none for an empty entry
        bool paid;
    };
    const Case cases[] = {
        {0, 0, 10, false}, {0, 2, std::nullopt, true}, {0, 3, 20, false}, {0, 4, 21, false}, {0, 6, 21, false},
        {0, 7, 20, false}, {0, -1, std::nullopt, false}, {10, 1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " step " << c.step);
        OfferInfo record = RecordAt(0);
        record.group = c.group;
        const InfinityOfferEntry entry = offer->GetEntryAt(record, c.step);
        EXPECT_EQ(entry.purchase, c.paid ? purchase.get() : nullptr);
        EXPECT_EQ(entry.IsEmpty(), !c.money && !c.paid);
        if (c.money) {
            ASSERT_EQ(entry.freeRewards.size(), 1u);
            EXPECT_EQ(entry.freeRewards[0].amount, *c.money);
        }
    }
    offer->groups.clear();
    EXPECT_TRUE(offer->GetEntryAt(RecordAt(0), 0).IsEmpty());
}

// The bonus at score 5 is paid by the step, bought or free, that makes variant 5, and by no other.
TEST_F(InfinityOffersTest, BonusIsPaidOnceByTheStepReachingItsScore) {
    Ladder ladder = LadderOf({0, 9}, {}, {Free(1)});
    ladder.scoreAwards = {Bonus(2, 100), Bonus(5, 1000)};
    offer->groups = {ladder};
    Load();
    struct Case {
        std::int32_t from;
        bool bought;
        std::int32_t bonus;
    };
    const Case cases[] = {{4, true, 1000}, {4, false, 1000}, {5, true, 0}, {5, false, 0}, {3, false, 0}, {1, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << (c.bought ? " bought" : " free"));
        OfferInfo record = RecordAt(c.from);
        const std::int32_t before = money();
        c.bought ? offer->OnPurchase(record, *purchase) : offer->OnInteract(record, InteractWithOffer{offer, 0});
        EXPECT_EQ(record.variant, c.from + 1);
        EXPECT_EQ(record.state, OfferState::Active);
        EXPECT_EQ(money() - before, c.bonus + (c.bought ? 0 : 1));
    }

    OfferInfo record = RecordAt(0);
    const std::int32_t before = money();
    for (std::int32_t i = 0; i < 8; ++i) offer->OnInteract(record, InteractWithOffer{offer, 0});
    EXPECT_EQ(money() - before, 8 + 100 + 1000) << "eight free steps, each mark once";
    EXPECT_EQ(world.TakeStats("se_trw_offer_gift_received").size(), 3u + 8u) << "one per free step";
}

// A priced free step takes its price; a player who cannot pay fails the request with the record,
// the rewards and the statistics untouched. A paid step or one without rewards does nothing.
TEST_F(InfinityOffersTest, PricedFreeStepNeedsThePrice) {
    offer->groups = {LadderOf({0, 9}, {Free(7, 5), Paid(purchase), Item{}})};
    Load();
    struct Case {
        std::int32_t variant;
        std::int32_t cash;
        bool fails;
        std::int32_t cashAfter;
        std::int32_t moneyGained;
        std::int32_t variantAfter;
    };
    const Case cases[] = {
        {0, 4, true, 4, 0, 0}, {0, 5, false, 0, 7, 1}, {0, 9, false, 4, 7, 1}, {1, 9, false, 9, 0, 1}, {2, 9, false, 9, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "variant " << c.variant << " cash " << c.cash);
        inventory().CurrencyOf(CurrencyType::Cash).count = c.cash;
        world.TakeStats("");
        OfferInfo record = RecordAt(c.variant);
        const std::int32_t before = money();
        if (c.fails) {
            EXPECT_THROW(offer->OnInteract(record, InteractWithOffer{offer, 0}), NotEnoughResourcesException);
        } else {
            offer->OnInteract(record, InteractWithOffer{offer, 0});
        }
        EXPECT_EQ(inventory().cash(), c.cashAfter);
        EXPECT_EQ(money() - before, c.moneyGained);
        EXPECT_EQ(record.variant, c.variantAfter);
        EXPECT_EQ(world.TakeStats("se_trw_offer_gift_received").size(), c.variantAfter - c.variant);
    }
}

// When the sale ends the free steps in a row from the current one are granted, ten at most,
// stopping at a paid or a priced step (whose price is not taken), with no bonus; then Ended.
TEST_F(InfinityOffersTest, TimeOutGrantsUpToTenFreeStepsInARow) {
    struct Case {
        const char* what;
        std::vector<Item> line;
        std::int32_t from;
        std::int32_t variantAfter;
        std::int32_t moneyGained;
    };
    const std::vector<Item> twelve(12, Free(1));
    const Case cases[] = {
        {"ten of twelve", twelve, 0, 10, 10},
        {"the rest of twelve", twelve, 10, 12, 2},
        {"stops at a priced step", {Free(1), Free(1), Free(50, 1), Free(1)}, 0, 2, 2},
        {"stops at a paid step", {Free(1), Paid(purchase), Free(1)}, 0, 1, 1},
        {"starts at a paid step", {Paid(purchase), Free(1)}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ladder ladder = LadderOf({0, 9}, c.line);
        ladder.scoreAwards = {Bonus(5, 1000)};
        offer->groups = {ladder};
        Load();
        inventory().CurrencyOf(CurrencyType::Cash).count = 100;
        world.TakeStats("");
        OfferInfo record = RecordAt(c.from);
        const Timestamp ends = record.ends;
        const std::int32_t before = money();
        offer->OnTimeout(record);
        EXPECT_EQ(record.variant, c.variantAfter);
        EXPECT_EQ(money() - before, c.moneyGained);
        EXPECT_EQ(inventory().cash(), 100);
        EXPECT_EQ(record.state, OfferState::Ended);
        EXPECT_EQ(record.ends, ends);
        EXPECT_EQ(world.TakeStats("se_trw_offer_gift_received").size(), c.variantAfter - c.from);
    }
}

// Players of group purchaseGroupTimeout (4) and up wait lastBuyTimeout (21 days) after their last
// payment; lower groups and players without payments do not wait.
TEST_F(InfinityOffersTest, HighPaymentGroupsWaitAfterTheirLastPayment) {
    Load();
    struct Case {
        std::int32_t group;
        std::optional<std::int32_t> paidDaysAgo;
        bool met;
    };
    const Case cases[] = {{4, 10, false}, {4, 21, true}, {5, 20, false}, {3, 10, true}, {4, std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " paid " << c.paidDaysAgo.value_or(-1));
        world.payments().history.clear();
        if (c.paidDaysAgo) world.payments().history.push_back({"paid", world.now() - Duration::Days(*c.paidDaysAgo), 100});
        world.payments().maxOld = c.group;
        ASSERT_EQ(settings->GetPurchaseGroup(), c.group);
        EXPECT_EQ(offer->requirement().met(), c.met);
    }
}

// Activation chooses the ladder by segment (a segment no range holds takes the last ladder) or,
// without segmentation, by payment group; under the offer-segments test naming the offer, its own
// lists by the sleeping flag. Every paid step of the chosen ladder goes on sale.
TEST_F(InfinityOffersTest, ActivationChoosesTheLadderBySegmentOrPaymentGroup) {
    auto first = MakeComponent<OfferPurchaseData>(2, "first");
    auto last = MakeComponent<OfferPurchaseData>(3, "last");
    auto tested = MakeComponent<OfferPurchaseData>(4, "tested");
    auto sleeping = MakeComponent<OfferPurchaseData>(5, "sleeping");
    offer->groups = {LadderOf({0, 0}, {Paid(first)}), LadderOf({2, 3}, {Free(1)}, {Paid(last), Paid(purchase)})};
    const auto segmentation = testing::MakeSegmentation({{Country::DE}});
    struct Case {
        const char* what;
        bool segmented;
        Country country;
        std::int32_t paymentGroup;
        bool test;
        std::int32_t group;
        std::vector<const IPurchaseData*> onSale;
    };
    const Case cases[] = {
        {"segment 1 in no range", true, Country::DE, 2, false, 1, {last.get(), purchase.get()}},
        {"no segment", true, Country::US, 2, false, 0, {first.get()}},
        {"payment group", false, Country::DE, 3, false, 3, {last.get(), purchase.get()}},
        {"test, paying", false, Country::DE, 2, true, 2, {tested.get()}},
        {"test, sleeping", false, Country::DE, 0, true, 0, {sleeping.get()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offer->segmentation = c.segmented ? segmentation : nullptr;
        std::vector<std::shared_ptr<korv::GameItemBase>> items{offer, settings};
        if (c.test) {
            auto test = MakeFixedTest<ABTestOfferSegments>(0x300, 1);
            test->infinityOffer = offer;
            test->infinityOfferGroups = {LadderOf({0, 9}, {Paid(tested)})};
            test->infinityOfferSleepingGroups = {LadderOf({0, 9}, {Paid(sleeping)})};
            items.push_back(test);
        }
        world.Load(items);
        world.profile->Module<Status>().loginCountry = c.country;
        world.payments().maxOld = c.paymentGroup;
        world.payments().cached = c.paymentGroup;
        OfferInfo record;
        record.variant = 3;
        offer->OnStart(record);
        EXPECT_EQ(record.group, c.group);
        EXPECT_EQ(record.variant, 0);
        EXPECT_EQ(record.startCount, 1);
        EXPECT_EQ(record.state, OfferState::Active);
        EXPECT_EQ(record.purchases, c.onSale);
    }
}

}  // namespace
}  // namespace tamrows::configs
