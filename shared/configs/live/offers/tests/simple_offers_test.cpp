#include "shared/configs/live/offers/simple_offers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using testing::MakeComponent;
using testing::MakeFixedTest;
using testing::MakeItem;
using testing::OfferWorld;
using GroupConfig = ThreeInOneOffer::PaymentGroupConfig;

std::shared_ptr<OfferPurchaseData> Package(std::int32_t fileId) {
    auto purchase = MakeComponent<OfferPurchaseData>(fileId, "package");
    purchase->purchaseId = "package" + std::to_string(fileId);
    return purchase;
}

GroupConfig GroupOf(std::vector<std::shared_ptr<OfferPurchaseData>> purchases, std::int32_t bonusCash) {
    GroupConfig group;
    group.purchases = std::move(purchases);
    group.bonus = {ItemStack::Cash(bonusCash)};
    return group;
}

class SimpleOffersTest : public ::testing::Test {
protected:
    OfferInfo& Start(const OfferBase& offer) { return world.Start(offer); }
    std::int32_t cash() { return world.profile->inventory.cash(); }
    std::size_t GiftEvents() { return world.TakeStats("se_trw_offer_gift_received").size(); }

    OfferWorld world;
    std::vector<std::shared_ptr<OfferPurchaseData>> packages{Package(1), Package(2), Package(3)};
};

// The pair of the segment (the payment group without segmentation), clamped, goes on sale when
// it has a left package; a pair without one ends the offer at once. A record without a style
// takes the config's.
TEST_F(SimpleOffersTest, ASimpleOfferSellsItsPairOrEndsAtOnce) {
    auto offer = MakeItem<SimpleOffer>(0x600, "simple");
    offer->style = "gold";
    PurchasePair both{packages[0], packages[1]};
    PurchasePair rightOnly{nullptr, packages[2]};
    offer->purchases = {both, rightOnly};
    world.Load({offer});
    OfferInfo& record = Start(*offer);
    EXPECT_EQ(record.state, OfferState::Active);
    EXPECT_EQ(record.purchases, (std::vector<const IPurchaseData*>{packages[0].get(), packages[1].get()}));
    EXPECT_EQ(record.style, "gold");

    offer->segmentation = testing::MakeSegmentation({{Country::DE}});
    world.profile->Module<Status>().loginCountry = Country::DE;
    OfferInfo& ended = Start(*offer);
    EXPECT_EQ(ended.state, OfferState::Ended) << "segment 1: no left package";
    EXPECT_EQ(ended.ends, world.now());

    auto test = MakeFixedTest<ABTestOfferSegments>(0x300, 1);
    ABTestOfferSegments::SimpleOfferUpdate update;
    update.offer = offer;
    update.groups = {PurchasePair{packages[2], nullptr}};
    test->simpleOffers = {update};
    world.Load({offer, test});
    world.payments().cached = 2;
    OfferInfo& tested = Start(*offer);
    EXPECT_EQ(tested.purchases, (std::vector<const IPurchaseData*>{packages[2].get()})) << "the test's pair";
}

// Each bought package sets its bit (twice sets the same bit); the bonus waits for the last one
// and, claimed, pays once with "OfferGiftReceived" ("gift", the bit set). An empty package list
// has its bonus claimable at once.
TEST_F(SimpleOffersTest, ThreeInOneBonusWaitsForEveryPackage) {
    auto offer = MakeItem<ThreeInOneOffer>(0x601, "three");
    offer->groups = {GroupOf(packages, 30), GroupOf({}, 5)};
    world.Load({offer});
    OfferInfo& record = Start(*offer);
    ASSERT_EQ(record.purchases->size(), 3u);
    struct Step {
        std::size_t bought;
        std::int32_t bits;
        bool complete;
    };
    for (const Step s : {Step{0, 0b001, false}, Step{2, 0b101, false}, Step{2, 0b101, false}, Step{1, 0b111, true}}) {
        offer->OnPurchase(record, *packages[s.bought]);
        EXPECT_EQ(record.variant, s.bits) << s.bought;
        EXPECT_EQ(record.state, OfferState::Active);
        EXPECT_EQ(offer->CanGetCompletionAward(record), s.complete) << s.bought;
    }
    offer->OnPurchase(record, *Package(9));
    EXPECT_EQ(record.variant, 0b111) << "a package not on sale";

    world.TakeStats("");
    offer->OnInteract(record, InteractWithOffer{offer, 0});
    EXPECT_EQ(cash(), 30);
    EXPECT_EQ(record.state, OfferState::Completed);
    const auto gifts = world.TakeStats("se_trw_offer_gift_received");
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_NE(gifts[0].find("category: gift, ordinal: 7"), std::string::npos) << gifts[0];

    world.payments().maxOld = 1;
    world.payments().cached = 1;
    OfferInfo& empty = Start(*offer);
    EXPECT_EQ(empty.group, 1);
    EXPECT_TRUE(offer->CanGetCompletionAward(empty));
    offer->OnInteract(empty, InteractWithOffer{offer, 0});
    EXPECT_EQ(cash(), 35);
}

