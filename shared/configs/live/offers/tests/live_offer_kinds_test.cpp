/*
 * Checks the live offer kinds by driving their handlers on a test world and comparing the player's
 * money or cash and the offer's record before and after. A test builds a variant, wraps it into an
 * offer, loads it into the world and starts it to obtain an active record. Steps reach the offer
 * by direct calls for interactions, purchases and time-outs, or by a payment event dispatched to
 * the modules. Progress lives in the record, so a table of cases can reuse one loaded offer once
 * its record is reset. The last test needs no world and covers the obstacle discount's arithmetic
 * alone.
 */
#include "shared/configs/live/offers/live_offer_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/obstacle_discount_double.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;

LiveOfferFreeReward FreeRow(std::int32_t index, std::int32_t money) {
    LiveOfferFreeReward row;
    row.index = index;
    if (money > 0) row.rewards = {ItemStack::Money(money)};
    return row;
}

// The purchase id carries the index, so PaidRow(2) is recognised later as "line.2".
LiveOfferPurchase PaidRow(std::int32_t index) {
    LiveOfferPurchase row;
    row.index = index;
    row.purchaseId = "line." + std::to_string(index);
    return row;
}

GameEventScoreAward ScoreAward(std::int32_t score, std::int32_t money) {
    GameEventScoreAward award;
    award.score = score;
    award.awards = {ItemStack::Money(money)};
    return award;
}

// A live offer of kind T with one version holding one open variant.
template <class T, class TVariant>
std::shared_ptr<T> OneVariant(TVariant variant, std::int32_t id = 0x600) {
    auto offer = MakeItem<T>(id, "live");
    typename LiveOffer<TVariant>::Version version;
    version.version = 1;
    version.segments = {std::move(variant)};
    offer->versions = {std::move(version)};
    return offer;
}

class LiveOfferKindsTest : public ::testing::Test {
protected:
    // The offer's record, activated as a start would.
    template <class T>
    OfferInfo& Start(const T& offer) {
        // The result refers into the world's records, so after records.clear() a test calls this
        // again instead of keeping the old reference. The end is set before OnStart, so the offer
        // starts with a day left.
        OfferInfo& record = world.offers().RecordOf(offer);
        record.ends = world.now() + Duration::Days(1);
        offer.OnStart(record);
        return record;
    }
    std::int32_t money() { return world.profile->inventory.money(); }
    std::int32_t cash() { return world.profile->inventory.cash(); }
    // Goes through the module dispatch instead of calling an offer, so a started offer has to pick
    // the payment up by itself. The purchase is a bare pointer and must outlive the call.
    void Pay(const IPurchaseData* purchase) {
        PaymentEvent payment;
        payment.purchase = purchase;
        payment.transaction = TransactionInfo(&TransactionSource::Buy);
        korv::ModuleBase::DispatchServerEvent(payment);
    }

    OfferWorld world;
};

// An infinity line of indexes 0 to 5: with repeatLast 2 the positions past the end walk 4, 5, 4, 5;
// without repetition they hold nothing. Index 2 is paid, index 3 a gap.
TEST_F(LiveOfferKindsTest, InfinityLineRepeatsItsLastEntries) {
    InfinityOfferVariant variant;
    variant.freeRewards = {FreeRow(0, 10), FreeRow(1, 11), FreeRow(4, 14), FreeRow(5, 15)};
    variant.purchases = {PaidRow(2)};
    auto offer = OneVariant<InfinityLiveOffer>(variant);
    world.Load({offer});
    OfferInfo& record = Start(*offer);
    // The length is the highest index plus one, 5 + 1 = 6, not the number of rows, which is 5; the
    // gap at index 3 counts.
    ASSERT_EQ(offer->versions[0].segments[0].mainLineLength, 6);
    struct Case {
        std::int32_t repeat;
        std::int32_t position;
        std::optional<std::int32_t> money;  // the free entry's reward; none for an empty entry
        bool paid;
    };
    // With repeat 2, position 8 lies 2 past the end; 2 modulo 2 is 0, which gives the first of the
    // last two entries, index 4 with 14 money. Position 9 gives index 5. A repeat of 0 or -1
    // leaves positions past the end empty.
    const Case cases[] = {
        {2, 0, 10, false}, {2, 2, std::nullopt, true}, {2, 3, std::nullopt, false}, {2, 6, 14, false},
        {2, 7, 15, false}, {2, 8, 14, false},          {2, 9, 15, false},           {0, 6, std::nullopt, false},
        {-1, 9, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "repeat " << c.repeat << " position " << c.position);
        // Set after the load, which works because repetition is applied at lookup.
        offer->repeatLast = c.repeat;
        const InfinityOfferEntry entry = offer->GetEntryAt(record, c.position);
        EXPECT_EQ(entry.purchase != nullptr, c.paid);
        ASSERT_EQ(entry.freeRewards.size(), c.money ? 1u : 0u);
        if (c.money) {
            EXPECT_EQ(entry.freeRewards[0].amount, *c.money);
        }
    }
}

