#include "shared/configs/live/offers/disco_offer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/rng.h"
#include "shared/profile/status.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;
using Pool = std::vector<WeightedItem<ItemStack>>;

// A pool of prizes paying `first`, `first` + 1, ... soft currency, weights 1, 2, ...
Pool PoolOf(std::int32_t count, std::int32_t first) {
    Pool pool;
    for (std::int32_t i = 0; i < count; ++i) pool.push_back({static_cast<float>(i + 1), ItemStack::Money(first + i)});
    return pool;
}

class DiscoOfferTest : public ::testing::Test {
protected:
    // One configuration with the pools keyed by their first spin and free spins, a store spin from
    // `storeFrom` (none for -1).
    void Configure(std::vector<Dependency<Pool>> pools, std::int32_t storeFrom = -1) {
        DiscoOffer::PoolConfig config;
        config.paymentGroups = {0, 9};
        config.rewards = std::move(pools);
        config.rolls = {Dependency<DiscoOffer::RollConfig>(0, {})};
        if (storeFrom >= 0) {
            DiscoOffer::RollConfig store;
            store.purchase = spin;
            config.rolls.emplace_back(storeFrom, store);
        }
        offer->poolsPerPaymentGroup = {config};
        world.Load({offer});
        OfferInfo& state = record();
        state.ends = world.now() + Duration::Days(1);
        offer->OnStart(state);
    }
    OfferInfo& record() { return world.offers().RecordOf(*offer); }
    void Spin() { offer->OnInteract(record(), InteractWithOffer{offer, 0}); }
    const std::vector<std::int32_t>& used() { return *record().data.TryGetPtr<DiscoOffer::DiscoState>()->usedRewards; }
    std::int32_t money() { return world.profile->inventory.money(); }

    OfferWorld world;
    std::shared_ptr<DiscoOffer> offer = MakeItem<DiscoOffer>(0x900, "disco");
    std::shared_ptr<OfferDynamicPurchaseData> spin = MakeComponent<OfferDynamicPurchaseData>(1, "spin");
};

// Pools keyed 0 and 5: spins 0 to 4 win ids 0 to 4 of pool 0, each once, spins from 5 ids from
// 100; every prize is awarded as won and the last one completes the offer. GetLastRewardId counts
// back from the latest prize.
TEST_F(DiscoOfferTest, SpinsDrawEachPrizeOfTheirPoolOnce) {
    Configure({{0, PoolOf(5, 1)}, {5, PoolOf(3, 101)}});
    std::int32_t expectedMoney = 0;
    for (std::int32_t spinNumber = 0; spinNumber < 8; ++spinNumber) {
        SCOPED_TRACE(spinNumber);
        if (spinNumber == 3) {
            EXPECT_EQ(DiscoOffer::GetLastRewardId(record(), 1), used()[2]);
            EXPECT_EQ(DiscoOffer::GetLastRewardId(record(), 3), used()[0]);
            EXPECT_EQ(DiscoOffer::GetLastRewardId(record(), 4), -1);
        }
        // The first draw is the profile generator's weighted pick over the whole first pool.
        RNG profileGenerator = world.profile->Module<RNG>();
        const std::int32_t before = money();
        Spin();
        const std::int32_t id = used().back();
        if (spinNumber == 0) {
            const Pool pool = PoolOf(5, 1);
            float total = 0;
            std::int32_t index = -1;
            WeightedItemExtensions::SelectElement(std::span<const WeightedItem<ItemStack>>(pool), total, index, profileGenerator);
            EXPECT_EQ(id, index);
        }
        const bool firstPool = spinNumber < 5;
        EXPECT_EQ(id / 100, firstPool ? 0 : 1);
        EXPECT_EQ(money() - before, firstPool ? 1 + id : 101 + id - 100) << "the prize of that id";
        expectedMoney += money() - before;
    }
    std::vector<std::int32_t> ids = used();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 100, 101, 102}));
    EXPECT_EQ(expectedMoney, 1 + 2 + 3 + 4 + 5 + 101 + 102 + 103);
    EXPECT_EQ(record().state, OfferState::Completed);
    EXPECT_EQ(world.TakeStats("se_trw_offer_gift_received").size(), 8u);
}

