/*
 * Checks how a daily offer pages through its packages, sells them and waits for its next period. A
 * group is cut into pages of offersCount entries, and the OfferInfo record carries the current
 * variant, the purchases on sale, the state and the end of the sale from call to call. Starting or
 * activating the offer fills the record, and purchases empty it until the offer hides. The steps
 * inside a test therefore have to run in order on the same record, while times are measured from
 * the clock of OfferWorld.
 */
#include "shared/configs/live/offers/daily_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeItem;
using testing::OfferWorld;
using Group = DailyOffers::PurchaseGroup;

// Packages "p0", "p1", ... with file ids from 1 and prices of 100 times their number plus one.
std::vector<std::shared_ptr<OfferPurchaseData>> Packages(std::int32_t count) {
    std::vector<std::shared_ptr<OfferPurchaseData>> packages;
    for (std::int32_t i = 0; i < count; ++i) {
        auto package = MakeComponent<OfferPurchaseData>(i + 1, "p" + std::to_string(i));
        package->purchaseId = "p" + std::to_string(i);
        packages.push_back(package);
    }
    return packages;
}

Group PagedGroup(const std::vector<std::shared_ptr<OfferPurchaseData>>& packages, std::int32_t perPage) {
    Group group;
    // The page size is independent of the number of packages. A size of 0 is accepted here, which
    // the load test uses.
    group.offersCount = perPage;
    for (const auto& package : packages) {
        group.offerInfos.emplace_back();
        group.offerInfos.back().offer = package;
    }
    return group;
}

// The ids of the purchases on sale.
std::vector<std::string> OnSale(const OfferInfo& record) {
    std::vector<std::string> ids;
    // A missing list and an empty one both come back as no ids, so a test that cares about the
    // difference has to look at the optional itself.
    if (record.purchases) {
        for (const IPurchaseData* purchase : *record.purchases) ids.push_back(purchase->purchaseId().value_or("?"));
    }
    return ids;
}

class DailyOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start lies 240 hours plus 3 hours back. That puts now 3 hours into a sale of 20
        // hours and leaves the 17 hours that the tests expect.
        offer->startTime = world.now() - Duration::Days(10) - Duration::Hours(3);
        offer->duration = Duration::Hours(20);
        world.payments().cached = 1;
        world.payments().installTime = world.now();
    }

    OfferWorld world;
    std::shared_ptr<DailyOffers> offer = MakeItem<DailyOffers>(0x100, "daily");
};

// Pages follow each other 0, 1, 2, ...; variant 0 shows the last full page, so a tenth entry of
// three-entry pages never shows.
TEST_F(DailyOffersTest, ConsecutiveActivationsWalkTheFullPages) {
    struct Case {
        std::int32_t entries;
        std::vector<std::string> firstOfEachPage;
    };
    // Nine entries make three full pages, and the walk repeats after three activations. A tenth
    // entry lengthens the cycle to four without adding a page, so p6 comes up twice in a row
    // before p0 returns.
    const Case cases[] = {
        {9, {"p0", "p3", "p6", "p0", "p3"}},
        {10, {"p0", "p3", "p6", "p6", "p0"}},
    };
    for (const Case& c : cases) {
        const Group group = PagedGroup(Packages(c.entries), 3);
        // The group is const and keeps no position, so the record must survive the whole loop; a
        // fresh one in each round would start the walk again.
        OfferInfo record;
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < c.firstOfEachPage.size(); ++i) {
            group.AdvanceVariant(record);
            const auto page = group.GetOfferInfos(record);
            ASSERT_EQ(page.size(), 3u);
            shown.push_back(page.front()->offer->purchaseId);
        }
        EXPECT_EQ(shown, c.firstOfEachPage) << c.entries;
    }
}

