/*
 * Drives the pinata event from energy spending to bats, from bats to hits, and from hits to paid
 * stages. The fixture loads one event with two equal objects; the tests then feed it spendings
 * through CheckEvent or player actions through Act, and compare the stored progress with the
 * player's balances. Bats are cash here, so the cash balance shows both what was earned and what
 * was used up. The last test calls the progress storage directly.
 */
#include "shared/configs/live/events/pinata_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/configs/live/events/tests/support/event_kind_test.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

GameEventScoreAward Line(std::int32_t score, std::int32_t money) {
    GameEventScoreAward line;
    line.score = score;
    line.awards = {ItemStack::Money(money)};
    return line;
}

class PinataEventTest : public testing::EventKindTest<PinataGameEventData> {
protected:
    PinataEventTest() {
        auto pinata = testing::MakeItem<PinataGameEventData>(0x310, "pinata");
        pinata->batObject = ItemStack::Cash(1);
        PinataUiObject first;
        // The scores are hit counts within one object and rise from stage to stage. The object
        // appears twice below so that finishing the first has somewhere to move on to.
        first.stages = {Line(3, 100), Line(5, 1000), Line(10, 10000)};
        pinata->uiObjects = {first, first};
        Load(pinata);
    }
    void Spend(const TransactionSource& source, std::int32_t energy) {
        bool changed = false;
        event->CheckEvent(*record, Inventory::ItemStackSpending{TransactionInfo(&source), ItemStack::Energy(EnergyType::Normal, energy)},
                          changed);
    }
};

TEST_F(PinataEventTest, EnergySpentOnObstaclesEarnsWholeBatsAndKeepsTheRest) {
    // The result implies 30 energy for one bat: 70 gives 2 bats and leaves 10 in energyBat, while
    // energySpawn counts the full 70.
    Spend(TransactionSource::ClearObstacle, 70);
    EXPECT_EQ(world.inventory().cash(), 2);
    EXPECT_EQ(Storage<PinataEventProgress>().energyBat, 10);
    EXPECT_EQ(Storage<PinataEventProgress>().energySpawn, 70);
    Spend(TransactionSource::GameEvent, 70);
    EXPECT_EQ(world.inventory().cash(), 2) << "energy spent on anything else earns nothing";
    EXPECT_EQ(Storage<PinataEventProgress>().energySpawn, 70);
}

TEST_F(PinataEventTest, TheHitCountsOfTheAwardLinesPayAndTheLastMovesOn) {
    TransactionInfo().Award(ItemStack::Cash(20));
    // Hit 3 pays 100, hit 5 adds 1000 and hit 10 adds 10000; the hits between pay nothing.
    const std::vector<std::int32_t> moneyAfterHit = {0, 0, 100, 100, 1100, 1100, 1100, 1100, 1100, 11100};
    for (std::size_t hit = 0; hit < moneyAfterHit.size(); ++hit) {
        Act(PinataGameEventData::ActionHitPinata);
        EXPECT_EQ(money(), moneyAfterHit[hit]) << "hit " << hit + 1;
    }
    EXPECT_EQ(world.inventory().cash(), 10) << "one bat per hit";
    EXPECT_EQ(Storage<PinataEventProgress>().pinataObject, 1);
    EXPECT_EQ(Storage<PinataEventProgress>().pinataStage, 0);
}

TEST_F(PinataEventTest, AnObstacleHitOfNoEnergyIsRefused) {
    EXPECT_NE(testing::FailureOf([&] { Act(PinataGameEventData::ActionHitObstacle, 3, 0); }), "");
    EXPECT_NE(testing::FailureOf([&] { Act(PinataGameEventData::ActionHitObstacle, 3, -50); }), "");
    EXPECT_EQ(testing::FailureOf([&] { Act(PinataGameEventData::ActionHitObstacle, 3, 10); }), "") << "no object: nothing";
}

TEST_F(PinataEventTest, ExpiredObjectsAreRemovedOnePerCall) {
    auto& storage = Storage<PinataEventProgress>();
    SpawnedPinataObject object;
    // An expiry equal to the present moment already counts as expired. Two such objects take two
    // calls, and the third call must leave the unexpired one alone.
    object.expire = world.now;
    storage.objects.Set(static_cast<CloudId>(4), object);
    storage.objects.Set(static_cast<CloudId>(7), object);
    object.expire = world.now + korv::Duration::Hours(1);
    storage.objects.Set(static_cast<CloudId>(9), object);
    for (const std::int32_t left : {2, 1, 1}) {
        storage.RemoveExpired();
        EXPECT_EQ(storage.objects.Count(), left);
    }
    EXPECT_TRUE(storage.objects.ContainsKey(static_cast<CloudId>(9)));
}

}  // namespace
}  // namespace tamrows::configs
