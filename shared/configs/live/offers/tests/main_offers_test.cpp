#include "shared/configs/live/offers/main_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::InRequest;
using testing::MakeComponent;
using testing::MakeItem;
using testing::OfferWorld;
using GroupInfo = MainOffers::PaymentGroupInfo;

class MainOffersTest : public ::testing::Test {
protected:
    // Groups 0 to 5, each with three variants "g<group>v<variant>" (one package each), a sale of
    // (group + 1) hours and a cooldown of (group + 1) days; a starting chain of two offers "s0" and
    // "s1" of 30 and 40 minutes.
    void SetUp() override {
        settings->purchaseGroupThresholds = {100, 200, 300, 400};
        for (std::int32_t group = 0; group <= 5; ++group) {
            GroupInfo info;
            for (std::int32_t variant = 0; variant < 3; ++variant) {
                info.variants.push_back(Pair("g" + std::to_string(group) + "v" + std::to_string(variant)));
            }
            info.duration = Duration::Hours(group + 1);
            info.cooldown = Duration::Days(group + 1);
            offer->paymentGroups.push_back(info);
        }
        offer->startingOffers.resize(2);
        offer->startingOffers[0] = {Pair("s0"), Duration::Minutes(30)};
        offer->startingOffers[1] = {Pair("s1"), Duration::Minutes(40)};
        world.payments().installTime = world.now();
        world.Load({offer, settings});
    }
    PurchasePair Pair(const std::string& id) {
        auto package = MakeComponent<OfferPurchaseData>(static_cast<std::int32_t>(packages.size()) + 1, id);
        package->purchaseId = id;
        packages.push_back(package);
        PurchasePair pair;
        pair.left = package;
        return pair;
    }
    void SetPlayerGroup(std::int32_t group) { world.payments().maxOld = group; }
    // The id of the one package on sale, or "" for none.
    static std::string OnSale(const OfferInfo& record) {
        if (!record.purchases || record.purchases->size() != 1) return "";
        return record.purchases->front()->purchaseId().value_or("?");
    }
    // The record of a sale in the group cycle.
    OfferInfo Sale(std::int32_t group, std::int32_t variant) {
        OfferInfo record;
        record.state = OfferState::Active;
        record.group = group;
        record.variant = variant;
        record.ends = world.now() + Duration::Hours(1);
        record.purchases.emplace();
        return record;
    }

    OfferWorld world;
    std::shared_ptr<MainOffers> offer = MakeItem<MainOffers>(0x100, "main");
    std::shared_ptr<PaymentsData> settings = MakeItem<PaymentsData>(0x200, "payments");
    std::vector<std::shared_ptr<OfferPurchaseData>> packages;
};

