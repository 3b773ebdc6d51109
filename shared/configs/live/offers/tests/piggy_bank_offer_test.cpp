#include "shared/configs/live/offers/piggy_bank_offer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using testing::MakeComponent;
using testing::MakeFixedTest;
using testing::MakeItem;
using testing::OfferWorld;
using Instance = PiggyBankOffer::PiggyBankInstance;
using Variant = PiggyBankOffer::PiggyBankPurchaseGroupVariant;

// A bank of premium currency: three instances sold one after another, each buyable from 3 and
// holding at most 20; the sale lasts a day.
class PiggyBankOfferTest : public ::testing::Test {
protected:
    PiggyBankOfferTest() {
        for (std::int32_t i = 0; i < 3; ++i) {
            banks.push_back(MakeComponent<OfferDynamicPurchaseData>(i + 1, "bank"));
            banks.back()->purchaseId = "bank" + std::to_string(i);
        }
        offer->paymentGroupVariants = {VariantOf(banks)};
        world.Load({offer});
    }

    static Variant VariantOf(const std::vector<std::shared_ptr<OfferDynamicPurchaseData>>& purchases, bool loopLast = false) {
        Variant variant;
        for (const auto& purchase : purchases) {
            Instance instance;
            instance.purchase = purchase;
            instance.minReward = ItemStack::Cash(3);
            instance.maxReward = 20;
            variant.instances.push_back(instance);
        }
        variant.loopLast = loopLast;
        return variant;
    }
    OfferInfo& Start(Duration left = Duration::Days(1)) { return world.Start(*offer, left); }
    // The offer's collecting step for a spending of the stack; answers `changed`.
    bool Spend(OfferInfo& record, const ItemStack& stack) {
        bool changed = false;
        offer->Event(Inventory::ItemStackSpending{TransactionInfo(&TransactionSource::Buy), stack}, record, changed);
        return changed;
    }
    void SetCash(std::int32_t amount) { world.profile->inventory.CurrencyOf(CurrencyType::Cash).count = amount; }
    std::vector<const IPurchaseData*> OnSale(std::int32_t index) const { return {banks[static_cast<std::size_t>(index)].get()}; }

    OfferWorld world;
    std::shared_ptr<PiggyBankOffer> offer = MakeItem<PiggyBankOffer>(0x500, "piggy");
    std::vector<std::shared_ptr<OfferDynamicPurchaseData>> banks;
};