// A pool of two serving three spins: the third spin logs the error and draws from the full pool.
TEST_F(DiscoOfferTest, AnExhaustedPoolIsDrawnAgainInFull) {
    Configure({{0, PoolOf(2, 1)}, {3, PoolOf(1, 50)}});
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    for (std::int32_t i = 0; i < 3; ++i) Spin();
    korv::Logger::SetCurrent(nullptr);
    std::vector<std::string> errors;
    for (const auto& entry : logger->Entries()) {
        if (entry.level == korv::MemoryLogger::Level::Error) errors.push_back(entry.text);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"[DiscoOffer] No active rewards left for variant 2, rolling full pool"}));
    EXPECT_LT(used()[2], 2);
    EXPECT_EQ(record().state, OfferState::Completed) << "three prizes in all, three spins";
}

// The wheel lists every prize once, marks the won ones and keeps its order on every call.
TEST_F(DiscoOfferTest, TheWheelKeepsOneOrder) {
    Configure({{0, PoolOf(5, 1)}, {5, PoolOf(3, 101)}});
    Spin();
    const std::vector<DiscoOffer::RewardState> first = offer->GetRewards(record());
    const std::vector<DiscoOffer::RewardState> second = offer->GetRewards(record());
    ASSERT_EQ(first.size(), 8u);
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].id, second[i].id);
        EXPECT_EQ(first[i].claimed, first[i].id == used()[0]);
        ids.push_back(first[i].id);
    }
    std::vector<std::int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 100, 101, 102}));
    EXPECT_NE(ids, sorted) << "shuffled";
}

// A store spin reserves its prize at the first pre-process; another pre-process before the payment
// offers the same prize without a new draw or statistic; the payment records it and advances.
TEST_F(DiscoOfferTest, AStoreSpinKeepsItsReservedPrizeUntilPaid) {
    Configure({{0, PoolOf(5, 1)}}, 1);
    Spin();
    world.TakeStats("");
    std::vector<std::vector<ItemStack>> offered;
    for (std::int32_t i = 0; i < 3; ++i) {
        PaymentPreProcessInfo info;
        EXPECT_TRUE(offer->CalculatePreProcessInfo(record(), *spin, info));
        offered.push_back(info.rewards);
    }
    EXPECT_EQ(world.TakeStats("se_trw_disco_offer_roll").size(), 1u);
    ASSERT_EQ(offered[0].size(), 1u);
    EXPECT_TRUE(offered[1][0].EqualWithAmount(offered[0][0]) && offered[2][0].EqualWithAmount(offered[0][0]));
    const std::int32_t reserved = record().data.TryGetPtr<DiscoOffer::DiscoState>()->pendingPurchaseReward;
    EXPECT_EQ(offered[0][0].amount, 1 + reserved);

    Spin();
    EXPECT_EQ(record().variant, 1) << "a free spin is refused at a store spin";
    offer->OnPurchase(record(), *spin);
    EXPECT_EQ(record().variant, 2);
    EXPECT_EQ(used().back(), reserved);
    EXPECT_EQ(record().data.TryGetPtr<DiscoOffer::DiscoState>()->pendingPurchaseReward, -1);
}

// Pools of more than 100 prizes are refused at load; an excluded login country gets the limit.
TEST_F(DiscoOfferTest, OversizedPoolsAndExcludedCountries) {
    Configure({{0, PoolOf(100, 1)}});
    DiscoOffer::PoolConfig oversized;
    oversized.rewards = {{0, PoolOf(101, 1)}};
    auto refused = MakeItem<DiscoOffer>(0x901, "oversized");
    refused->poolsPerPaymentGroup = {oversized};
    EXPECT_THROW(refused->Init(), korv::InvalidOperationException);

    offer->excludeCountries = {Country::RU};
    world.profile->Module<Status>().loginCountry = Country::RU;
    EXPECT_EQ(&offer->requirement().type(), &RequirementType::Limit);
    world.profile->Module<Status>().loginCountry = Country::Unknown;
    EXPECT_NE(&offer->requirement().type(), &RequirementType::Limit);
}

}  // namespace
}  // namespace tamrows::configs::testing
