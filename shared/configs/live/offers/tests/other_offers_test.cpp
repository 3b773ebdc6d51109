/*
 * Runs four special offers inside a simulated game world and checks when each may start, what it
 * sells or pays, and how its record ends. A test builds its offer, loads it into the world and
 * usually starts it, then drives it through a payment event, interactions, spending events or a
 * time-out. Progress is read back from the offer's record (state, ends, t, f) and from the
 * player's inventory. Loading comes before starting, and time moves only when a test advances the
 * profile's clock.
 */
#include "shared/configs/live/offers/other_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeFixedTest;
using testing::MakeItem;
using testing::OfferWorld;

// GoogleTest builds a new fixture object for each test, so records, money and payment history from
// one test do not reach the next.
class OtherOffersWorldTest : public ::testing::Test {
protected:
    // Reads the balance anew on each call, so tests save a starting value and compare the
    // difference rather than rely on what the profile begins with.
    std::int32_t money() { return world.profile->inventory.money(); }
    OfferWorld world;
};

// Anyone who ever paid never gets the offer; it runs without end until a payment ends it.
TEST_F(OtherOffersWorldTest, NoAdsClosesForPayersAndEndsOnAPayment) {
    auto offer = MakeItem<NoAdsOffer>(0x600, "no ads");
    auto package = MakeComponent<OfferPurchaseData>(1, "package");
    package->purchaseId = "no_ads";
    offer->purchases = {PurchasePair{package, nullptr}};
    offer->minLevel = 99;  // the calendar level does not apply
    offer->minTimeAfterInstall = Duration::Hours(2);
    world.Load({offer});
    // Equality with the install-time requirement alone shows that the 99 set above adds no level
    // condition.
    EXPECT_EQ(offer->requirement(), Requirement::TimeAfterInstall(Duration::Hours(2)));
    EXPECT_TRUE(offer->requireAdsAvailable());

    OfferInfo& record = world.Start(*offer);
    EXPECT_EQ(record.state, OfferState::Active);
    EXPECT_EQ(record.ends, Timestamp::Never);
    PaymentEvent payment;
    payment.transaction = TransactionInfo(&TransactionSource::Buy);
    // The payment goes out through the module dispatcher instead of a direct call on the offer, so
    // the check also covers the route from the event to the running record.
    korv::ModuleBase::DispatchServerEvent(payment);
    EXPECT_EQ(record.state, OfferState::Ended);
    EXPECT_EQ(record.ends, world.now());

    // One past payment is enough to turn the requirement from the install-time wait into Closed.
    world.payments().history = {{std::string("gems"), world.now(), 199}};
    EXPECT_EQ(offer->requirement(), Requirement::Closed());
}

// Day 0 pays at once, a second try that day pays nothing, the next day starts dayResetTime before
// midnight UTC (19:00 for 5 hours), and the third paid day completes the offer.
TEST_F(OtherOffersWorldTest, StarterDailyBonusPaysOneRewardADay) {
    auto offer = MakeItem<StarterDailyBonus>(0x601, "starter");
    offer->daysRewards = {ItemStack::Money(10), ItemStack::Money(20), ItemStack::Money(30)};
    world.Load({offer});
    EXPECT_EQ(offer->requirement(), Requirement::Closed()) << "no starter-bonus A/B action";
    world.Load({offer, MakeFixedTest<ABTestDummy>(0x602, 1, {MakeComponent<ABTestActionStarterDailyBonus>(1, "starter")})});
    // One day after creation lies within the default maxTimeAfterInstall of 4 days, so only the
    // tutorial step is asked for; the 5 days set below exceed it.
    world.profile->Module<Status>().created = world.now() - Duration::Days(1);
    EXPECT_EQ(offer->requirement(), Requirement::NpeRequirement(NewPlayerExperienceProgression::DailyBonus));
    world.profile->Module<Status>().created = world.now() - Duration::Days(5);
    EXPECT_FALSE(offer->requirement().met());

    // The account age stays at 5 days here, so a record that is already running goes on paying
    // although the requirement for starting is no longer met.
    OfferInfo& record = world.Start(*offer);
    EXPECT_EQ(record.ends, Timestamp::Never);
    const std::int32_t before = money();
    offer->OnInteract(record, {});
    EXPECT_EQ(money(), before + 10);
    // 1'000'000'000 is 01:46:40 UTC; with days starting at 19:00 UTC the next one starts 17:13:20 later.
    const Timestamp nextDay = world.now() + Duration::Seconds(17 * 3600 + 13 * 60 + 20);
    EXPECT_EQ(record.t, nextDay);
    // Checks the hand-computed gap independently: 6400 seconds into the day plus 62000 gives
    // 68400, which is 19:00.
    EXPECT_EQ(nextDay.ToUnixTimeSeconds() % 86400, 19 * 3600);
    offer->OnInteract(record, {});
    EXPECT_EQ(money(), before + 10) << "the same day pays nothing";
    // Moves exactly onto the boundary, so the new day must already count at its first second. The
    // totals then run 10, 10 + 20 = 30 and 30 + 30 = 60.
    world.profile->AdvanceTime(nextDay - world.now());
    offer->OnInteract(record, {});
    EXPECT_EQ(money(), before + 30);
    EXPECT_EQ(record.state, OfferState::Active);
    world.profile->AdvanceTime(Duration::Days(1));
    offer->OnInteract(record, {});
    EXPECT_EQ(money(), before + 60);
    EXPECT_EQ(record.state, OfferState::Completed);
}

