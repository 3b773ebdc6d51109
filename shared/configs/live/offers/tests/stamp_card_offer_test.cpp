#include "shared/configs/live/offers/stamp_card_offer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;
using Card = StampCardBonusOffer::StampState;

class StampCardOfferTest : public ::testing::Test {
protected:
    // A started card of 5 stamps with 1 earned, stamp i paying i + 1 soft currency, the main prize
    // 1000, and the big pack earning 3 stamps.
    void SetUp() override {
        StampCardBonusOffer::StampCardOfferSegment segment;
        segment.startAvailableCount = 1;
        for (std::int32_t i = 0; i < 5; ++i) {
            StampCardBonusOffer::StampConfig stamp;
            stamp.rewards = {ItemStack::Money(i + 1)};
            segment.stamps.push_back(stamp);
        }
        segment.mainReward = {ItemStack::Money(1000)};
        StampCardBonusOffer::ExtraStampConfig extra;
        extra.data = bigPack;
        extra.stamps = 3;
        segment.extraStamps = {extra};
        offer->segments = {segment};
        StampCardOfferVariant variant;
        variant.segmentIndex = 7;  // outside the list: the first segment
        LiveOffer<StampCardOfferVariant>::Version version;
        version.version = 1;
        version.segments = {variant};
        offer->versions = {version};
        world.Load({offer});
        OfferInfo& record = world.offers().RecordOf(*offer);
        record.ends = world.now() + Duration::Days(1);
        offer->OnStart(record);
    }
    OfferInfo& record() { return world.offers().RecordOf(*offer); }
    Card& card() { return *record().data.TryGetPtr<Card>(); }
    std::int32_t money() { return world.profile->inventory.money(); }
    // Hands one payment to the offer; answers the changed flag.
    bool Pay(const IPurchaseData* purchase, bool changedBefore = false) {
        PaymentEvent payment;
        payment.purchase = purchase;
        bool changed = changedBefore;
        offer->Event(payment, record(), changed);
        return changed;
    }
    std::int32_t Open() {
        const std::int32_t before = money();
        offer->OnInteract(record(), InteractWithOffer{offer, 0});
        return money() - before;
    }

    OfferWorld world;
    std::shared_ptr<StampCardBonusOffer> offer = MakeItem<StampCardBonusOffer>(0x700, "stamps");
    std::shared_ptr<CashPurchaseData> smallPack = MakeComponent<CashPurchaseData>(1, "small");
    std::shared_ptr<CashPurchaseData> bigPack = MakeComponent<CashPurchaseData>(2, "big");
    std::shared_ptr<SubscriptionData> subscription = MakeComponent<SubscriptionData>(3, "sub");
};

// One stamp earned at the start, two ordinary payments make 3; one interaction opens stamps 0 to
// 2 together; a subscription earns nothing.
TEST_F(StampCardOfferTest, PaymentsEarnStampsAndOneInteractionOpensThemAll) {
    EXPECT_EQ(card().availableCount, 1);
    EXPECT_TRUE(Pay(smallPack.get()));
    EXPECT_TRUE(Pay(smallPack.get()));
    EXPECT_FALSE(Pay(subscription.get()));
    EXPECT_EQ(card().availableCount, 3);
    EXPECT_EQ(Open(), 1 + 2 + 3);
    EXPECT_EQ(card().openedCount, 3);
    EXPECT_EQ(Open(), 0) << "nothing earned beyond the opened stamps";
}

// Extra stamps stop at the card size: 4 available plus 3 make 5, not 7. The fifth stamp pays the
// main prize once; a full card takes no stamp and keeps another offer's changed flag.
TEST_F(StampCardOfferTest, TheCardFillsUpToItsSizeAndPaysTheMainPrizeOnce) {
    struct Step {
        const IPurchaseData* purchase;
        std::int32_t available;
        bool changed;
    };
    const Step steps[] = {{smallPack.get(), 2, true}, {smallPack.get(), 3, true}, {smallPack.get(), 4, true},
                          {bigPack.get(), 5, true},   {bigPack.get(), 5, false}};
    for (const Step& step : steps) {
        EXPECT_EQ(Pay(step.purchase), step.changed);
        EXPECT_EQ(card().availableCount, step.available);
    }
    EXPECT_TRUE(Pay(smallPack.get(), true)) << "the flag raised by another offer stays";
    EXPECT_EQ(Open(), 1 + 2 + 3 + 4 + 5 + 1000);
    EXPECT_EQ(Open(), 0);
}

}  // namespace
}  // namespace tamrows::configs::testing
