/*
 * Drives the trader's requests against a small in-memory world with a fixed configuration and
 * checks the orders, payments and times that result. Each world builds its configuration and
 * starts the modules, and a test then generates a trader, fills or cancels orders by id, and reads
 * the module's fields directly. The helpers turn a failed request into its message, with an empty
 * string for success, so one comparison covers both outcomes. The numbers expected in the tests
 * come from the configuration in the world's constructor, so a change there has to be traced
 * through them.
 */
#include "shared/modules/home/trader.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/tests/support/feature_world.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

// Counts the filled trader orders dispatched to the profile.
class TraderOrderRecorder : public korv::Module<TraderOrderRecorder>, public korv::IServerEventObserver<TraderOrder> {
public:
    using ObservedEvents = std::tuple<TraderOrder>;
    std::int32_t filled = 0;
    void Event(const TraderOrder&, bool&) override { ++filled; }
    // The counter is not in the described members, so code that walks the description does not see
    // it.
    BOOST_DESCRIBE_CLASS(TraderOrderRecorder, (), (), (), ())
};

}  // namespace
}  // namespace tamrows::modules::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::testing::TraderOrderRecorder)

namespace tamrows::modules::testing {
namespace {

using configs::ItemStack;
using configs::TraderData;
using configs::testing::FailureOf;
using configs::testing::MakeItem;

// Moves each amount out of its stack into a one-entry table keyed 1: Money(5) becomes a Money
// stack of amount 0 with the entry {1, 5}.
TraderData::RewardSlot Slot(std::int32_t slot, std::vector<ItemStack> stacks) {
    TraderData::RewardSlot config;
    config.slot = slot;
    config.rewardCount = static_cast<std::int32_t>(stacks.size());
    for (const ItemStack& stack : stacks) config.rewards.push_back({stack.WithAmount(0), true, 1, {{1, stack.amount}}});
    return config;
}

// A trader of 6 orders a visit, 3 open at a time, 8 hours long with 4 hours between visits.
// Every order asks for wood (no item qualifies), one piece at difficulty 0, 5 at 1 and 9 at 2; the
// player's level asks for two orders of difficulty 0 and one of difficulty 2. Filling 2 orders pays
// 5 Money and 3 experience, filling 5 one stone. The first visit asks for 3 wood and 2 stone.
// The player holds 100 wood, 100 stone and one hourglass.
class TraderWorld : public FeatureWorld {
public:
    // The configuration is complete before Start receives it, and the inventory is filled only
    // after Start.
    TraderWorld() {
        config->difficulties = {{{0, 9}, {{1.0f, 1.0f}}}, {{0, 9}, {{5.0f, 5.0f}}}, {{0, 9}, {{9.0f, 9.0f}}}};
        // The counts {2, 0, 1} expand to the difficulty list [0, 0, 2], exactly enough for the 3
        // orders of a regular visit.
        config->levels = {{1, {1.0f, {2, 0, 1}}}};
        config->rewards = {Slot(2, {ItemStack::Money(5), ItemStack::Experience(3)}), Slot(5, {ItemStack::Item(stone.get(), 1)})};
        config->firstOrders = {ItemStack::Item(wood.get(), 3), ItemStack::Item(stone.get(), 2)};
        // Expands to the list [1]: index 0 is taken zero times and index 1 once.
        config->firstOrdersDifficultiesRemaining = {0, 1};
        config->orderCount = 3;
        config->totalOrderCount = 6;
        config->duration = korv::Duration::Hours(8);
        config->cooldown = korv::Duration::Hours(4);
        config->fallbackItem = wood;
        config->advantage = advantage;
        Start({config, wood, stone});
        inventory().level = 1;
        inventory().RawAdd(wood, 100);
        inventory().RawAdd(stone, 100);
        inventory().RawAdd(hourglass, 1);
    }

    Trader& trader() { return Module<Trader>(); }
    std::string Generate() {
        Trader::GenerateTrader generate;
        return FailureOf([&] { Run(generate); });
    }
    // A regular visit: the first one was long ago.
    void GenerateLater() {
        // A departure that is set selects the regular branch of GenerateTrader. With the 4 hour
        // cooldown the next arrival falls 20 hours before the start, so the request is accepted.
        trader().departure = FeatureWorld::kStart - korv::Duration::Days(1);
        ASSERT_EQ(Generate(), "");
    }
    std::string Complete(std::int32_t id) {
        Trader::CompleteOrder complete;
        complete.orderId = id;
        // CompleteOrder has a response type, so it goes through Answer, while the requests without
        // one go through Run.
        return FailureOf([&] { Answer(complete); });
    }
    std::string Cancel(std::int32_t id) {
        Trader::CancelOrder cancel;
        cancel.orderId = id;
        return FailureOf([&] { Run(cancel); });
    }
    // The open counts by order id, with 0 for an empty id. A trader must have been generated,
    // because the optional is dereferenced unchecked.
    std::vector<std::int32_t> Counts() {
        std::vector<std::int32_t> counts;
        for (const auto& order : *trader().orders) counts.push_back(order ? order->count : 0);
        return counts;
    }