// A package sold twice per period stays after its first payment; buying the whole page hides the
// offer until now, and the next activation sells the next page until the same period end.
TEST_F(DailyOffersTest, PurchasesEmptyThePageAndTheNextActivationShowsTheNext) {
    const auto packages = Packages(4);
    offer->groups = {PagedGroup(packages, 2)};
    // Only p0 may be bought twice per period; p1 keeps the default and leaves after one payment.
    offer->groups[0].offerInfos[0].purchasesCount = 2;
    OfferInfo record;
    offer->OnStart(record);
    const Timestamp periodEnd = offer->StartOfferTime();
    EXPECT_EQ(periodEnd, world.now() + Duration::Hours(17));
    ASSERT_EQ(record.state, OfferState::Active);
    EXPECT_EQ(record.ends, periodEnd);
    EXPECT_EQ(OnSale(record), (std::vector<std::string>{"p0", "p1"}));
    EXPECT_EQ(record.startCount, 1);

    struct Step {
        std::size_t package;
        std::vector<std::string> onSale;
        OfferState state;
    };
    // Four packages at two per page put p0 and p1 on the first page. The first payment for p0
    // leaves it on sale, the second removes it, and the payment for p1 empties the page and hides
    // the offer.
    const Step steps[] = {
        {0, {"p0", "p1"}, OfferState::Active},
        {0, {"p1"}, OfferState::Active},
        {1, {}, OfferState::Hidden},
    };
    for (const Step& step : steps) {
        offer->OnPurchase(record, *packages[step.package]);
        // The payment enters the history only after OnPurchase. At the second purchase of p0 the
        // history holds just one, so the payment being handled has to count towards the limit of
        // 2.
        world.payments().history.push_back({packages[step.package]->purchaseId, world.now(), 100});
        EXPECT_EQ(OnSale(record), step.onSale);
        EXPECT_EQ(record.state, step.state);
    }
    EXPECT_FALSE(record.purchases.has_value());
    EXPECT_EQ(record.ends, world.now());

    // The record is the one just sold out, so activation has to move it to the next page and set
    // its end from now back to the end of the period.
    offer->OnActivate(record);
    EXPECT_EQ(OnSale(record), (std::vector<std::string>{"p2", "p3"}));
    EXPECT_EQ(record.ends, periodEnd);
}

// Without a group list the offer waits hidden for the next period; before startTime the sale ends
// at startTime.
TEST_F(DailyOffersTest, WithoutAGroupTheOfferWaitsForTheNextPeriod) {
    OfferInfo record;
    offer->OnStart(record);
    EXPECT_EQ(record.state, OfferState::Hidden);
    EXPECT_FALSE(record.purchases.has_value());
    EXPECT_EQ(record.ends, world.now() + Duration::Hours(17));

    // With a start 5 hours ahead the result is the start itself, with no duration added.
    offer->startTime = world.now() + Duration::Hours(5);
    EXPECT_EQ(offer->StartOfferTime(), offer->startTime);
}

// The random order follows the parity of the fixed variation of the sale's end and draws nothing.
TEST_F(DailyOffersTest, RandomOrderFollowsTheFixedVariationParity) {
    const auto packages = Packages(3);
    // Prices run against the package order, so neither expected order can come from leaving the
    // list as it is: p1, p2, p0 is cheapest first and p0, p2, p1 is dearest first.
    const std::int32_t cents[] = {300, 100, 200};
    for (std::size_t i = 0; i < packages.size(); ++i) {
        packages[i]->pricepoint = MakeComponent<Pricepoint>(static_cast<std::int32_t>(i) + 10, "price");
        packages[i]->pricepoint->priceCents = cents[i];
    }
    Group group = PagedGroup(packages, 3);
    group.sortType = Group::SortType::RandomSortType;
    RNG& rng = world.profile->Module<RNG>();
    const auto before = korv::Serialization::Serialize(rng);
    for (std::int32_t ends = 1000; ends < 1004; ++ends) {
        OfferInfo record;
        record.variant = 1;
        // The end time is the only input that changes between rounds. As long as a sale keeps its
        // end, its order stays the same on every call.
        record.ends = Timestamp(ends);
        std::vector<std::string> order;
        for (const auto* info : group.GetSortedOfferInfos(record)) order.push_back(info->offer->purchaseId);
        const bool even = rng.FixedVariation(ends) % 2 == 0;
        EXPECT_EQ(order, even ? (std::vector<std::string>{"p1", "p2", "p0"}) : (std::vector<std::string>{"p0", "p2", "p1"}))
            << ends;
    }
    // Comparing the serialized generator shows that reading the order leaves its state alone, so
    // displaying an offer cannot shift later random results.
    EXPECT_EQ(korv::Serialization::Serialize(rng), before) << "the order draws nothing";
}

// A group that can never show a package is reported when the offer loads.
TEST_F(DailyOffersTest, GroupWithoutPageSizeIsReportedAtLoad) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    offer->groups = {PagedGroup(Packages(2), 2)};
    // Only the first sleeping group is an error, since it has packages but a page size of 0. The
    // second has no packages to show, so its size of 0 is not reported.
    offer->sleepingGroups = {PagedGroup(Packages(2), 0), PagedGroup({}, 0)};
    offer->assetName = "daily";
    offer->InitGameItem();
    korv::Logger::SetCurrent(nullptr);
    std::vector<std::string> errors;
    for (const auto& entry : logger->Entries()) {
        // Keeps errors only, so messages of other levels cannot disturb the exact comparison
        // below.
        if (entry.level == korv::MemoryLogger::Level::Error) errors.push_back(entry.text);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[DailyOffers] daily: sleepingGroups[0] has offersCount 0 and never shows its packages"}));
}

}  // namespace
}  // namespace tamrows::configs