// Rows listed out of index order give the line of the sorted rows.
TEST_F(LiveOfferKindsTest, InfinityRowsListedInAnyOrderGiveTheSortedLine) {
    // Flattens a line into strings so that two lines compare in one check: first the length, then
    // ten positions as a paid id, an amount or "none". repeatLast keeps its default here.
    const auto line = [&](std::vector<LiveOfferFreeReward> free, std::vector<LiveOfferPurchase> paid, std::int32_t id) {
        InfinityOfferVariant variant;
        variant.freeRewards = std::move(free);
        variant.purchases = std::move(paid);
        auto offer = OneVariant<InfinityLiveOffer>(variant, id);
        world.Load({offer});
        OfferInfo& record = Start(*offer);
        std::vector<std::string> entries{std::to_string(offer->versions[0].segments[0].mainLineLength)};
        for (std::int32_t position = 0; position < 10; ++position) {
            const InfinityOfferEntry entry = offer->GetEntryAt(record, position);
            const auto* paid = dynamic_cast<const LiveOfferPurchase*>(entry.purchase);
            entries.push_back(paid ? "paid " + paid->purchaseId
                              : entry.freeRewards.empty() ? "none"
                                                          : std::to_string(entry.freeRewards[0].amount));
        }
        return entries;
    };
    const auto sorted = line({FreeRow(0, 10), FreeRow(1, 11), FreeRow(4, 14), FreeRow(5, 15)}, {PaidRow(2), PaidRow(3)}, 0x600);
    const auto unsorted = line({FreeRow(5, 15), FreeRow(0, 10), FreeRow(4, 14), FreeRow(1, 11)}, {PaidRow(3), PaidRow(2)}, 0x601);
    EXPECT_EQ(unsorted, sorted);
    // Positions 6 to 9 walk 14, 15, 14, 15, which pins the default repetition to the last two
    // entries.
    EXPECT_EQ(sorted, (std::vector<std::string>{"6", "10", "11", "paid line.2", "paid line.3", "14", "15", "14", "15", "14", "15"}));
}

// A score award at 3 pays when the position becomes exactly 3 by purchase or interaction; a
// time-out walking past 3 pays it not.
TEST_F(LiveOfferKindsTest, InfinityScoreAwardPaysOnlyWhenReachedByAStep) {
    InfinityOfferVariant variant;
    variant.freeRewards = {FreeRow(0, 1), FreeRow(1, 1), FreeRow(2, 1), FreeRow(3, 1), FreeRow(4, 1)};
    variant.scoreAwards = {ScoreAward(3, 1000)};
    auto offer = OneVariant<InfinityLiveOffer>(variant);
    offer->repeatLast = 0;
    world.Load({offer});
    OfferInfo& record = Start(*offer);
    const IPurchaseData& anyPurchase = *MakeComponent<OfferPurchaseData>(1, "paid");
    enum class Step { Buy, Take, Timeout };
    struct Case {
        std::int32_t from;
        Step step;
        std::int32_t gained;
    };
    // From 2 a step makes the position 3: buying gains the award of 1000, taking gains it plus the
    // gift of 1. From 3 the step leads to 4, so the gift alone counts. The time-out collects five
    // gifts of 1 and has to stay last, because the checks after the loop read the state it leaves.
    const Case cases[] = {{2, Step::Buy, 1000}, {2, Step::Take, 1001}, {3, Step::Take, 1}, {1, Step::Buy, 0},
                          {0, Step::Timeout, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " step " << static_cast<int>(c.step));
        // For this kind the variant field holds the position on the line. Position and state are
        // both reset, so a case doesn't depend on the one before it.
        record.variant = c.from;
        record.state = OfferState::Active;
        const std::int32_t before = money();
        if (c.step == Step::Buy) offer->OnPurchase(record, anyPurchase);
        if (c.step == Step::Take) offer->OnInteract(record, InteractWithOffer{offer, 0});
        if (c.step == Step::Timeout) offer->OnTimeout(record);
        EXPECT_EQ(money() - before, c.gained);
    }
    EXPECT_EQ(record.variant, 5) << "the time-out took the five free entries and stopped past the end";
    EXPECT_EQ(record.state, OfferState::Ended);
}

