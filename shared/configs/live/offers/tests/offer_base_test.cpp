/*
 * Drives the shared offer code through a small calendar offer and checks what it leaves behind:
 * the OfferInfo record passed in by reference, the statistics taken from the test world, and the
 * world's list of completion events. The records are local to each test, so a case can begin in
 * whatever state it needs. The later tests cover purchase replacement, the state object kept in a
 * record, and the choice of a segment from the player's country. The fixture is new for each test,
 * but the rows of a case table share one world.
 */
#include "shared/configs/live/offers/offer_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeItem;
using testing::OfferWorld;

// A calendar offer that puts its listed purchases on sale when activated.
class SellingOffer : public CalendarOffer {
public:
    // Non-owning pointers: whoever fills the list must keep the purchases alive, as the fixture's
    // shared pointers do. Their order is the order expected in the record.
    std::vector<const IPurchaseData*> selling;
    void OnActivate(OfferInfo& state) const override { Activate(state, selling); }

    // The empty lists after the base mean that selling is not described to reflection.
    BOOST_DESCRIBE_CLASS(SellingOffer, (CalendarOffer), (), (), ())
};

// The id serves as both the component's name and its purchaseId; the latter is what the tests
// expect in the payment package of the statistics.
std::shared_ptr<OfferPurchaseData> Package(const std::string& id, std::int32_t fileId) {
    auto purchase = MakeComponent<OfferPurchaseData>(fileId, id);
    purchase->purchaseId = id;
    return purchase;
}

// Members are built in declaration order and destroyed in reverse, so the world exists before the
// offer and packages and outlives them.
class OfferBaseTest : public ::testing::Test {
protected:
    OfferWorld world;
    std::shared_ptr<SellingOffer> offer = MakeItem<SellingOffer>(0x100, "offer");
    std::shared_ptr<OfferPurchaseData> a = Package("a", 1);
    std::shared_ptr<OfferPurchaseData> b = Package("b", 2);
};