// In the group cycle a purchase moves up a variant and a time-out down one, clamped at the next
// activation after the cooldown of the sale's group; a change of payment group restarts at
// variant 0 when rising and at the last variant when falling.
TEST_F(MainOffersTest, GroupCycleMovesByPurchaseAndTimeoutClampedAtActivation) {
    struct Case {
        const char* what;
        std::int32_t group;
        std::int32_t variant;
        bool bought;
        std::int32_t playerGroup;
        const char* next;
    };
    const Case cases[] = {
        {"a time-out at variant 0 stays at 0", 2, 0, false, 2, "g2v0"},
        {"a time-out goes down", 2, 2, false, 2, "g2v1"},
        {"a purchase goes up", 2, 0, true, 2, "g2v1"},
        {"a purchase at the last variant offers it again", 2, 2, true, 2, "g2v2"},
        {"a fall from group 3 to 2 gives the last variant", 3, 0, true, 2, "g2v2"},
        {"a rise from group 2 to 3 starts at 0", 2, 2, false, 3, "g3v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferInfo record = Sale(c.group, c.variant);
        c.bought ? offer->OnPurchase(record, *packages.front()) : offer->OnTimeout(record);
        EXPECT_EQ(record.state, OfferState::Hidden);
        EXPECT_EQ(record.ends, world.now() + Duration::Days(c.group + 1)) << "the cooldown of the sale's group";
        SetPlayerGroup(c.playerGroup);
        offer->OnActivate(record);
        EXPECT_EQ(record.state, OfferState::Active);
        EXPECT_EQ(record.group, c.playerGroup);
        EXPECT_EQ(OnSale(record), c.next);
        EXPECT_EQ(record.ends, world.now() + Duration::Hours(c.playerGroup + 1));
    }
}

// A purchase or a time-out ends the sale with its statistics and completion event, and the record
// goes on to Hidden in the same call without any for that step.
TEST_F(MainOffersTest, EndedOrCompletedGoesStraightToHiddenWithoutStatistics) {
    struct Case {
        bool bought;
        const char* stat;
        OfferState completion;
    };
    for (const Case& c : {Case{true, "se_trw_offer_complete", OfferState::Completed},
                          Case{false, "se_trw_offer_end", OfferState::Ended}}) {
        SCOPED_TRACE(c.stat);
        world.offers().completions.clear();
        world.TakeStats("");
        OfferInfo record = Sale(1, 1);
        c.bought ? offer->OnPurchase(record, *packages.front()) : offer->OnTimeout(record);
        EXPECT_EQ(record.state, OfferState::Hidden);
        const auto stats = world.TakeStats("se_trw_offer_");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_NE(stats[0].find(c.stat), std::string::npos) << stats[0];
        ASSERT_EQ(world.offers().completions.size(), 1u);
        EXPECT_EQ(world.offers().completions[0].newState, c.completion);
    }
}

// A payment group without entry, or whose entry has no variants, fails the activation with the
// out-of-bounds error and leaves the record as it was.
TEST_F(MainOffersTest, GroupWithoutVariantsFailsOutOfBoundsAndKeepsTheRecord) {
    offer->paymentGroups.resize(3);
    offer->paymentGroups[1].variants.clear();
    for (const std::int32_t group : {1, 3, 5}) {
        SCOPED_TRACE(group);
        SetPlayerGroup(group);
        OfferInfo record = Sale(0, 2);
        record.state = OfferState::Hidden;
        record.style = "kept";
        const std::string before = korv::Serialization::ToJsonString(record);
        try {
            offer->OnActivate(record);
            ADD_FAILURE() << "the activation succeeded";
        } catch (const std::exception& error) {
            EXPECT_EQ(korv::ErrorTypeOf(error), korv::ErrorType::OutOfBoundsException) << error.what();
        }
        EXPECT_EQ(korv::Serialization::ToJsonString(record), before);
    }
}

// A new player first walks the starting chain: a time-out moves to the next starting offer after
// group 0's cooldown, a purchase leaves the chain, and a chain that runs out enters the player's
// group at variant 0. Each activation draws the style from the request's generator: once in the
// chain, twice when the chain has run out (the second draw is kept).
TEST_F(MainOffersTest, StartingChainLeadsIntoTheGroupCycle) {
    offer->randomStyles = {"red", "green", "blue", "gold", "grey"};
    SetPlayerGroup(2);
    const std::int32_t seed = 77;
    const auto drawn = [&](std::int32_t draws) {
        korv::Random random(seed);
        std::int32_t index = 0;
        for (std::int32_t i = 0; i < draws; ++i) index = random.Next(5);
        return offer->randomStyles[static_cast<std::size_t>(index)];
    };

    EXPECT_FALSE(offer->IsInitialChainCompleted()) << "no record";
    OfferInfo& record = world.offers().RecordOf(*offer);
    InRequest(seed, [&] { offer->OnStart(record); });
    EXPECT_EQ(record.group, -1);
    EXPECT_EQ(OnSale(record), "s0");
    EXPECT_EQ(record.ends, world.now() + Duration::Minutes(30));
    EXPECT_EQ(record.style, drawn(1));
    EXPECT_EQ(record.startCount, 1);

    offer->OnTimeout(record);
    EXPECT_EQ(record.state, OfferState::Hidden);
    EXPECT_EQ(record.variant, 1);
    EXPECT_EQ(record.ends, world.now() + Duration::Days(1)) << "group 0's cooldown";
    InRequest(seed, [&] { offer->OnActivate(record); });
    EXPECT_EQ(OnSale(record), "s1");

    offer->OnTimeout(record);
    EXPECT_FALSE(offer->IsInitialChainCompleted());
    InRequest(seed, [&] { offer->OnActivate(record); });
    EXPECT_EQ(record.group, 2);
    EXPECT_EQ(OnSale(record), "g2v0");
    EXPECT_EQ(record.style, drawn(2));
    EXPECT_TRUE(offer->IsInitialChainCompleted());

    OfferInfo bought;
    offer->OnStart(bought);
    offer->OnPurchase(bought, *packages.front());
    EXPECT_EQ(bought.group, 0) << "a purchase leaves the chain";
    EXPECT_EQ(bought.variant, 0);
    offer->OnActivate(bought);
    EXPECT_EQ(OnSale(bought), "g2v0");
}

// Payment groups the settings can give without an entry, or with an entry without variants, are
// reported (warnings) with the offer's name when it loads.
TEST_F(MainOffersTest, MissingGroupsAreReportedAtLoad) {
    struct Case {
        std::vector<std::int32_t> thresholds;  // none: no payment settings loaded
        bool withSettings;
        std::vector<std::string> warnings;
    };
    const std::string prefix = "[MainOffers] main: payment group ";
    const Case cases[] = {
        {{100, 200}, true, {prefix + "1 has no variants; activations for it fail", prefix + "3 has no entry; activations for it fail"}},
        {{100}, true, {prefix + "1 has no variants; activations for it fail"}},
        {{}, false,
         {prefix + "1 has no variants; activations for it fail", prefix + "3 has no entry; activations for it fail",
          prefix + "4 has no entry; activations for it fail", prefix + "5 has no entry; activations for it fail"}},
    };
    offer->paymentGroups.resize(3);
    offer->paymentGroups[1].variants.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thresholds.size());
        auto logger = std::make_shared<korv::MemoryLogger>();
        korv::Logger::SetCurrent(logger);
        settings->purchaseGroupThresholds = c.thresholds;
        std::vector<std::shared_ptr<korv::GameItemBase>> items{offer};
        if (c.withSettings) items.push_back(settings);
        world.Load(items);
        korv::Logger::SetCurrent(nullptr);
        std::vector<std::string> warnings;
        for (const auto& entry : logger->Entries()) {
            if (entry.level == korv::MemoryLogger::Level::Warning) warnings.push_back(entry.text);
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(MainOffers::Instance(), offer.get());
    }
}

}  // namespace
}  // namespace tamrows::configs