// A sale that ends with everything bought grants the unclaimed bonus: the record ends (one
// "OfferEnd") and then becomes Completed without a second offer statistics event; with a package
// left it only ends.
TEST_F(SimpleOffersTest, ThreeInOneTimeoutGrantsAnUnclaimedBonus) {
    auto offer = MakeItem<ThreeInOneOffer>(0x601, "three");
    offer->groups = {GroupOf({packages[0], packages[1]}, 30)};
    world.Load({offer});
    for (const bool everything : {true, false}) {
        SCOPED_TRACE(everything);
        OfferInfo& record = Start(*offer);
        offer->OnPurchase(record, *packages[0]);
        if (everything) offer->OnPurchase(record, *packages[1]);
        world.TakeStats("");
        const std::int32_t before = cash();
        offer->OnTimeout(record);
        EXPECT_EQ(record.state, everything ? OfferState::Completed : OfferState::Ended);
        EXPECT_EQ(cash() - before, everything ? 30 : 0);
        const auto offerEvents = world.TakeStats("se_trw_offer_");
        const auto named = [&](std::string_view name) {
            return std::count_if(offerEvents.begin(), offerEvents.end(),
                                 [&](const std::string& line) { return line.find(name) != std::string::npos; });
        };
        EXPECT_EQ(named("se_trw_offer_end"), 1);
        EXPECT_EQ(named("se_trw_offer_complete"), 0);
        EXPECT_EQ(named("se_trw_offer_gift_received"), everything ? 1 : 0);
    }
}

// With minTimeAfterLastPayment the offer waits that long after the last payment (the account's
// creation without payments); a player who paid yesterday waits two more days of three. Under the
// offer-segments test a sleeping player gets the sleeping list's packages and bonus.
TEST_F(SimpleOffersTest, ThreeInOneWaitsAfterTheLastPaymentAndFollowsTheABTest) {
    auto offer = MakeItem<ThreeInOneOffer>(0x601, "three");
    GroupConfig waiting = GroupOf(packages, 30);
    waiting.minTimeAfterLastPayment = Duration::Days(3);
    offer->groups = {waiting};
    world.Load({offer});
    world.payments().installTime = world.now() - Duration::Days(10);
    EXPECT_TRUE(offer->requirement().met()) << "no payment: ten days since install";
    world.payments().history.push_back({"paid", world.now() - Duration::Days(1), 100});
    const Requirement waits = offer->requirement();
    EXPECT_FALSE(waits.met());
    EXPECT_EQ(waits, Requirement::Time(world.now() + Duration::Days(2)));

    auto test = MakeFixedTest<ABTestOfferSegments>(0x300, 1);
    ABTestOfferSegments::ThreeInOneOfferUpdate update;
    update.offer = offer;
    update.paymentGroups = {GroupOf({packages[0]}, 40)};
    update.paymentGroupsSleeping = {GroupOf({packages[1]}, 50)};
    test->threeInOneofferUpdates = {update};
    world.Load({offer, test});
    EXPECT_TRUE(offer->requirement().met()) << "the test's groups do not wait";
    world.payments().cached = 0;
    OfferInfo& record = Start(*offer);
    EXPECT_TRUE(record.isSleeping);
    EXPECT_EQ(record.purchases, (std::vector<const IPurchaseData*>{packages[1].get()}));
    offer->OnPurchase(record, *packages[1]);
    offer->OnInteract(record, InteractWithOffer{offer, 0});
    EXPECT_EQ(cash(), 50);
}

// A group of more than 31 packages cannot be told apart in the 32-bit set of bought packages:
// refused at load, in the offer and in the offer-segments test.
TEST_F(SimpleOffersTest, ThreeInOneGroupsOfMoreThan31PackagesAreRefused) {
    std::vector<std::shared_ptr<OfferPurchaseData>> many(31, packages[0]);
    auto offer = MakeItem<ThreeInOneOffer>(0x601, "three");
    offer->groups = {GroupOf(many, 1)};
    EXPECT_NO_THROW(offer->Init());
    many.push_back(packages[1]);
    offer->groups.push_back(GroupOf(many, 1));
    EXPECT_THROW(offer->Init(), korv::InvalidOperationException);

    auto test = MakeFixedTest<ABTestOfferSegments>(0x300, 1);
    ABTestOfferSegments::ThreeInOneOfferUpdate update;
    update.paymentGroupsSleeping = {GroupOf(many, 1)};
    test->threeInOneofferUpdates = {update};
    EXPECT_THROW(test->Init(), korv::InvalidOperationException);
}

}  // namespace
}  // namespace tamrows::configs
