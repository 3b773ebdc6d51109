#include "shared/modules/commerce/offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/commerce/tests/support/commerce_world.h"

namespace tamrows::modules {
namespace {

using configs::OfferInfo;
using configs::OfferState;
using korv::Duration;
using korv::Timestamp;
using testing::Accepted;
using testing::CommerceWorld;
using testing::MakeComponent;
using testing::SaleOffer;

class OffersTest : public ::testing::Test {
protected:
    OffersTest() {
        package = world.Package("offer.pack", 5);
        package->rewards = {configs::ItemStack::Currency(configs::CurrencyType::Cash, 3)};
        first = world.Sale(0x300, "first", *package);
        second = world.Sale(0x301, "second", *package);
        world.Load();
    }
    Offers& offers() { return world.profile->GetModule<Offers>(false); }
    OfferInfo& Start(const std::shared_ptr<SaleOffer>& offer, Duration duration = Duration::Days(1)) {
        world.InRequest([&] { offers().DoStartOffer(offer, nullptr, "skin", duration, 3); });
        return *offers().GetRecord(*offer);
    }
    void End(const std::shared_ptr<SaleOffer>& offer) {
        Offers::EndOffer request;
        request.offer = offer;
        world.Answer<Inventory::RewardsResponse>(request, offers());
    }