    std::shared_ptr<TraderData> config = MakeItem<TraderData>(530, "trader");
    std::shared_ptr<configs::ItemData> wood = MakeItem<configs::ItemData>(520, "wood");
    std::shared_ptr<configs::ItemData> stone = MakeItem<configs::ItemData>(521, "stone");

private:
    // Member initializers run before the constructor body, so the recorder is registered by the
    // time Start is called.
    bool registered_ = RegisterWithStandIns<TraderOrderRecorder>();
};

TEST(Trader, TheDifficultyListRepeatsEachIndexByItsCount) {
    struct Case {
        std::vector<std::int32_t> counts, list;
    };
    for (const Case& row : {Case{{2, 0, 1}, {0, 0, 2}}, Case{{}, {}}, Case{{0, 3}, {1, 1, 1}}}) {
        // The leftover 7 shows that the target is replaced rather than appended to, even when the
        // counts are empty.
        std::vector<std::int32_t> target = {7};
        Trader::GenerateTrader::FillDifficultyList(row.counts, target);
        EXPECT_EQ(target, row.list);
    }
}

TEST(Trader, AFreshProfileGetsTheFirstOrdersAtOnceAndWaitsForTheNextTrader) {
    TraderWorld world;
    world.TakeStats("");
    Trader& trader = world.trader();
    // No departure is set yet, and the very first trader may come without any wait.
    EXPECT_TRUE(trader.hasActiveOrNext());
    ASSERT_EQ(world.Generate(), "");
    ASSERT_EQ(trader.orders->size(), 2u);
    EXPECT_EQ((*trader.orders)[0]->item, world.wood);
    EXPECT_EQ((*trader.orders)[1]->item, world.stone);
    EXPECT_EQ(world.Counts(), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(trader.difficultiesLeft, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(trader.departure, FeatureWorld::kStart + korv::Duration::Hours(8));
    // The 8 hour visit plus the 4 hour cooldown.
    EXPECT_EQ(trader.NextTraderArriveTime(), FeatureWorld::kStart + korv::Duration::Hours(12));
    ASSERT_EQ(trader.rewards->size(), 2u);
    EXPECT_TRUE((*trader.rewards)[0]->rewards[0].EqualWithAmount(ItemStack::Money(5)));
    // One event is sent for each of the two reward slots.
    EXPECT_EQ(world.TakeStats("order_trader_generate_rewards").size(), 2u);

    // No new trader until the visit and the cooldown are over.
    world.Advance(korv::Duration::Hours(9));
    EXPECT_FALSE(trader.hasActive());
    EXPECT_EQ(world.Generate(), "New trader is not ready");
    // This reaches hour 12 exactly, so an arrival time equal to the current time counts as passed.
    world.Advance(korv::Duration::Hours(3));
    EXPECT_EQ(world.Generate(), "");
    // The departure is now set, so this visit has orderCount orders instead of the two configured
    // first ones.
    EXPECT_EQ(trader.orders->size(), 3u);
}

TEST(Trader, ALaterTraderUsesUpItsDifficultiesThenDifficultyZero) {
    TraderWorld world;
    world.GenerateLater();
    std::vector<std::int32_t> counts = world.Counts();
    // Sorted so that the check does not depend on which id received which difficulty.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 1, 9}));
    EXPECT_TRUE(world.trader().difficultiesLeft.empty());
    // The order that replaces a filled one is of difficulty 0.
    ASSERT_EQ(world.Complete(0), "");
    EXPECT_EQ((*world.trader().orders)[0]->count, 1);
}

TEST(Trader, FilledOrdersPayTheirSlotAndCancellationsEndTheVisitOnceNoRewardIsReachable) {
    struct Case {
        bool advantage;
        std::int32_t money, experience;
    };
    for (const Case row : {Case{false, 5, 3}, Case{true, 8, 5}}) {
        SCOPED_TRACE(row.advantage);
        TraderWorld world;
        world.TakeAdvantage(row.advantage);
        world.GenerateLater();
        Trader& trader = world.trader();
        const std::int32_t woodBefore = world.Owned(world.wood);
        ASSERT_EQ(world.Complete(0), "");
        // No slot is configured for one filled order, so the first completion pays nothing.
        EXPECT_EQ(world.inventory().money(), 0);
        ASSERT_EQ(world.Complete(1), "");
        EXPECT_EQ(trader.filled, 2);
        EXPECT_EQ(world.inventory().money(), row.money);
        EXPECT_EQ(world.inventory().experience, row.experience);
        // The slot itself now holds the amount paid, so with the advantage its 5 Money has become
        // 8.
        EXPECT_TRUE((*trader.rewards)[0]->rewards[0].EqualWithAmount(ItemStack::Money(row.money)));
        EXPECT_LT(world.Owned(world.wood), woodBefore);
        EXPECT_EQ(world.Module<TraderOrderRecorder>().filled, 2);

        // One cancellation keeps slot 5 reachable (5 <= 6 - 1): the order is replaced.
        const std::shared_ptr<TraderOrder> cancelled = (*trader.orders)[2];
        // With 2 filled, 1 cancelled and 2 others open, 6 - 2 - 1 - 2 leaves one order to offer.
        ASSERT_EQ(world.Cancel(2), "");
        EXPECT_TRUE(trader.hasActive());
        EXPECT_NE((*trader.orders)[2], cancelled);
        // The second does not: the trader departs and the cancelled order stays in its place.
        const std::shared_ptr<TraderOrder> last = (*trader.orders)[2];
        // Now only 6 - 2 = 4 orders are offered, which puts slot 5 out of reach, and slot 2 is
        // already paid.
        ASSERT_EQ(world.Cancel(2), "");
        EXPECT_EQ(trader.cancelled, 2);
        EXPECT_FALSE(trader.hasActive());
        EXPECT_EQ((*trader.orders)[2], last);
        EXPECT_EQ(world.Complete(2), "Trader already departed");
        EXPECT_EQ(world.Cancel(2), "Trader already departed");
    }
}

TEST(Trader, TheLastReachableSlotEndsTheVisitAndSpentOrdersLeaveEmptyIds) {
    TraderWorld world;
    world.GenerateLater();
    Trader& trader = world.trader();
    // 4 orders filled with 2 others open use up the 6 the trader offers: id 0 stays empty.
    for (std::int32_t i = 0; i < 4; ++i) ASSERT_EQ(world.Complete(0), "") << i;
    EXPECT_EQ((*trader.orders)[0], nullptr);
    EXPECT_EQ(world.Complete(0), "Empty order");
    EXPECT_EQ(world.Cancel(0), "Empty order");
    Trader::CompleteOrder outside;
    outside.orderId = 3;
    // Ids run from 0 to 2 here. This failure is an exception type rather than a request message,
    // so the request is run without FailureOf.
    EXPECT_THROW(world.Answer(outside), korv::IndexOutOfRangeException);
    // The fifth pays the stone and no reward is left: the trader leaves at once.
    const std::int32_t stones = world.Owned(world.stone);
    ASSERT_EQ(world.Complete(1), "");
    EXPECT_EQ(world.Owned(world.stone), stones + 1);
    // A completion that ends the visit empties its id, unlike a cancellation.
    EXPECT_EQ((*trader.orders)[1], nullptr);
    // The clock has not been advanced, so the current time is still the start.
    EXPECT_EQ(trader.departure, FeatureWorld::kStart);
}

TEST(Trader, TheWaitForTheNextTraderIsPaidWithCashOrTheSpeedupItem) {
    // The two flags name the expected exception; when both are false the wait is expected to be
    // paid.
    struct Case {
        const char* name;
        std::int32_t cash;
        bool notReady, notEnough;
    };
    const Case cases[] = {
        {"no cash", 0, true, false},
        {"too little cash", 1, false, true},
        {"the speed-up item", -1, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TraderWorld world;
        // The first trader sets the departure, which puts the next arrival 12 hours ahead and
        // gives the speed-up a wait to pay for.
        ASSERT_EQ(world.Generate(), "");
        Trader::SpeedupTrader speedup;
        speedup.cash = row.cash;
        if (row.notReady) {
            EXPECT_THROW(world.Run(speedup), korv::NotReadyException);
        } else if (row.notEnough) {
            EXPECT_THROW(world.Run(speedup), NotEnoughResourcesException);
        } else {
            world.Run(speedup);
        }
        const bool paid = !row.notReady && !row.notEnough;
        EXPECT_EQ(world.Owned(world.hourglass), paid ? 0 : 1);
        // A paid speed-up makes the next trader available at once. A refused one throws before the
        // departure is changed, so the original wait still holds.
        EXPECT_EQ(world.Generate(), paid ? "" : "New trader is not ready");
    }
}

TEST(Trader, TheStoredStateIsTheVisitInItsOwnFieldOrder) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    TraderWorld world;
    ASSERT_EQ(world.Generate(), "");
    Trader& trader = world.trader();
    // One cancellation and one completion make both counters 1, so a field lost in the round trip
    // would show up as its default 0.
    ASSERT_EQ(world.Cancel(0), "");
    ASSERT_EQ(world.Complete(1), "");
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(trader);
    // The order matches the member list in the class description of Trader, so reordering that
    // list changes the stored document.
    const std::vector<StoredElement> expected = {
        {"orders", BSON_TYPE_ARRAY},   {"rewards", BSON_TYPE_ARRAY},   {"difficultiesLeft", BSON_TYPE_ARRAY},
        {"filled", BSON_TYPE_INT32},   {"cancelled", BSON_TYPE_INT32}, {"departure", BSON_TYPE_INT32},
    };
    const StoredDocument stored(bytes);
    EXPECT_EQ(stored.Elements(), expected);
    EXPECT_EQ(stored.Elements({"rewards", "0"}).front().name, "slot");
    Trader read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    // Stops the test here if the orders were not read back, since the next line dereferences them.
    ASSERT_TRUE(read.orders);
    EXPECT_EQ(read.orders->size(), trader.orders->size());
    EXPECT_EQ(read.filled, 1);
    EXPECT_EQ(read.cancelled, 1);
    EXPECT_EQ(read.departure, trader.departure);
}

}  // namespace
}  // namespace tamrows::modules::testing
