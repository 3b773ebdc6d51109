/*
 * Checks the offers in which a player gathers points, partly by spending currency, and turns them
 * into rewards through steps, shop slots or tasks. A test loads the offer, starts it on a fresh
 * OfferInfo record, raises the points by a real spending or by writing them directly, and then
 * calls OnInteract, OnPurchase or OnTimeout. The record holds the progress: points, current step
 * or instance, carried remainder, purchases on sale and state. The offer must be loaded before it
 * is started, and the checks read the record together with the player's balances.
 */
#include "shared/configs/live/offers/resource_spending_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/random.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;

// Shared by the tests of the four offers; RewardRushTest extends it with a ready-made offer.
class ResourceSpendingOffersTest : public ::testing::Test {
protected:
    // Starts the offer with a sale of `left` and answers its record.
    OfferInfo& Start(const OfferBase& offer, Duration left = Duration::Days(3)) {
        // A reference to the world's own record, so events raised by a later spending reach the
        // same object that the test reads. Resetting it lets one offer be started several times in
        // a test. The end is set before OnStart, which may replace it, as the marathon does with
        // its step's duration.
        OfferInfo& record = world.offers().RecordOf(offer);
        record = OfferInfo();
        record.ends = world.now() + left;
        offer.OnStart(record);
        return record;
    }
    // Spends soft currency the player first receives, inside a request seeded with `seed`.
    void SpendMoney(std::int32_t amount, std::int32_t seed = 1) {
        InRequest(seed, [&] {
            const TransactionInfo transaction(&TransactionSource::Buy);
            // The award comes first so that the purse covers the spending. The balance ends where
            // it began, and only the spending leaves its mark on the offers.
            transaction.Award(ItemStack::Money(amount)).Spend(ItemStack::Money(amount));
        });
    }
    std::int32_t money() { return world.profile->inventory.money(); }
    std::int32_t cash() { return world.profile->inventory.cash(); }

    OfferWorld world;
};

// 125 spent against an entry of 50 is 2.5 points: 2 or 3 by one request draw (the fraction's
// chance), both seen over a few requests. The marathon earns 2 whole points and carries 25.
TEST_F(ResourceSpendingOffersTest, SpendingEarnsPointsRoundedAtRandomOrCarried) {
    // Both offers are loaded together with the same entry, so one spending shows the two ways of
    // treating the fraction side by side.
    auto shop = MakeItem<RacoonShopOffer>(0x800, "shop");
    shop->spendingItems = {ItemStack::Money(50)};
    auto marathon = MakeItem<EnergyMarathonOffer>(0x801, "marathon");
    marathon->spendingItems = {ItemStack::Money(50)};
    world.Load({shop, marathon});
    OfferInfo& shopRecord = Start(*shop);
    OfferInfo& marathonRecord = Start(*marathon);

    std::set<std::int32_t> seen;
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        shopRecord.f = 0;
        marathonRecord.f = 0;
        // The carry has to be cleared with the points: a leftover 25 plus 125 would make 150,
        // which is 3 marathon points and not 2.
        marathonRecord.data.Set<std::int32_t>(0);
        SpendMoney(125, seed);
        // Repeats the request's draw from the same seed. This holds only while the rounding takes
        // the first number of the request; another draw before it would shift the result.
        const bool extra = korv::Random(seed).NextDouble() < 0.5;
        EXPECT_EQ(shopRecord.f, extra ? 3.0f : 2.0f);
        EXPECT_EQ(shop->resourceCount(), extra ? 3 : 2);
        seen.insert(static_cast<std::int32_t>(shopRecord.f));
        EXPECT_EQ(marathonRecord.f, 2.0f);
        EXPECT_EQ(marathonRecord.data.GetOrDefault<std::int32_t>(), 25);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{2, 3}));

    // Builds on the last round of the loop, which left 2 points and a carry of 25: 25 + 25 = 50
    // makes exactly one more point and leaves nothing to carry.
    SpendMoney(25);
    EXPECT_EQ(marathonRecord.f, 3.0f) << "the carry completes a point";
    EXPECT_EQ(marathonRecord.data.GetOrDefault<std::int32_t>(), 0);
}