// Every change of state goes through SetState; statistics and the completion event follow the
// old and the new state, and a null purchase list silences the statistics only.
TEST_F(OfferBaseTest, SetStateReportsStartsAndEndsOfActiveRecordsOnly) {
    struct Case {
        OfferState from;
        OfferState to;
        // No value leaves the record's purchases null, while an empty vector gives a sale with
        // nothing in it. The two differ: the empty list still reports "[]", the null one reports
        // nothing.
        std::optional<std::vector<std::string>> purchases;
        const char* stat;          // the statistics event name, or null for none
        const char* package;       // its payment package
        // A finished sale reports the end it had before the change (2000), a starting one the end
        // it is given (3000). It is read only when stat is set.
        std::int32_t offerEnd;     // its "timestamp_offer_end" in seconds
        bool completionEvent;
    };
    // The two ends must differ, or the statistics check could not tell which one was reported.
    const Timestamp oldEnds{2'000}, newEnds{3'000};
    const Case cases[] = {
        {OfferState::Active, OfferState::Completed, std::vector<std::string>{"a", "b"}, "se_trw_offer_complete",
         R"(["a","b"])", 2'000, true},
        {OfferState::Active, OfferState::Ended, std::vector<std::string>{}, "se_trw_offer_end", "[]", 2'000, true},
        {OfferState::Active, OfferState::Ended, std::nullopt, nullptr, nullptr, 0, true},
        {OfferState::Hidden, OfferState::Completed, std::vector<std::string>{"a"}, nullptr, nullptr, 0, false},
        {OfferState::Hidden, OfferState::Active, std::vector<std::string>{"a"}, "se_trw_offer_start", R"(["a"])", 3'000,
         false},
        {OfferState::Active, OfferState::Active, std::vector<std::string>{"a"}, nullptr, nullptr, 0, false},
        {OfferState::Active, OfferState::Hidden, std::vector<std::string>{"a"}, nullptr, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        // The old state counts in tens and the new one in units. The two Active to Ended rows
        // therefore share a trace number and differ only in their purchases.
        SCOPED_TRACE(static_cast<int>(c.from) * 10 + static_cast<int>(c.to));
        // Statistics and completions pile up in the shared world, so both are emptied before each
        // row; otherwise the counts below would include earlier rows.
        world.TakeStats("");
        world.offers().completions.clear();
        OfferInfo record;
        record.state = c.from;
        record.ends = oldEnds;
        if (c.purchases) {
            record.purchases.emplace();
            for (const std::string& id : *c.purchases) record.purchases->push_back(id == "a" ? a.get() : b.get());
        }
        offer->SetState(record, c.to, newEnds);
        EXPECT_EQ(record.state, c.to);
        EXPECT_EQ(record.ends, newEnds);
        const auto stats = world.TakeStats("se_trw_offer_");
        if (c.stat == nullptr) {
            // The message is evaluated only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(stats.empty()) << stats.front();
        } else {
            // Asserting the count stops the test before stats[0] is read from an empty list.
            ASSERT_EQ(stats.size(), 1u);
            EXPECT_NE(stats[0].find(std::string("name: ") + c.stat), std::string::npos) << stats[0];
            // The comma closes the match, so a package list that merely begins with the expected
            // text does not pass.
            EXPECT_NE(stats[0].find(std::string("payment_package: ") + c.package + ","), std::string::npos) << stats[0];
            EXPECT_NE(stats[0].find("timestamp_offer_end: " + StatEvent::ToStatSpecificDateTimeFormat(Timestamp(c.offerEnd))),
                      std::string::npos)
                << stats[0];
        }
        const auto& completions = world.offers().completions;
        ASSERT_EQ(completions.size(), c.completionEvent ? 1u : 0u);
        if (c.completionEvent) {
            EXPECT_EQ(completions[0].newState, c.to);
            EXPECT_EQ(completions[0].offer, offer);
        }
    }
}

// Activation puts the purchases on sale; activating an Active record again starts nothing.
TEST_F(OfferBaseTest, ActivatingAnActiveRecordSendsNoSecondStart) {
    offer->selling = {a.get(), b.get()};
    OfferInfo record;
    record.state = OfferState::Hidden;
    record.ends = world.now() + Duration::Hours(2);
    offer->OnActivate(record);
    // Taking the event also removes it, so the check after the second activation sees only what
    // that call sent.
    ASSERT_EQ(world.TakeStats("se_trw_offer_start").size(), 1u);
    // A different list shows that the second activation still replaces the purchases on sale,
    // although it reports no start.
    offer->selling = {b.get()};
    offer->OnActivate(record);
    EXPECT_TRUE(world.TakeStats("se_trw_offer_start").empty());
    EXPECT_EQ(record.state, OfferState::Active);
    EXPECT_EQ(record.purchases, (std::vector<const IPurchaseData*>{b.get()}));
}

// Cancelling ends the sale at the earlier of now and its end; a time-out keeps the end.
TEST_F(OfferBaseTest, CancelAndTimeoutChooseTheirEnd) {
    struct Case {
        std::int32_t endsFromNow;
        bool cancel;
        std::int32_t expectedFromNow;
    };
    // With an end one hour ahead, cancelling gives now (0); with an end one hour past, that end
    // stays (-3600). The time-out keeps 3600 even though it lies in the future.
    const Case cases[] = {{3600, true, 0}, {-3600, true, -3600}, {3600, false, 3600}};
    for (const Case& c : cases) {
        OfferInfo record;
        record.state = OfferState::Active;
        record.ends = world.now() + Duration(c.endsFromNow);
        c.cancel ? offer->OnCancel(record) : offer->OnTimeout(record);
        EXPECT_EQ(record.state, OfferState::Ended);
        // The difference is exact only because the world's clock does not move between filling the
        // record and this check.
        EXPECT_EQ((record.ends - world.now()).value, c.expectedFromNow) << c.endsFromNow << " " << c.cancel;
    }
}

// The purchase-replacement test swaps the purchases on activation, passing over an entry without
// a replacement; without the test (or in its control group) the purchases stay.
TEST_F(OfferBaseTest, ActivationReplacesPurchasesForTheTestGroup) {
    auto c = Package("c", 3);
    auto list = MakeItem<PurchasesList>(0x200, "purchases");
    list->elements = {a, b, c};
    for (const std::int32_t group : {1, 0}) {
        auto test = testing::MakeFixedTest<ABTestOfferPurchaseReplacement>(0x300, group);
        // For a, the first entry has no replacement and is passed over, so the second supplies c.
        // The only entry for b has none, so b stays, and the test group gets c, b in the original
        // positions.
        test->replacements = {{a, nullptr}, {a, c}, {b, nullptr}};
        // Each pass loads a newly made test under the same id, so the second pass runs with group
        // 0, the control group.
        world.Load({list, test, offer});
        offer->selling = {a.get(), b.get()};
        OfferInfo record;
        record.state = OfferState::Hidden;
        offer->OnActivate(record);
        const std::vector<const IPurchaseData*> expected =
            group > 0 ? std::vector<const IPurchaseData*>{c.get(), b.get()} : std::vector<const IPurchaseData*>{a.get(), b.get()};
        EXPECT_EQ(record.purchases, expected) << group;
    }
}

// The kind's own state object lives in the record's data and is created once.
TEST_F(OfferBaseTest, OfferStateObjectIsCreatedOnceInTheRecord) {
    OfferInfo record;
    // This must come before the first GetOrCreateOfferState on the record, since it shows that
    // looking up the state does not create it.
    EXPECT_EQ(OfferBase::TryGetOfferState<std::int32_t>(&record), nullptr);
    EXPECT_EQ(OfferBase::GetOrCreateOfferState<std::int32_t>(nullptr), nullptr);
    *OfferBase::GetOrCreateOfferState<std::int32_t>(&record) = 7;
    // Reading 7 back, not a fresh zero, shows that the second call returned the existing object.
    EXPECT_EQ(*OfferBase::GetOrCreateOfferState<std::int32_t>(&record), 7);
    EXPECT_EQ(*OfferBase::TryGetOfferState<std::int32_t>(&record), 7);
}

// A set segmentation that matches no segment gives 0, not the default.
TEST_F(OfferBaseTest, SegmentationGivesThePositionOfTheFirstMatchingSegment) {
    OfferSegmentation segmentation;
    segmentation.segments.resize(2);
    segmentation.segments[0].countries = {Country::DE};
    // DE is listed in both segments, so its result of 1 shows that the first match wins. RU is
    // only here and gives 2, as positions count from 1.
    segmentation.segments[1].countries = {Country::RU, Country::DE};
    struct Case {
        Country country;
        std::int32_t segment;
    };
    for (const Case& c : {Case{Country::DE, 1}, Case{Country::RU, 2}, Case{Country::US, 0}}) {
        // GetSegment is not passed a country; it depends on the login country in the profile,
        // which has to be set before the call.
        world.profile->Module<Status>().loginCountry = c.country;
        EXPECT_EQ(OfferSegmentation::GetSegment(&segmentation, 5), c.segment);
    }
    // The default of 5 is returned only when there is no segmentation at all; US above got 0 with
    // the same default.
    EXPECT_EQ(OfferSegmentation::GetSegment(nullptr, 5), 5);
}

}  // namespace
}  // namespace tamrows::configs