    CommerceWorld world;
    std::shared_ptr<configs::OfferPurchaseData> package;
    std::shared_ptr<SaleOffer> first;
    std::shared_ptr<SaleOffer> second;
};

// A running offer is not restarted; an ended one gets a fresh record whose start count goes on;
// a reset makes it startable from zero.
TEST_F(OffersTest, StartsKeepTheStartCountAndRefuseARunningOffer) {
    OfferInfo& started = Start(first);
    EXPECT_EQ(started.state, OfferState::Active);
    EXPECT_EQ(started.startCount, 1);
    EXPECT_EQ(started.version, 3);
    EXPECT_EQ(started.style, "skin");
    const Timestamp ends = started.ends;

    world.profile->AdvanceTime(Duration::Hours(1));
    OfferInfo& again = Start(first);
    EXPECT_EQ(&again, &started);
    EXPECT_EQ(again.ends, ends);
    EXPECT_EQ(again.startCount, 1);

    End(first);
    EXPECT_EQ(offers().GetState(*first), OfferState::Ended);
    OfferInfo& restarted = Start(first);
    EXPECT_NE(&restarted, &started);
    EXPECT_EQ(restarted.state, OfferState::Active);
    EXPECT_EQ(restarted.startCount, 2);

    world.InRequest([&] { offers().ResetOffer(*first); });
    EXPECT_EQ(offers().GetState(*first), OfferState::Active);
    End(first);
    world.InRequest([&] { offers().ResetOffer(*first); });
    EXPECT_EQ(offers().GetState(*first), OfferState::None);
    EXPECT_EQ(offers().GetRecord(*first)->startCount, 0);
}

// The seller of a purchase: an Active record before one that is not, else the later end.
TEST_F(OffersTest, TheSellerPrefersAnActiveRecordThenTheLatestEnd) {
    Start(first, Duration::Hours(1));
    Start(second, Duration::Hours(5));
    End(second);
    std::shared_ptr<configs::OfferBase> seller;
    OfferInfo* record = nullptr;
    // Active first, Ended later with a later end: the later end wins.
    ASSERT_TRUE(offers().TryGetOfferHandlingPayment(*package, seller, record));
    EXPECT_EQ(seller, second);

    // Ended first, Active later: the Active one wins, its earlier end notwithstanding.
    End(first);
    Start(second, Duration::Minutes(10));
    ASSERT_TRUE(offers().TryGetOfferHandlingPayment(*package, seller, record));
    EXPECT_EQ(seller, second);
    EXPECT_EQ(record->state, OfferState::Active);
    EXPECT_FALSE(offers().TryGetOfferHandlingPayment(*world.big, seller, record));
}

// A store payment of an offer's package goes to the offer that sold it: the package's rewards,
// the offer completed, the payment seen by the Active observers before that.
TEST_F(OffersTest, APaymentCompletesTheOfferThatSoldIt) {
    Start(first);
    world.Announce(*package);
    ASSERT_TRUE(world.payments().pendingPayments.ContainsKey("store.small"));
    EXPECT_EQ(world.payments().pendingPayments["store.small"]->purchasable, first);
    world.billing->answer = Accepted(2.5);
    auto payment = CommerceWorld::Payment(*package, "gpa-1");
    const Payments::PaymentResponse response = world.Process(*payment);
    EXPECT_EQ(response.result, quarnel::billing::PaymentStatus::Validated);
    EXPECT_EQ(world.inventory().cash(), 3);
    const OfferInfo& record = *offers().GetRecord(*first);
    EXPECT_EQ(record.state, OfferState::Completed);
    // The payment event comes after the purchase: the record is no longer Active then.
    EXPECT_EQ(record.f, 0.0f);

    Start(second);
    world.InRequest([&] { korv::ModuleBase::DispatchServerEvent(configs::PaymentEvent{package.get(), {}, 250}); });
    EXPECT_EQ(offers().GetRecord(*second)->f, 1.0f);
}

// After loading, an Active record that sells nothing or a purchase that no longer exists is
// deleted with an error line; other states are kept.
TEST_F(OffersTest, ValidationDeletesActiveRecordsWithoutPurchases) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    Start(first).purchases.reset();
    Start(second).purchases = std::vector<const IPurchaseData*>{package.get(), nullptr};
    auto ended = world.Sale(0x302, "ended", *package);
    world.Load();
    Start(ended).purchases.reset();
    End(ended);
    offers().Validate();
    korv::Logger::SetCurrent(nullptr);
    EXPECT_EQ(offers().GetRecord(*first), nullptr);
    EXPECT_EQ(offers().GetRecord(*second), nullptr);
    EXPECT_NE(offers().GetRecord(*ended), nullptr);
    EXPECT_TRUE(logger->Contains("Deleting offer first due to empty purchases list"));
    EXPECT_TRUE(logger->Contains("Deleting offer second due to empty purchases list"));
}

// The client's analytics: purchase and store ids, "free" for a purchase without price point (as
// store id) or none (both); an offer without record fails.
TEST_F(OffersTest, AnalyticsReportFreeForMissingPricePoints) {
    auto unpriced = MakeComponent<configs::OfferPurchaseData>(6, "gift");
    unpriced->purchaseId = "gift";
    auto request = Offers::SendOfferClientAnalytics::Impression({world.small.get(), unpriced.get(), nullptr});
    world.InRequest([&] { request->Process(offers()); });
    const std::vector<std::string> lines = world.TakeLines("offer_impressions");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find(R"(["cash.small","gift","free"])"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"(["store.small","free","free"])"), std::string::npos) << lines[0];

    Offers::SendOfferClientAnalytics clicked;
    clicked.offer = first;
    clicked.evt = OfferClientAnalyticsEvent::OfferGiftClicked;
    EXPECT_THROW(world.InRequest([&] { clicked.Process(offers()); }), korv::NullReferenceException);
}

// The offers' day ends at 05:00 local time; the day change clears the start counts of the offers
// that ask for it.
TEST_F(OffersTest, TheDayTurnsAtFiveInTheMorning) {
    first->resetStartCountInNewDay = true;
    Start(first);
    Start(second);
    world.status().timezone = Duration::Hours(2);
    Offers::UpdateDay request;
    world.InRequest([&] { request.Process(offers()); });
    const Timestamp end = offers().dayEndTime();
    // 05:00 at two hours east of UTC is 03:00 UTC.
    EXPECT_EQ(end.Hour(Duration::Zero), 3);
    EXPECT_GT(end, world.profile->time());
    EXPECT_LE(end, world.profile->time() + Duration::Days(1));
    EXPECT_EQ(offers().GetRecord(*first)->startCount, 0);
    EXPECT_EQ(offers().GetRecord(*second)->startCount, 1);
}

}  // namespace
}  // namespace tamrows::modules
