/*
 * Exercises digging, field changes and the daily pack on one small field of 3 by 2 tiles. The
 * fixture builds the event and its currency, loads them, gives the player cash and starts the run;
 * the tests then send actions through Act and read back money and the stored progress. The shuffle
 * is not fixed, so expected rewards are worked out from the order found in the storage after the
 * start.
 */
#include "shared/configs/live/events/treasure_hunt_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/tests/support/event_kind_test.h"

namespace tamrows::configs {
namespace {

using Hunt = TreasureHuntGameEventData;

// Count 1 for each amount makes a reward's index in the pool equal its position in the list.
Hunt::RewardPool PoolOf(std::vector<std::int32_t> money) {
    Hunt::RewardPool pool;
    for (const std::int32_t amount : money) pool.poolItems.push_back({1, {ItemStack::Money(amount)}});
    return pool;
}

class TreasureHuntTest : public testing::EventKindTest<Hunt> {
protected:
    TreasureHuntTest() {
        auto hunt = testing::MakeItem<Hunt>(0x320, "hunt");
        // Digs cost cash and rewards are money, so the money difference taken in DigAll is the
        // reward alone.
        hunt->digCost = ItemStack::Cash(1);
        hunt->freeDailyPack = ItemStack::Money(50);
        Hunt::FieldInfo field;
        field.fieldWidth = 3;
        field.fieldHeight = 2;
        // Three and two rewards make five for six tiles, so the last dig of a full field has none
        // left.
        field.rewardPools = {PoolOf({1, 2, 4}), PoolOf({8, 16})};
        hunt->fields = std::vector<Hunt::FieldInfo>{field};
        auto currency = testing::MakeComponent<GameEventCurrencySystem>(1, "picks");
        currency->currencyType = EventCurrencyType::Items;
        Load(hunt, {currency});
        record->comps[currency->fileId]->GetOrCreateNew<GameEventCurrencyStorage>().currency = 1;
        // Enough for the longest test, which digs 12 tiles at 1 cash each.
        TransactionInfo().Award(ItemStack::Cash(20));
        event->DoStart(*record);
    }
    // What each dig of the tiles pays, in order.
    std::vector<std::int32_t> DigAll(const std::vector<std::int32_t>& tiles) {
        std::vector<std::int32_t> paid;
        for (const std::int32_t tile : tiles) {
            const std::int32_t before = money();
            Act(Hunt::DigAction, tile);
            paid.push_back(money() - before);
        }
        return paid;
    }
};

TEST_F(TreasureHuntTest, DigsPayThePoolsInShuffledOrderWhicheverTileTheyOpen) {
    const std::vector<std::int32_t> order = Storage<TreasureHuntProgress>().rewardOrderIndexes;
    ASSERT_EQ(order.size(), 5u);
    const std::vector<std::int32_t> paid = DigAll({5, 0, 3, 1, 2, 4});
    const std::int32_t first[] = {1, 2, 4};
    const std::int32_t second[] = {8, 16};
    // Indexes restart at 0 for the second pool. With the order {2, 0, 1, 1, 0} the digs pay 4, 1,
    // 2, 16, 8 and then 0.
    const std::vector<std::int32_t> expected = {first[order[0]], first[order[1]], first[order[2]], second[order[3]], second[order[4]], 0};
    EXPECT_EQ(paid, expected);
    EXPECT_TRUE(event->IsFieldCompleted(Storage<TreasureHuntProgress>()));
    EXPECT_EQ(Storage<TreasureHuntProgress>().cellsDiggedCount, 6);

    // Another player with the same shuffle digging other tiles gets the same rewards.
    auto& storage = Storage<TreasureHuntProgress>();
    // Only the map and the reward position go back; the order is kept, which makes the two runs
    // comparable.
    storage.fieldProgress = BitArray(6);
    storage.takenRewardIndex = 0;
    EXPECT_EQ(DigAll({2, 4, 1, 0, 5, 3}), expected);
}

TEST_F(TreasureHuntTest, DigsOutsideTheFieldOrOnDugTilesAndEarlyFieldChangesDoNothing) {
    // Tiles are numbered 0 to 5, so 6 is the first one past the field.
    EXPECT_EQ(DigAll({-1, 6, 40}), (std::vector<std::int32_t>{0, 0, 0}));
    DigAll({2});
    EXPECT_EQ(DigAll({2}), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(world.inventory().cash(), 19) << "only the one dig was paid";
    const std::vector<std::int32_t> order = Storage<TreasureHuntProgress>().rewardOrderIndexes;
    Act(Hunt::NextFieldAction);
    EXPECT_EQ(Storage<TreasureHuntProgress>().takenRewardIndex, 1) << "a field not yet done is kept";
    EXPECT_EQ(Storage<TreasureHuntProgress>().rewardOrderIndexes, order);
    DigAll({0, 1, 3, 4, 5});
    Act(Hunt::NextFieldAction);
    // The index moves past the single configured field, and the field lookup clamps it back to
    // that one.
    EXPECT_EQ(Storage<TreasureHuntProgress>().fieldIndex, 1);
    EXPECT_TRUE(event->IsNewField(Storage<TreasureHuntProgress>())) << "the last field repeats, empty";
    EXPECT_EQ(Storage<TreasureHuntProgress>().takenRewardIndex, 0);
}

TEST_F(TreasureHuntTest, TheDailyPackPaysOnceAProfileDay) {
    // Time step and total money afterwards: an hour later is still the same day, a day later pays
    // again.
    const std::vector<std::pair<korv::Duration, std::int32_t>> steps = {
        {korv::Duration(), 50}, {korv::Duration::Hours(1), 50}, {korv::Duration::Days(1), 100}, {korv::Duration(), 100}};
    for (const auto& [advance, moneyAfter] : steps) {
        world.now = world.now + advance;
        Act(Hunt::TakeDaily);
        EXPECT_EQ(money(), moneyAfter);
    }
}

}  // namespace
}  // namespace tamrows::configs