// Past the end of a line that does not repeat an interaction does nothing (no gift, no advance, no
// score award); a gap inside the line still advances and awards nothing; a repeating tail of
// gifts is taken at most ten times by a time-out.
TEST_F(LiveOfferKindsTest, InfinityInteractionsPastTheEndAndTimeOutBound) {
    InfinityOfferVariant variant;
    variant.freeRewards = {FreeRow(0, 1), FreeRow(2, 1)};
    variant.scoreAwards = {ScoreAward(4, 1000)};
    auto offer = OneVariant<InfinityLiveOffer>(variant);
    offer->repeatLast = 0;
    world.Load({offer});
    OfferInfo& record = Start(*offer);
    struct Case {
        std::int32_t from;
        std::int32_t to;
        std::size_t gifts;
    };
    // The line has 3 positions. From the gap at 1 the step leads to 2 and reports one gift, though
    // it pays no money. At 3 a wrong advance would reach 4 and show up as 1000 money from the
    // score award.
    for (const Case c : {Case{1, 2, 1}, Case{3, 3, 0}, Case{9, 9, 0}}) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from);
        world.TakeStats("");
        record.variant = c.from;
        const std::int32_t before = money();
        offer->OnInteract(record, InteractWithOffer{offer, 0});
        EXPECT_EQ(record.variant, c.to);
        EXPECT_EQ(money(), before);
        EXPECT_EQ(world.TakeStats("se_trw_offer_gift_received").size(), c.gifts);
    }

    // The tail now repeats the gift at index 2. From 3, ten gifts of 1 lead to position 13, and
    // the walk passes 4 without paying its award of 1000.
    offer->repeatLast = 1;
    record.variant = 3;
    const std::int32_t before = money();
    offer->OnTimeout(record);
    EXPECT_EQ(record.variant, 13);
    EXPECT_EQ(money() - before, 10) << "ten gifts, no score award";
}

// A sequential offer completes once every step of its line was taken once.
TEST_F(LiveOfferKindsTest, SequentialOfferCompletesAfterEveryStep) {
    InfinityOfferVariant variant;
    variant.freeRewards = {FreeRow(0, 1), FreeRow(2, 1)};
    variant.purchases = {PaidRow(1)};
    auto offer = OneVariant<SequentialOffer>(variant);
    world.Load({offer});
    OfferInfo& record = Start(*offer);
    EXPECT_TRUE(offer->NeedShowExcMark(record));
    offer->OnInteract(record, InteractWithOffer{offer, 0});
    EXPECT_FALSE(offer->NeedShowExcMark(record)) << "a paid step waits";
    // This is the paid row with index 1, where the offer now stands; buying it moves on to the
    // last free step without completing the offer.
    offer->OnPurchase(record, offer->versions[0].segments[0].purchases[0]);
    EXPECT_EQ(record.state, OfferState::Active);
    offer->OnInteract(record, InteractWithOffer{offer, 0});
    EXPECT_EQ(record.state, OfferState::Completed);
    EXPECT_EQ(record.variant, 3);
}