// A step reached with surplus pays it and resets the points to 0; each step gets its own deadline
// and the last one completes the offer.
TEST_F(ResourceSpendingOffersTest, MarathonStepsResetThePointsAndMoveTheDeadline) {
    auto marathon = MakeItem<EnergyMarathonOffer>(0x801, "marathon");
    EnergyMarathonOffer::Segment segment;
    for (const auto& [tokens, hours, reward] : {std::tuple{10, 2, 100}, std::tuple{20, 5, 200}}) {
        EnergyMarathonOffer::EnergyMarathonStepData step;
        step.tokens = tokens;
        step.duration = Duration::Hours(hours);
        step.rewards = {ItemStack::Money(reward)};
        segment.steps.push_back(step);
    }
    marathon->segments = {segment};
    world.Load({marathon});
    OfferInfo& record = Start(*marathon);
    // Start gave the sale 3 days; the first step's 2 hours replace them.
    EXPECT_EQ(record.ends, world.now() + Duration::Hours(2));
    struct Case {
        float points;
        std::int32_t paid;
        std::int32_t variant;
        OfferState state;
    };
    // The rows run in order on one record. 9 points miss the 10 of the first step and stay. 13
    // reach it, pay 100 and drop the surplus of 3. 25 reach the 20 of the second step, pay 200 and
    // move the index to 2, past the last step, which completes the offer.
    const Case cases[] = {{9, 0, 0, OfferState::Active}, {13, 100, 1, OfferState::Active}, {25, 200, 2, OfferState::Completed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        record.f = c.points;
        const std::int32_t before = money();
        marathon->OnInteract(record, InteractWithOffer{marathon, 0});
        EXPECT_EQ(money() - before, c.paid);
        EXPECT_EQ(record.variant, c.variant);
        EXPECT_EQ(record.f, c.paid > 0 ? 0.0f : c.points);
        EXPECT_EQ(record.state, c.state);
    }
    // Three interactions, but only the one that paid the last step may report a completion.
    EXPECT_EQ(world.offers().completions.size(), 1u);
}

// Six slots over a queue of four: the fill takes entries 0 to 3 then 0 and 1; the first slot
// bought is refilled with entry 2. A short purse fails, a slot outside the shop only refills.
TEST_F(ResourceSpendingOffersTest, RaccoonShopRefillsFromTheQueueCyclically) {
    auto shop = MakeItem<RacoonShopOffer>(0x800, "shop");
    RacoonShopOffer::RacoonShopOfferSegment segment;
    for (std::int32_t i = 0; i < 4; ++i) {
        RacoonShopOffer::ShopEntry entry;
        entry.price = 5;
        // Entry i pays i + 1 cash, so the amount in a slot tells which queue entry filled it.
        entry.reward = ItemStack::Cash(i + 1);
        segment.shopQueue.push_back(entry);
    }
    shop->segments = {segment};
    world.Load({shop});
    OfferInfo& record = Start(*shop);
    // A reference into the record, so the slots lambda below sees each refill without fetching the
    // state again.
    RacoonShopOffer::ShopState& state = RacoonShopOffer::GetShopState(record);
    const auto slots = [&] {
        std::vector<std::int32_t> cashPerSlot;
        for (const auto& slot : state.shop) cashPerSlot.push_back(slot.reward.amount);
        return cashPerSlot;
    };
    EXPECT_EQ(slots(), (std::vector<std::int32_t>{1, 2, 3, 4, 1, 2}));
    // The position keeps counting past the end of the queue: 6 modulo 4 is 2, so the next refill
    // takes entry 2, which pays 3 cash.
    EXPECT_EQ(state.next, 6);

    // 7 points buy one slot at 5 and leave 2, too few for the slot tried next.
    record.f = 7;
    shop->OnInteract(record, InteractWithOffer{shop, 0});
    EXPECT_EQ(cash(), 1);
    EXPECT_EQ(record.f, 2.0f);
    EXPECT_EQ(slots(), (std::vector<std::int32_t>{3, 2, 3, 4, 1, 2})) << "queue entry 2";
    EXPECT_THROW(shop->OnInteract(record, InteractWithOffer{shop, 1}), korv::AssertionException);
    // The slots are numbered 0 to 5, so 6 names none; nothing is bought and, with no slot empty,
    // the shop stays as it was.
    shop->OnInteract(record, InteractWithOffer{shop, 6});
    EXPECT_EQ(slots(), (std::vector<std::int32_t>{3, 2, 3, 4, 1, 2}));
}

// Adds an offer with two instances, each opened by its own purchase and holding tasks at 5 and 10
// points.
class RewardRushTest : public ResourceSpendingOffersTest {
protected:
    void SetUp() override {
        RewardRushOffer::Segment segment;
        for (std::int32_t i = 0; i < 2; ++i) {
            RewardRushOffer::Instance instance;
            instance.purchase = unlocks[static_cast<std::size_t>(i)];
            // A task pays as much money as it needs points, so the balance shows which tasks were
            // collected.
            for (const std::int32_t amount : {5, 10}) {
                RewardRushOffer::RewardRushTask task;
                task.amount = amount;
                task.rewards = {ItemStack::Money(amount)};
                instance.tasks.push_back(task);
            }
            segment.instances.push_back(instance);
        }
        rush->segments = {segment};
        world.Load({rush});
    }
    // The interaction's number is the index of the task in the current instance.
    void Collect(OfferInfo& record, std::int32_t task) { rush->OnInteract(record, InteractWithOffer{rush, task}); }

    std::vector<std::shared_ptr<OfferDynamicPurchaseData>> unlocks{MakeComponent<OfferDynamicPurchaseData>(1, "unlock0"),
                                                                    MakeComponent<OfferDynamicPurchaseData>(2, "unlock1")};
    std::shared_ptr<RewardRushOffer> rush = MakeItem<RewardRushOffer>(0x802, "rush");
};

// A task fails with "Unable to collect this award" while the instance is locked, the points fall
// short, it was taken, or it does not exist.
TEST_F(RewardRushTest, TasksNeedTheUnlockTheirPointsAndAreTakenOnce) {
    OfferInfo& record = Start(*rush);
    ASSERT_TRUE(record.purchases);
    EXPECT_EQ(*record.purchases, (std::vector<const IPurchaseData*>{unlocks[0].get()}));
    // 7 points are enough for task 0 and not for task 1, so the first refusal can only come from
    // the lock and the one for task 1 only from the points.
    record.f = 7;
    EXPECT_THROW(Collect(record, 0), korv::AssertionException) << "locked";
    rush->OnPurchase(record, *unlocks[0]);
    // The unlock leaves the sale once bought; the list is still present, but empty.
    EXPECT_TRUE(record.purchases->empty());
    EXPECT_THROW(Collect(record, 1), korv::AssertionException) << "unreached";
    EXPECT_THROW(Collect(record, 2), korv::AssertionException) << "no such task";
    Collect(record, 0);
    EXPECT_EQ(money(), 5);
    EXPECT_THROW(Collect(record, 0), korv::AssertionException) << "taken";
    try {
        Collect(record, 0);
    } catch (const korv::AssertionException& error) {
        EXPECT_NE(std::string(error.what()).find("Unable to collect this award"), std::string::npos) << error.what();
    }
}

// The last task with 2 days left (minDuration 1 day) starts the next instance, locked and with 0
// points; with 12 hours left the offer completes.
TEST_F(RewardRushTest, TheLastTaskStartsTheNextInstanceOnlyWithTimeLeft) {
    struct Case {
        Duration left;
        std::int32_t variant;
        OfferState state;
    };
    for (const Case c : {Case{Duration::Days(2), 1, OfferState::Active}, Case{Duration::Hours(12), 1, OfferState::Completed}}) {
        SCOPED_TRACE(c.left.value);
        // The restart clears the record, so the tasks taken in the first case can be collected
        // again in the second.
        OfferInfo& record = Start(*rush, c.left);
        rush->OnPurchase(record, *unlocks[0]);
        // Collecting does not use up points: 10 cover task 0 and still reach the 10 of task 1.
        record.f = 10;
        Collect(record, 0);
        Collect(record, 1);
        EXPECT_EQ(record.state, c.state);
        if (c.state == OfferState::Active) {
            EXPECT_EQ(record.variant, c.variant);
            EXPECT_EQ(record.f, 0.0f);
            EXPECT_EQ(*record.purchases, (std::vector<const IPurchaseData*>{unlocks[1].get()}));
        }
    }
}

// Points past several steps collect every due step in one interaction; the last step completes
// the offer.
TEST_F(ResourceSpendingOffersTest, EnergyAwardsCollectEveryDueStep) {
    auto offer = MakeItem<EnergyAwardOffer>(0x803, "awards");
    EnergyAwardOffer::GroupSettings settings;
    // Scores are totals and not costs: 7 points cover the steps at 3 and 6 together, although 3 +
    // 6 is more than 7.
    for (const std::int32_t score : {3, 6, 9}) {
        EnergyAwardOffer::ScoreAward award;
        award.score = score;
        award.awards = {ItemStack::Money(score)};
        settings.awards.push_back(award);
    }
    offer->groups = {settings};
    world.Load({offer});
    OfferInfo& record = Start(*offer);
    record.f = 7;
    EXPECT_TRUE(offer->NeedShowExcMark(record));
    offer->OnInteract(record, InteractWithOffer{offer, 0});
    EXPECT_EQ(money(), 3 + 6);
    // Two steps are collected, so the index points at the third, which needs 9; with 7 points
    // nothing is due and the mark goes out.
    EXPECT_EQ(record.variant, 2);
    EXPECT_FALSE(offer->NeedShowExcMark(record));
    record.f = 9;
    // The time-out first collects what is due: 9 points reach the last step, which pays its 9.
    offer->OnTimeout(record);
    EXPECT_EQ(money(), 3 + 6 + 9);
    EXPECT_EQ(record.state, OfferState::Completed) << "the last step completed it before the time-out";
}

}  // namespace
}  // namespace tamrows::configs::testing