// Three packages: purchase groups 0 and 1 get their own, group 2 and above the third.
TEST_F(OtherOffersWorldTest, DecorOfferSellsThePackageOfThePurchaseGroup) {
    auto offer = MakeItem<OfferWithDecor>(0x604, "decor");
    for (std::int32_t i = 0; i < 3; ++i) {
        auto package = MakeComponent<OfferPurchaseData>(i + 1, "package");
        package->purchaseId = "decor_" + std::to_string(i);
        offer->purchases.push_back(package);
    }
    world.Load({offer, MakeItem<PaymentsData>(0x605, "payments")});
    world.payments().installTime = world.now();  // a recent player, not a dormant one
    // Group 5 is past the last index of three packages and falls back to index 2.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "decor_0"}, {1, "decor_1"}, {2, "decor_2"}, {5, "decor_2"}};
    for (const auto& [group, sold] : cases) {
        SCOPED_TRACE(group);
        world.payments().maxOld = group;
        // Confirms that the value set above really is the current group; otherwise the sale check
        // below would test the wrong case.
        ASSERT_EQ(PaymentsData::CurrentPurchaseGroup(), group);
        const OfferInfo& record = world.Start(*offer);
        // The null test comes first so that size() is not called on an absent list, and the ASSERT
        // protects front() below.
        ASSERT_TRUE(record.purchases && record.purchases->size() == 1u);
        EXPECT_EQ(record.purchases->front()->purchaseId(), sold);
    }
}

// Tokens of 100 coins: spending 250 makes the balance 2.5 (2 awarded as tokens), and a step priced
// 2 tokens that the time-out collects leaves 0.5.
TEST_F(OtherOffersWorldTest, TokenOfferEarnsByTheSpentShareAndPaysAtTimeOut) {
    auto offer = MakeItem<TokenEndlessOffer>(0x603, "tokens");
    offer->tokenPrice = ItemStack::Money(100);
    InfinityOffers::PurchaseGroup ladder;
    ladder.paymentGroups = {0, 100};
    InfinityOffers::InfinityOfferItem step;
    step.rewards = {ItemStack::Cash(3)};
    // The offer is its own currency: the step's price is 2 units of the special item that the
    // offer itself represents.
    step.price = ItemStack::Special(offer.get(), 2);
    ladder.offers = {step};
    offer->groups = {ladder};
    world.Load({offer});
    OfferInfo& record = world.Start(*offer);
    // Starts false so that the first event must set it. It is not reset before the cash event, so
    // only the balance is checked there.
    bool changed = false;
    offer->Event(Inventory::ItemStackSpending{TransactionInfo(&TransactionSource::Buy), ItemStack::Money(250)}, record, changed);
    EXPECT_TRUE(changed);
    // The record keeps the fraction, 250 / 100 = 2.5, while resourceCount() shows only the 2 whole
    // tokens.
    EXPECT_FLOAT_EQ(record.f, 2.5f);
    EXPECT_EQ(offer->resourceCount(), 2);
    offer->Event(Inventory::ItemStackSpending{TransactionInfo(&TransactionSource::Buy), ItemStack::Cash(250)}, record, changed);
    EXPECT_FLOAT_EQ(record.f, 2.5f) << "another kind earns nothing";

    const std::int32_t cash = world.profile->inventory.cash();
    // The time-out buys the affordable step for the player: 2.5 - 2 leaves 0.5 and the step's 3
    // cash is paid out.
    offer->OnTimeout(record);
    EXPECT_FLOAT_EQ(record.f, 0.5f);
    EXPECT_EQ(world.profile->inventory.cash(), cash + 3);
    EXPECT_EQ(offer->type(), SpecialRewardType::OfferCurrency);
}

}  // namespace
}  // namespace tamrows::configs