// Three packages: the bonus needs bits 0, 1 and 2; buying one twice sets the same bit; a time-out
// with everything bought still pays it.
TEST_F(LiveOfferKindsTest, ThreeInOneBonusNeedsEveryPackage) {
    ThreeInOneOfferVariant variant;
    variant.purchases = {PaidRow(0), PaidRow(1), PaidRow(2)};
    variant.free.rewards = {ItemStack::Money(500)};
    auto offer = OneVariant<ThreeInOneLiveOffer>(variant);
    world.Load({offer});
    // Refers to the purchases inside the loaded offer; the place in this list equals the index
    // given to the row.
    const auto& sold = offer->versions[0].segments[0].purchases;
    struct Case {
        std::vector<std::size_t> bought;
        bool timeout;
        std::int32_t bonus;
        OfferState state;
    };
    // Buying 0, 1, 1 sets two of the three bits, 1 + 2 = 3 instead of 7, so a claim pays nothing
    // and the offer stays active. The order 2, 0, 1 reaches 7 as well. A time-out with 0 and 2
    // bought has 1 + 4 = 5 and ends unpaid.
    const Case cases[] = {{{0, 1, 1}, false, 0, OfferState::Active},
                          {{2, 0, 1}, false, 500, OfferState::Completed},
                          {{0, 1, 2}, true, 500, OfferState::Completed},
                          {{0, 2}, true, 0, OfferState::Ended}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bought " << c.bought.size() << (c.timeout ? " time-out" : " claim"));
        world.offers().records.clear();
        OfferInfo& record = Start(*offer);
        for (const std::size_t i : c.bought) offer->OnPurchase(record, sold[i]);
        // Taken after the purchases, so the difference holds just what the claim or the time-out
        // pays.
        const std::int32_t before = money();
        c.timeout ? offer->OnTimeout(record) : offer->OnInteract(record, InteractWithOffer{offer, 0});
        EXPECT_EQ(money() - before, c.bonus);
        EXPECT_EQ(record.state, c.state);
    }
}

// A coupon of 20 %: a pack of 1100 premium currency adds 220, a pack of 1 adds 1 (rounded up);
// the first qualifying payment ends it; other purchases are ignored.
TEST_F(LiveOfferKindsTest, CouponAddsItsBonusToTheFirstCurrencyPack) {
    CouponOfferVariant variant;
    variant.bonus = 20;
    auto offer = OneVariant<CouponLiveOffer>(variant);
    auto bundle = MakeComponent<BundlePurchaseData>(1, "bundle");
    auto pack = MakeComponent<CashPurchaseData>(2, "pack");
    auto other = MakeComponent<OfferPurchaseData>(3, "other");
    world.Load({offer});
    struct Case {
        const IPurchaseData* purchase;
        std::int32_t amount;
        std::int32_t bonus;
        OfferState state;
    };
    // 20 % of 1 is 0.2 and rounds up to 1. A bundle counts through the cash among its rewards, a
    // cash pack through its cashAmount; the third kind of purchase leaves the coupon active.
    const Case cases[] = {{bundle.get(), 1100, 220, OfferState::Ended},
                          {bundle.get(), 1, 1, OfferState::Ended},
                          {pack.get(), 1100, 220, OfferState::Ended},
                          {other.get(), 1100, 0, OfferState::Active}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purchase->purchaseId().value_or(""));
        // The 5 money beside the cash must not enter the bonus.
        bundle->rewards = {ItemStack::Cash(c.amount), ItemStack::Money(5)};
        pack->cashAmount = c.amount;
        world.offers().records.clear();
        OfferInfo& record = Start(*offer);
        // The value starts as the largest 32-bit integer. The interaction drops it to -1 but
        // leaves the coupon usable, as the payment below still earns the bonus.
        EXPECT_EQ(offer->GetAutoShowValue(record), 2147483647);
        offer->OnInteract(record, InteractWithOffer{offer, 0});
        EXPECT_EQ(offer->GetAutoShowValue(record), -1);
        const std::int32_t before = cash();
        Pay(c.purchase);
        // The dispatch doesn't credit the pack itself, so a pack of 1100 shows a difference of
        // 220, not 1320.
        EXPECT_EQ(cash() - before, c.bonus);
        EXPECT_EQ(record.state, c.state);
        Pay(c.purchase);
        EXPECT_EQ(cash() - before, c.bonus) << "used once";
    }
}

