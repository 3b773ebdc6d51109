/*
 * Checks how a player's payments and the A/B tests settle the payment group, and how that group,
 * purchase limits, bonuses and replaced price points act on a purchase. A test loads configs into
 * an OfferWorld, writes the payments module's fields (history, install time, cached group)
 * directly and then asks the rules for an answer. The group is exercised from two sources:
 * GetPurchaseGroup works from the history, GetPaymentsGroup from the cached value. The last tests
 * cover how stored records refer to purchases by id and how an id defined twice is reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/transaction_extra.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeFixedTest;
using testing::MakeItem;
using testing::OfferWorld;

// The arguments come in the reverse order of MakeComponent's. The id also becomes purchaseId, the
// string that the tests compare with history entries, stored records and stats.
template <class T>
std::shared_ptr<T> Purchase(const std::string& id, std::int32_t fileId) {
    auto purchase = MakeComponent<T>(fileId, id);
    purchase->purchaseId = id;
    return purchase;
}

// Builds a price point whose storeId is the text the stats report, kept apart from the id of the
// purchase that uses it.
std::shared_ptr<Pricepoint> Price(const std::string& storeId, std::int32_t cents, std::int32_t fileId) {
    auto price = MakeComponent<Pricepoint>(fileId, storeId);
    price->storeId = storeId;
    price->priceCents = cents;
    return price;
}

// Holds the builders that the group tests share. Payment ages count back from the world's own
// clock, so results do not depend on the real date.
class PurchaseRulesTest : public ::testing::Test {
protected:
    // A history entry `daysAgo` days before now.
    PaymentHistoryEntry Paid(std::int32_t daysAgo, std::int32_t cents, std::optional<std::string> id = "x") {
        return {std::move(id), world.now() - Duration::Days(daysAgo), cents};
    }
    // With these thresholds a recent average of 499 cents gives group 1, 500 gives group 2 and
    // 1000 gives group 3. Payments older than the 7 days are left out of the average. The settings
    // take effect only once the test passes them to world.Load.
    std::shared_ptr<PaymentsData> Settings() {
        auto settings = MakeItem<PaymentsData>(0x10, "payments");
        settings->purchaseGroupThresholds = {500, 1000};
        settings->purchaseGroupTimeRange = Duration::Days(7);
        return settings;
    }

    OfferWorld world;
};

// The payment group: dormant players are in group 0 whatever else says; the average of the recent
// payments picks the group (a threshold belongs to the higher group); only old payments give
// GetGroupByAvg(0); the module's old group raises it; an applying override replaces it.
TEST_F(PurchaseRulesTest, PaymentGroupFollowsRecentAverageDormancyAndOverrides) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> paidDaysAgo;  // one payment of `cents` per entry, oldest first
        std::int32_t cents;
        // The old group of the module: it can raise the result but not lower it, and -1 leaves the
        // result alone.
        std::int32_t maxOld;
        std::optional<std::int32_t> overrideTo;  // an override action for players without payments for a day
        std::int32_t group;
    };
    // Traced rows: two payments of 499 average 499, below 500, so group 1. One payment of 100 also
    // gives group 1, which an old group of 3 raises to 3. A payment 10 days old is outside the
    // 7-day window but does not make the player dormant, so the answer is 1; one 40 days old does,
    // and neither the old group nor the override then counts.
    const Case cases[] = {
        {"dormant despite the old group", {40}, 2000, 3, std::nullopt, 0},
        {"dormant despite the override", {40}, 2000, -1, 2, 0},
        {"average equal to a threshold", {1}, 500, -1, std::nullopt, 2},
        {"average below the first threshold", {2, 1}, 499, -1, std::nullopt, 1},
        {"above every threshold", {1}, 1000, -1, std::nullopt, 3},
        {"only payments older than the window", {10}, 2000, -1, std::nullopt, 1},
        {"no payments, recently installed", {}, 0, -1, std::nullopt, 0},
        {"raised to the old group", {1}, 100, 3, std::nullopt, 3},
        {"override after two quiet days", {2}, 100, -1, 3, 3},
        {"override not applying after a payment today", {0}, 100, -1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<korv::GameItemBase>> items{Settings()};
        // The override needs a full day without payments: a payment two days ago lets it set group
        // 3, one made now does not, and the average of 100 gives group 1. The test is fixed to
        // group 1 because its actions do not apply in the control group 0.
        if (c.overrideTo) {
            auto action = MakeComponent<ABTestActionOverridePayGroup>(1, "override");
            action->afterNoPaymentsFor = Duration::Days(1);
            action->setGroupTo = *c.overrideTo;
            items.push_back(MakeFixedTest<ABTestDummy>(0x20, 1, {action}));
        }
        world.Load(items);
        // One world serves all the rows, so the payments of the previous row must go before this
        // row's are added.
        world.payments().history.clear();
        for (const std::int32_t days : c.paidDaysAgo) world.payments().history.push_back(Paid(days, c.cents));
        // A day-old installation makes the row without payments a new player's case.
        world.payments().installTime = world.now() - Duration::Days(1);
        world.payments().maxOld = c.maxOld;
        EXPECT_EQ(PaymentsData::Instance()->GetPurchaseGroup(), c.group);
    }
}

// The override of group 0 makes a player without payments sleeping, and the purchase group 0.
TEST_F(PurchaseRulesTest, OverrideToGroupZeroMakesAPlayerWithoutPaymentsSleeping) {
    auto action = MakeComponent<ABTestActionOverridePayGroup>(1, "override");
    action->setGroupTo = 0;
    world.Load({Settings(), MakeFixedTest<ABTestDummy>(0x20, 1, {action})});
    // The cached 2 alone would give group 2 and an awake player, so a 0 with the sleeping flag can
    // come only from the override.
    world.payments().cached = 2;
    world.payments().installTime = world.now();
    OfferInfo record;
    PaymentsData::GetPaymentsGroup(record);
    EXPECT_EQ(record.group, 0);
    EXPECT_TRUE(record.isSleeping);
    EXPECT_EQ(PaymentsData::Instance()->GetPurchaseGroup(), 0);

    // Loading without the test ends the override while the cached 2 stays. The same record is
    // passed again on purpose: both fields must be rewritten, the group from 0 to 2 and sleeping
    // from true to false.
    world.Load({Settings()});
    PaymentsData::GetPaymentsGroup(record);
    EXPECT_EQ(record.group, 2) << "without the test the cached group holds";
    EXPECT_FALSE(record.isSleeping);
}

// Without an override the group is the cached one's absolute value; sleeping below 1.
TEST_F(PurchaseRulesTest, TheGroupIsTheAbsoluteValueOfTheCachedOne) {
    world.Load({Settings()});
    // The sign carries the sleeping state: -3 is group 3 asleep, 4 is group 4 awake. 0 counts as
    // asleep, so 1 is the lowest awake value.
    const struct {
        std::int32_t cached, group;
        bool sleeping;
    } cases[] = {{-3, 3, true}, {0, 0, true}, {1, 1, false}, {4, 4, false}};
    for (const auto& c : cases) {
        world.payments().cached = c.cached;
        OfferInfo record;
        PaymentsData::GetPaymentsGroup(record);
        EXPECT_EQ(record.group, c.group) << c.cached;
        EXPECT_EQ(record.isSleeping, c.sleeping) << c.cached;
        // The overload without a record must agree with the one that fills a record.
        EXPECT_EQ(PaymentsData::GetPaymentsGroup(), c.group) << c.cached;
    }
}

// A bundle's own conditions; the full default group range needs no payment settings at all.
TEST_F(PurchaseRulesTest, BundlePurchasableByVisibilityLimitLevelAndGroupRange) {
    struct Case {
        const char* what;
        bool hidden;
        // 0 sets no limit: the last row has one payment of the bundle and can still buy it.
        std::int32_t limit;
        IntRange groups;
        bool settingsLoaded;
        bool paidRecently;
        bool purchasable;
    };
    // One payment of 100 cents puts the player in group 1, the lower end of {1, 5}, which is
    // included; without payments the group is 0 and falls outside. With a limit of 1 the single
    // earlier payment uses it up, with 2 one purchase is left.
    const Case cases[] = {
        {"default range without settings", false, 0, {0, 5}, false, false, true},
        {"hidden", true, 0, {0, 5}, false, false, false},
        {"limit reached", false, 1, {0, 5}, false, true, false},
        {"limit not reached", false, 2, {0, 5}, false, true, true},
        {"paying groups, no payment", false, 0, {1, 5}, true, false, false},
        {"paying groups, a recent payment", false, 0, {1, 5}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bundle = Purchase<BundlePurchaseData>("bundle", 1);
        bundle->hidden = c.hidden;
        bundle->purchaseLimit = c.limit;
        bundle->paymentGroupRange = c.groups;
        // An empty load leaves the world without payment settings, so the {0, 5} rows pass only if
        // the full range is accepted without asking for the group.
        world.Load(c.settingsLoaded ? std::vector<std::shared_ptr<korv::GameItemBase>>{Settings()}
                                    : std::vector<std::shared_ptr<korv::GameItemBase>>{});
        world.payments().installTime = world.now();
        world.payments().history.clear();
        // The entry carries the bundle's own id because the limit counts payments of that id; the
        // same entry also lifts the player into a paying group.
        if (c.paidRecently) world.payments().history.push_back(Paid(1, 100, "bundle"));
        EXPECT_EQ(bundle->Purchasable(), c.purchasable);
    }
}

// The first-purchase bonus pays only while the history holds no payment of the bundle's id (the
// payment's own entry is appended after the rule).
TEST_F(PurchaseRulesTest, FirstPurchaseBonusPaysOnTheFirstPaymentOfItsIdOnly) {
    auto bundle = Purchase<BundlePurchaseData>("bundle", 1);
    // Reward and bonus use different currencies, so the bonus can be measured apart from the
    // reward, which is paid in all cases.
    bundle->rewards = {ItemStack::Money(100)};
    bundle->firstPurchaseBonus = ItemStack::Cash(5);
    struct Case {
        std::optional<std::string> earlierPayment;
        std::int32_t cash;
    };
    // A payment of another id does not use up the bonus; only an entry with the id "bundle" does.
    for (const Case& c : {Case{std::nullopt, 5}, Case{"other", 5}, Case{"bundle", 0}}) {
        world.payments().history.clear();
        if (c.earlierPayment) world.payments().history.push_back(Paid(3, 100, c.earlierPayment));
        auto& inventory = world.profile->inventory;
        // Balances grow from one case to the next, so the checks compare differences and not
        // totals.
        const std::int32_t cashBefore = inventory.CurrencyOf(CurrencyType::Cash).count;
        const std::int32_t moneyBefore = inventory.CurrencyOf(CurrencyType::Money).count;
        PaymentPreProcessInfo info;
        EXPECT_TRUE(bundle->Purchase(TransactionInfo(&TransactionSource::RealMoneyPurchase), info));
        EXPECT_EQ(inventory.CurrencyOf(CurrencyType::Cash).count - cashBefore, c.cash) << c.earlierPayment.value_or("none");
        EXPECT_EQ(inventory.CurrencyOf(CurrencyType::Money).count - moneyBefore, 100);
    }
}

// A replaced price point changes the reported store id, never the purchase id; the payment
// package asks the purchase for its price point when given none.
TEST_F(PurchaseRulesTest, ReplacedPricepointChangesTheStoreIdOnly) {
    auto original = Price("store.small", 199, 1);
    auto replacement = Price("store.test", 299, 2);
    auto package = Purchase<OfferPurchaseData>("pack", 1);
    package->pricepoint = original;
    // Group 1 applies the replacement; group 0 is the control group and keeps the original store
    // id.
    for (const std::int32_t group : {1, 0}) {
        SCOPED_TRACE(group);
        auto test = MakeFixedTest<ABTestChangeAllPricepoints>(0x30, group);
        test->replacements = {{original, replacement}};
        world.Load({test});
        const std::string storeId = group > 0 ? "store.test" : "store.small";

        StatEvent event("Probe");
        // No price point is given, so the event has to get it from the purchase, and the
        // replacement must apply on that path too.
        event.PaymentPackage(static_cast<const IPurchaseData*>(package.get()), nullptr);
        EXPECT_EQ(*event.newFormat().event_detail->Find("payment_store_id"), storeId);
        EXPECT_EQ(*event.newFormat().event_detail->Find("payment_package"), "pack");

        world.TakeStats("");
        PaymentPreProcessInfo info;
        auto transaction = TransactionInfo(&TransactionSource::RealMoneyPurchase);
        transaction.extra = std::make_shared<TransactionExtra>(2.5f, nullptr, "t-1");
        // The qualified name calls the base class's Purchase directly, bypassing any override in
        // OfferPurchaseData, so the test covers the common payment step and its stats.
        EXPECT_TRUE(package->PurchaseData::Purchase(transaction, info));
        const auto stats = world.TakeStats("se_trw_offer_transaction");
        ASSERT_EQ(stats.size(), 1u);
        // The comma in the searched text marks the end of the value, so a longer id that merely
        // starts with the expected one does not match.
        EXPECT_NE(stats[0].find("package_id: " + storeId + ","), std::string::npos) << stats[0];
        EXPECT_NE(stats[0].find("payment_package: pack,"), std::string::npos) << stats[0];
        EXPECT_NE(stats[0].find("transaction_id: t-1,"), std::string::npos) << stats[0];
        EXPECT_EQ(package->purchaseId, "pack");
    }
}

// Records keep purchases as their ids; an unknown id reads as null, a packed component id as its
// purchase, and any other stored type fails.
TEST_F(PurchaseRulesTest, PurchaseReferencesReadFromIdsAndPackedIds) {
    auto a = Purchase<OfferPurchaseData>("a", 1);
    auto list = MakeItem<PurchasesList>(0x40, "purchases");
    list->elements = {a};
    auto prices = MakeItem<PricepointList>(0x41, "prices");
    prices->elements = {Price("p", 1, 7)};
    world.Load({list, prices});

    OfferInfo written;
    // The null entry is written as null and not dropped, so the other purchases keep their
    // positions.
    written.purchases = std::vector<const IPurchaseData*>{a.get(), nullptr};
    EXPECT_EQ(korv::Serialization::ToJsonString(written), R"({ "purchases" : ["a", null] })");

    // A packed id can name any component. The price point's is valid and resolves to a component,
    // but not to a purchase, so it must read as null.
    const std::int64_t packedA = GameItemComponent::Pack(a.get());
    const std::int64_t packedPrice = GameItemComponent::Pack(prices->elements[0].get());
    struct Case {
        std::string json;
        std::vector<const IPurchaseData*> purchases;
    };
    // The $numberLong form makes the value a 64-bit integer, the type a packed id is stored as; a
    // plain string is looked up as a purchase id.
    const Case cases[] = {
        {R"({"purchases": ["a", "unknown", null]})", {a.get(), nullptr, nullptr}},
        {R"({"purchases": [{"$numberLong": ")" + std::to_string(packedA) + R"("}]})", {a.get()}},
        {R"({"purchases": [{"$numberLong": ")" + std::to_string(packedPrice) + R"("}]})", {nullptr}},
    };
    for (const Case& c : cases) {
        OfferInfo read;
        korv::Serialization::DeserializeFromString(c.json, read);
        EXPECT_EQ(read.purchases, c.purchases) << c.json;
    }
    OfferInfo read;
    // Caught by hand because the message is checked too: it has to name the stored type that was
    // refused.
    try {
        korv::Serialization::DeserializeFromString(R"({"purchases": [1.5]})", read);
        ADD_FAILURE() << "a double is no purchase reference";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Unexpected bson type Double");
    }
}

// A purchase id defined twice is reported with both owners; the later definition is kept.
TEST_F(PurchaseRulesTest, APurchaseIdRegisteredTwiceIsReportedWithBothOwners) {
    // The logger must be in place before world.Load, since the duplicate is found while the lists
    // are loaded.
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    auto bank = MakeItem<PurchasesList>(0x50, "bank");
    // Both purchases share the id "gems" but differ in file id, and the report names each owner by
    // list and file id: bank.1 and shop.2.
    bank->elements = {Purchase<CashPurchaseData>("gems", 1)};
    auto shop = MakeItem<PurchasesList>(0x51, "shop");
    shop->elements = {Purchase<CashPurchaseData>("gems", 2)};
    world.Load({bank, shop});
    korv::Logger::SetCurrent(nullptr);
    std::vector<std::string> errors;
    // Only errors are compared, so messages of other levels do not disturb the exact match.
    for (const auto& entry : logger->Entries()) {
        if (entry.level == korv::MemoryLogger::Level::Error) errors.push_back(entry.text);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[PurchasesList] Purchase id 'gems' is registered twice: by bank.1 and by shop.2; the later "
                          "one is kept"}));
    // The shop is loaded after the bank, so its purchase is the one the id must lead to.
    EXPECT_EQ(PurchasesList::GetPurchaseByPurchaseId("gems"), static_cast<const IPurchaseData*>(shop->elements[0].get()));
}

}  // namespace
}  // namespace tamrows::configs