// Each spending of the collected stack (its amount aside) adds cashback x the amount, up to
// maxReward; at the cap nothing more is collected and no change is reported. With addFakeAward
// the rise of the whole part is listed as a display-only award of the offer.
TEST_F(PiggyBankOfferTest, SpendingFillsTheBankUpToItsCap) {
    offer->addFakeAward = true;
    OfferInfo& record = Start();
    ASSERT_EQ(record.purchases, OnSale(0));
    struct Case {
        const char* what;
        ItemStack spent;
        float f;
        bool changed;
        std::int32_t fakeRise;
    };
    const Case cases[] = {
        {"7 at 0.5", ItemStack::Cash(7), 3.5f, true, 3},
        {"another resource", ItemStack::Money(40), 3.5f, false, 0},
        {"the whole part rises by 2", ItemStack::Cash(5), 6.0f, true, 3},
        {"capped at maxReward", ItemStack::Cash(100), 20.0f, true, 14},
        {"full: nothing", ItemStack::Cash(4), 20.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.profile->inventory.collectedAwards = std::vector<ItemStack>();
        EXPECT_EQ(Spend(record, c.spent), c.changed);
        EXPECT_EQ(record.f, c.f);
        const auto& listed = *world.profile->inventory.collectedAwards;
        if (c.fakeRise == 0) {
            EXPECT_TRUE(listed.empty());
        } else {
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_TRUE(listed[0].EqualWithAmount(ItemStack::Fake(offer.get(), c.fakeRise)));
        }
    }
}

// The package pays floor(f) of the collected stack once f reaches minReward's amount; below it
// the payment is refused before it starts. The purchase empties the bank and puts the next
// instance on sale.
TEST_F(PiggyBankOfferTest, BuyingOutPaysTheWholeUnitsOrIsRefused) {
    OfferInfo& record = Start();
    record.f = 2.5f;
    PaymentPreProcessInfo refused;
    EXPECT_FALSE(banks[0]->CalculatePreProcessInfo(refused));
    EXPECT_FALSE(offer->HasLastChance(record));

    record.f = 7.5f;
    EXPECT_TRUE(offer->HasLastChance(record));
    PaymentPreProcessInfo info;
    ASSERT_TRUE(banks[0]->CalculatePreProcessInfo(info));
    EXPECT_EQ(info.purchasable, offer);
    ASSERT_EQ(info.rewards.size(), 1u);
    EXPECT_TRUE(info.rewards[0].EqualWithAmount(ItemStack::Cash(7)));
    testing::InRequest(1, [&] { EXPECT_TRUE(banks[0]->Purchase(TransactionInfo(&TransactionSource::RealMoneyPurchase), info)); });
    EXPECT_EQ(world.profile->inventory.cash(), 7);
    EXPECT_EQ(record.f, 0.0f);
    EXPECT_EQ(record.variant, 1);
    EXPECT_EQ(record.state, OfferState::Active);
    EXPECT_EQ(record.purchases, OnSale(1));
    offer->hasLastChance = false;
    record.f = 10;
    EXPECT_FALSE(offer->HasLastChance(record));
}

// After a purchase the next instance goes on sale only while at least minDuration of the sale is
// left and the premium currency is below maxCash (exactly maxCash may start the bank but stops
// it); loopLast sells the last instance again; without it the last sale completes the offer.
TEST_F(PiggyBankOfferTest, APurchaseContinuesOnlyWithTimeAndBelowMaxCash) {
    offer->maxCash = 50;
    struct Case {
        const char* what;
        std::int32_t variant;
        bool loopLast;
        Duration left;
        std::int32_t cash;
        OfferState state;
        std::int32_t nextVariant;
    };
    const Case cases[] = {
        {"next instance", 0, false, Duration::Hours(2), 49, OfferState::Active, 1},
        {"exactly minDuration left", 1, false, Duration::Minutes(30), 0, OfferState::Active, 2},
        {"less than minDuration left", 0, false, Duration::Minutes(29), 0, OfferState::Completed, 1},
        {"exactly maxCash", 0, false, Duration::Hours(2), 50, OfferState::Completed, 1},
        {"last sold, loopLast", 2, true, Duration::Hours(2), 0, OfferState::Active, 2},
        {"last sold, no loopLast", 2, false, Duration::Hours(2), 0, OfferState::Completed, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offer->paymentGroupVariants = {VariantOf(banks, c.loopLast)};
        SetCash(0);
        OfferInfo& record = Start(c.left);
        record.variant = c.variant;
        record.f = 9;
        SetCash(c.cash);
        offer->OnPurchase(record, *banks[static_cast<std::size_t>(c.variant)]);
        EXPECT_EQ(record.f, 0.0f);
        EXPECT_EQ(record.state, c.state);
        EXPECT_EQ(record.variant, c.nextVariant);
        if (c.state == OfferState::Active) {
            EXPECT_EQ(record.purchases, OnSale(c.nextVariant));
        }
    }
}

// The bank may start at exactly maxCash premium currency and not above it; 0 sets no limit.
TEST_F(PiggyBankOfferTest, TheRequirementBlocksOnlyAboveMaxCash) {
    struct Case {
        std::int32_t maxCash, cash;
        bool met;
    };
    for (const Case c : {Case{50, 50, true}, Case{50, 51, false}, Case{0, 10000, true}}) {
        offer->maxCash = c.maxCash;
        SetCash(c.cash);
        EXPECT_EQ(offer->requirement().met(), c.met) << c.maxCash << "/" << c.cash;
    }
}

// The group is the login country's segment, or the payment group without segmentation; under the
// offer-segments A/B test naming the offer, the payments module's group and sleeping flag, which
// pick the test's variant.
TEST_F(PiggyBankOfferTest, TheGroupComesFromTheSegmentOrTheABTest) {
    auto other = MakeComponent<OfferDynamicPurchaseData>(9, "other");
    auto sleeping = MakeComponent<OfferDynamicPurchaseData>(10, "sleeping");
    offer->paymentGroupVariants = {VariantOf({banks[0]}), VariantOf({banks[1]})};
    offer->segmentation = testing::MakeSegmentation({{Country::DE}});
    world.profile->Module<Status>().loginCountry = Country::DE;
    OfferInfo& record = Start();
    EXPECT_EQ(record.group, 1);
    EXPECT_EQ(record.purchases, OnSale(1));

    auto test = MakeFixedTest<ABTestOfferSegments>(0x300, 1);
    ABTestOfferSegments::PiggyBankOfferUpdate update;
    update.offer = offer;
    update.variants = {VariantOf({other})};
    update.variantsSleeping = {VariantOf({sleeping})};
    test->piggyBankOfferUpdates = {update};
    world.Load({offer, test});
    world.payments().cached = 0;
    OfferInfo& tested = Start();
    EXPECT_EQ(tested.group, 0);
    EXPECT_TRUE(tested.isSleeping);
    EXPECT_EQ(tested.purchases, (std::vector<const IPurchaseData*>{sleeping.get()}));
}

}  // namespace
}  // namespace tamrows::configs