// requirePurchases 2: a time-out after two payments completes with the reward, after one ends
// without it.
TEST_F(LiveOfferKindsTest, AnyPurchaseOfferCountsPayments) {
    AnyPurchaseLiveOfferVariant variant;
    variant.free.rewards = {ItemStack::Money(300)};
    auto offer = OneVariant<AnyPurchaseLiveOffer>(variant);
    offer->requirePurchases = 2;
    auto pack = MakeComponent<CashPurchaseData>(2, "pack");
    world.Load({offer});
    struct Case {
        std::int32_t payments;
        std::int32_t reward;
        OfferState state;
    };
    for (const Case c : {Case{2, 300, OfferState::Completed}, Case{1, 0, OfferState::Ended}}) {
        SCOPED_TRACE(c.payments);
        world.offers().records.clear();
        OfferInfo& record = Start(*offer);
        // The same pack paid twice counts as two payments. The mark appears when the count reaches
        // 2, before the reward is paid.
        for (std::int32_t i = 0; i < c.payments; ++i) Pay(pack.get());
        EXPECT_EQ(offer->NeedShowExcMark(record), c.payments >= 2);
        const std::int32_t before = money();
        offer->OnTimeout(record);
        EXPECT_EQ(money() - before, c.reward);
        EXPECT_EQ(record.state, c.state);
    }
}

// The discount in force belongs to the last offer activated; a time-out clears only its own.
TEST_F(LiveOfferKindsTest, ObstacleDiscountIsSetAndClearedByItsOwner) {
    ObstacleDiscountVariant variant;
    variant.energyBonus = 5;
    auto first = OneVariant<ObstacleDiscountLiveOffer>(variant, 0x600);
    auto second = OneVariant<ObstacleDiscountLiveOffer>(variant, 0x601);
    world.Load({first, second});
    DiscountProfile profile(*world.profile);
    OfferInfo& firstRecord = Start(*first);
    ASSERT_TRUE(profile.scenes.discount);
    EXPECT_EQ(profile.scenes.discount->owner, first);
    EXPECT_EQ(profile.scenes.discount->energyBonus, 5);
    // Starting the second offer replaces the discount while the first is still running. The
    // time-out of the first then finds another owner and must leave the discount in place.
    OfferInfo& secondRecord = Start(*second);
    first->OnTimeout(firstRecord);
    ASSERT_TRUE(profile.scenes.discount);
    EXPECT_EQ(profile.scenes.discount->owner, second);
    second->OnTimeout(secondRecord);
    EXPECT_FALSE(profile.scenes.discount);
    EXPECT_EQ(secondRecord.state, OfferState::Ended);
}

// A bonus of 4 records 10 units for 8 paid and 10 recorded units correspond to 8 paid; a bonus of
// 0 or less passes amounts unchanged both ways.
TEST(ActiveObstacleDiscountTest, ConvertsBetweenPaidEnergyAndRecordedProgress) {
    struct Case {
        std::int32_t bonus;
        std::int32_t amount;
        std::int32_t recorded;  // ActualEnergyToSpentEnergy(amount)
        std::int32_t paid;      // SpentEnergyToActualEnergy(amount)
    };
    // The recorded values fit amount + amount / bonus, rounded down: 10 + 10 / 4 gives 12. The
    // paid values fit amount * bonus / (bonus + 1), rounded up: 8 * 4 / 5 = 6.4 gives 7.
    const Case cases[] = {{4, 8, 10, 7}, {4, 10, 12, 8}, {4, 0, 0, 0}, {1, 6, 12, 3}, {0, 9, 9, 9}, {-1, 9, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bonus " << c.bonus << " amount " << c.amount);
        ActiveObstacleDiscount discount;
        discount.energyBonus = c.bonus;
        EXPECT_EQ(discount.ActualEnergyToSpentEnergy(c.amount), c.recorded);
        EXPECT_EQ(discount.SpentEnergyToActualEnergy(c.amount), c.paid);
    }
}

}  // namespace
}  // namespace tamrows::configs::testing
