/*
 * Follows a plane through its cycle: start, deliveries into its slots, then sending or expiry, and
 * the timeout before the next one. PlaneWorld adds the plane's configs to FeatureWorld and wraps
 * the requests so that they return the failure text, which is empty on success. Prepare replaces
 * the cargo with known amounts, so payments can be worked out by hand. The tests move the clock
 * themselves and call Settle to have an expired plane handled.
 */
#include "shared/modules/home/plane.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/tests/support/feature_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::ItemStack;
using configs::PlaneData;
using configs::testing::FailureOf;
using configs::testing::MakeItem;

// A plane of 3 slots that stays 10 hours and comes again 5 hours after, offering the plane items
// bolt and gear in turn on its first slot. Each slot asks for 5 planks (3 Money and 2 experience a
// plank) and 2 nails; the slots pay 10 Money, one prize and 3 cash. The player holds 50 planks,
// 50 nails and one hourglass.
class PlaneWorld : public FeatureWorld {
public:
    PlaneWorld() {
        plank->orderMoney = 3;
        plank->orderExp = 2;
        config->activeDuration = korv::Duration::Hours(10);
        config->timeout = korv::Duration::Hours(5);
        config->planeItems = {bolt, gear};
        config->slotsCount = 3;
        // The true flag makes the first slot offer a plane item. The second entry has neither
        // rewards nor the flag, so its slot is expected to stay empty.
        config->slotRewards = {{{}, true}, {{}, false}};
        config->advantage = advantage;
        Start({config, plank, nail, prize, bolt, gear});
        inventory().RawAdd(plank, 50);
        inventory().RawAdd(nail, 50);
        inventory().RawAdd(hourglass, 1);
    }

    Plane& plane() { return Module<Plane>(); }
    // The cargo the tests deliver, in place of the drawn one.
    void Prepare() {
        Plane& module = plane();
        module.required = std::vector<ItemStack>{ItemStack::Item(plank.get(), 5), ItemStack::Item(nail.get(), 2)};
        // Starts a new list of new slots, so earlier deliveries are forgotten. The fixtures call
        // it after StartPlane to have the known cargo in place.
        module.slots.emplace();
        for (std::int32_t i = 0; i < 3; ++i) {
            auto slot = std::make_shared<Plane::Slot>();
            // Each slot gets its own copy of the list, so a delivery to one slot does not lower
            // what the others ask for.
            slot->requiredItems = *module.required;
            module.slots->push_back(slot);
        }
        // Listed by position, but paid by how many slots were completed: one completed slot pays
        // the 10 Money, two add the prize, three add the cash.
        module.slotRewards = std::vector<std::vector<ItemStack>>{{ItemStack::Money(10)}, {ItemStack::Item(prize.get(), 1)}, {ItemStack::Cash(3)}};
    }
    // The default of 0 is an ordinary start that has to wait for the timeout; one test passes -1
    // to start early for an hourglass.
    std::string StartPlane(std::int32_t cash = 0) {
        Plane::Start start;
        start.cash = cash;
        return FailureOf([&] { Run(start); });
    }
    std::string Deliver(std::int32_t slot, const std::shared_ptr<configs::ItemData>& item) {
        Plane::CompleteOrder complete;
        complete.slotId = slot;
        complete.item = item->itemId;
        return FailureOf([&] { Answer(complete); });
    }
    // A slot is complete only after both items are in, since one delivery covers one item in full.
    // A failed ASSERT leaves just this helper, and the calling test goes on.
    void FillSlot(std::int32_t slot) {
        ASSERT_EQ(Deliver(slot, plank), "");
        ASSERT_EQ(Deliver(slot, nail), "");
    }
    std::string Send() {
        Plane::Send send;
        return FailureOf([&] { Answer(send); });
    }
    // Expiry is dealt with by this request, so a test that only moves the clock has to call it
    // before reading the rewards.
    void Settle() {
        Plane::Update update;
        Run(update);
    }
    // Starts a plane with the test cargo and fills the slots.
    void Fly(std::initializer_list<std::int32_t> filled) {
        ASSERT_EQ(StartPlane(), "");
        Prepare();
        for (const std::int32_t slot : filled) FillSlot(slot);
    }
    // Lets the plane's 10 hours run out and settles it.
    void LetExpire() {
        // One hour more than the plane's 10, so the end has clearly passed.
        Advance(korv::Duration::Hours(11));
        Settle();
    }

    std::shared_ptr<PlaneData> config = MakeItem<PlaneData>(540, "plane");
    std::shared_ptr<configs::ItemData> plank = MakeItem<configs::ItemData>(541, "plank");
    std::shared_ptr<configs::ItemData> nail = MakeItem<configs::ItemData>(542, "nail");
    std::shared_ptr<configs::ItemData> prize = MakeItem<configs::ItemData>(543, "prize");
    std::shared_ptr<configs::ItemData> bolt = MakeItem<configs::ItemData>(544, "bolt");
    std::shared_ptr<configs::ItemData> gear = MakeItem<configs::ItemData>(545, "gear");
};

TEST(Plane, ADeliveryPaysCoinsAndExperienceByPieceTimesTheAdvantage) {
    struct Case {
        bool advantage;
        std::int32_t money, experience;
    };
    // Five planks at 3 Money and 2 experience give 15 and 10. With the advantage these are half as
    // much again: 22.5, paid as 23, and 15.
    for (const Case row : {Case{false, 15, 10}, Case{true, 23, 15}}) {
        SCOPED_TRACE(row.advantage);
        PlaneWorld world;
        world.TakeAdvantage(row.advantage);
        ASSERT_EQ(world.StartPlane(), "");
        world.Prepare();
        EXPECT_TRUE(world.plane().CanCompleteOrder());
        ASSERT_EQ(world.Deliver(2, world.plank), "");
        EXPECT_EQ(world.Owned(world.plank), 45);
        EXPECT_EQ(world.inventory().money(), row.money);
        EXPECT_EQ(world.inventory().experience, row.experience);
        // A delivered entry stays in the list with amount 0 and its item id. That is how a
        // repeated delivery is told apart from an item the slot never asked for.
        EXPECT_EQ((*world.plane().slots)[2]->requiredItems[0].amount, 0);
        EXPECT_EQ((*world.plane().slots)[2]->requiredItems[0].ItemId(), world.plank->itemId);
        EXPECT_EQ(world.Deliver(2, world.plank), "This order is already completed");
        EXPECT_EQ(world.Deliver(0, world.prize),
                  "There's no " + korv::ItemIdExtensions::ToKeyString(world.prize->itemId) + " in required items");
        // Neither refused delivery took anything.
        EXPECT_EQ(world.Owned(world.plank), 45);
    }
}

TEST(Plane, DeliveriesNeedAnActivePlane) {
    PlaneWorld world;
    // The cargo is in place before any start, so the refusal comes from the inactive plane and not
    // from missing slots.
    world.Prepare();
    EXPECT_EQ(world.Deliver(0, world.plank), "Can`t complete order on inactive plane");
    ASSERT_EQ(world.StartPlane(), "");
    world.Prepare();
    // Exactly the plane's whole duration: at the moment of its end it no longer takes deliveries.
    world.Advance(korv::Duration::Hours(10));
    EXPECT_EQ(world.Deliver(0, world.plank), "Can`t complete order on inactive plane");
    EXPECT_EQ(world.Owned(world.plank), 50);
}

TEST(Plane, SendingPaysTheFirstSlotsByTheNumberCompletedAndStartsTheTimeout) {
    PlaneWorld world;
    ASSERT_EQ(world.StartPlane(), "");
    world.Prepare();
    EXPECT_EQ(world.Send(), "Can`t send empty plane");
    // The last slot is filled on purpose: the payment below is slot 0's, which shows that the
    // number of completed slots counts and not their position.
    world.FillSlot(2);
    world.Advance(korv::Duration::Hours(1));
    // Read after the deliveries, which have already paid Money of their own.
    const std::int32_t moneyBefore = world.inventory().money();
    ASSERT_EQ(world.Send(), "");
    EXPECT_EQ(world.inventory().money(), moneyBefore + 10) << "slot 0's reward";
    EXPECT_EQ(world.Owned(world.prize), 0);
    EXPECT_EQ(world.inventory().cash(), 0);
    Plane& plane = world.plane();
    EXPECT_TRUE(plane.planeSended);
    // Sending moves the end from 10 hours after the start to the present hour, and the timeout is
    // counted from there.
    EXPECT_EQ(plane.endTime, FeatureWorld::kStart + korv::Duration::Hours(1));
    EXPECT_FALSE(plane.HasUnreceivedReward());

    // The plane's own time runs out later: nothing is settled again.
    world.Prepare();
    // A copy of the list holds the same slot pointers, so newly generated slots would compare as
    // different even with equal contents.
    const auto slots = plane.slots;
    // The clock now stands 11 hours after the start, past the end the plane would have had without
    // being sent.
    world.Advance(korv::Duration::Hours(10));
    world.Settle();
    EXPECT_EQ(plane.slots, slots);
    EXPECT_FALSE(plane.HasUnreceivedReward());
    // The next plane may come 5 hours after the sending (already passed), not before.
    EXPECT_TRUE(plane.CanStart());
    // The difference is negative and turns the clock back from hour 11 to hour 5. The plane was
    // sent at hour 1, so the next may start at hour 6 and is still refused.
    world.profile->AdvanceTime(FeatureWorld::kStart + korv::Duration::Hours(5) - world.profile->time());
    EXPECT_FALSE(plane.CanStart());
    EXPECT_EQ(world.StartPlane(), "Can`t start new plane, while prev is not over");
    EXPECT_EQ(world.StartPlane(-1), "");
    EXPECT_EQ(world.Owned(world.hourglass), 0);
    EXPECT_EQ(plane.slots, slots) << "a later plane flies with the slots prepared when the last ended";
}

TEST(Plane, AnExpiredPlanesRewardsWaitAndAddUpUntilCollected) {
    PlaneWorld world;
    world.Fly({1});
    world.LetExpire();
    Plane& plane = world.plane();
    ASSERT_TRUE(plane.HasUnreceivedReward());
    // Expiry sets the same flag as sending does, so the flag alone does not tell whether the
    // rewards were paid out.
    EXPECT_TRUE(plane.planeSended);
    EXPECT_EQ(plane.unreceivedRewards->size(), 1u);

    // The next plane expires with two completed slots before the first rewards were collected.
    world.Advance(korv::Duration::Hours(5));
    // The first plane ended at hour 10 and its timeout at hour 15; the clock is at hour 16.
    world.Fly({0, 2});
    world.LetExpire();
    // The first plane's one completed slot gives 10 Money, the second plane's two give 10 Money
    // and the prize. The rewards are appended in that order, and equal ones are not merged.
    const std::vector<ItemStack> expected = {ItemStack::Money(10), ItemStack::Money(10), ItemStack::Item(world.prize.get(), 1)};
    ASSERT_EQ(plane.unreceivedRewards->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE((*plane.unreceivedRewards)[i].EqualWithAmount(expected[i])) << i;

    const std::int32_t money = world.inventory().money();
    Plane::CollectReward collect;
    world.Answer(collect);
    EXPECT_EQ(world.inventory().money(), money + 20);
    EXPECT_EQ(world.Owned(world.prize), 1);
    EXPECT_FALSE(plane.HasUnreceivedReward());
    // Collecting with nothing waiting pays nothing and does not fail, so a repeated request is
    // harmless.
    world.Answer(collect);
    EXPECT_EQ(world.inventory().money(), money + 20);
}

TEST(Plane, SendingAPlaneKeepsAnEarlierPlanesUncollectedRewards) {
    PlaneWorld world;
    world.Fly({0});
    world.LetExpire();
    Plane& plane = world.plane();
    ASSERT_EQ(plane.unreceivedRewards->size(), 1u) << "plane A's slot 0";

    // Plane B is sent before A's rewards were collected: it pays its own slot and leaves A's.
    world.Advance(korv::Duration::Hours(5));
    world.Fly({1});
    // Taken after Fly, so that the coins paid for B's deliveries are not counted as its reward.
    const std::int32_t money = world.inventory().money();
    ASSERT_EQ(world.Send(), "");
    EXPECT_EQ(world.inventory().money(), money + 10) << "B's first slot";
    ASSERT_TRUE(plane.HasUnreceivedReward());
    ASSERT_EQ(plane.unreceivedRewards->size(), 1u);
    EXPECT_TRUE((*plane.unreceivedRewards)[0].EqualWithAmount(ItemStack::Money(10)));

    Plane::CollectReward collect;
    world.Answer(collect);
    // The 20 are B's 10 from the sending and A's 10 from this collection.
    EXPECT_EQ(world.inventory().money(), money + 20);
    EXPECT_FALSE(plane.HasUnreceivedReward());
}

TEST(Plane, PlaneItemsAreOfferedInTurnAndTheCountersStartAgainOnceEqual) {
    PlaneWorld world;
    Plane& plane = world.plane();
    // The plane item the first slot offers, and the counters after each preparation.
    struct Step {
        std::shared_ptr<configs::ItemData> offered;
        std::int32_t bolt, gear;
        std::int32_t entries;
    };
    // The first round offers the bolt and leaves 1 and 0, with an entry for each item. Offering
    // the gear makes both 1, and equal counters are cleared, hence 0 entries. The third round then
    // repeats the first.
    const Step steps[] = {{world.bolt, 1, 0, 2}, {world.gear, 0, 0, 0}, {world.bolt, 1, 0, 2}};
    for (const Step& step : steps) {
        configs::testing::InRequest(3, [&] { plane.GenerateSlots(); });
        ASSERT_EQ(plane.slotRewards->size(), 3u);
        ASSERT_EQ((*plane.slotRewards)[0].size(), 1u);
        EXPECT_TRUE((*plane.slotRewards)[1].empty());
        const ItemStack offered = (*plane.slotRewards)[0].back();
        EXPECT_EQ(offered.ItemId(), step.offered->itemId);
        EXPECT_EQ(plane.rewardEntry.Count(), step.entries);
        EXPECT_EQ(plane.rewardEntry.GetOrDefault(world.bolt), step.bolt);
        EXPECT_EQ(plane.rewardEntry.GetOrDefault(world.gear), step.gear);
        EXPECT_EQ(plane.slots->size(), 3u);
    }
    // An entry for an item that is no longer a plane item is dropped.
    world.config->planeItems = {world.gear};
    // The last round left the bolt with a counter of 1, so there is an entry to drop.
    configs::testing::InRequest(3, [&] { plane.GenerateSlots(); });
    EXPECT_FALSE(plane.rewardEntry.ContainsKey(world.bolt));
}

TEST(Plane, TheStoredStateIsThePlaneInItsOwnFieldOrder) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    PlaneWorld world;
    ASSERT_EQ(world.StartPlane(), "");
    world.Prepare();
    // One completed slot is needed so that the expiry below leaves a reward to store.
    world.FillSlot(0);
    world.Advance(korv::Duration::Hours(11));
    world.Settle();
    Plane& plane = world.plane();
    // Gives the counters a value that can be recognised after reading back.
    plane.rewardEntry.Set(world.bolt, 2);
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(plane);
    const std::vector<StoredElement> expected = {
        {"endTime", BSON_TYPE_INT32},          {"slots", BSON_TYPE_ARRAY},        {"slotRewards", BSON_TYPE_ARRAY},
        {"required", BSON_TYPE_ARRAY},         {"unreceivedRewards", BSON_TYPE_ARRAY}, {"rewardEntry", BSON_TYPE_DOCUMENT},
        {"planeSended", BSON_TYPE_BOOL},
    };
    const StoredDocument stored(bytes);
    // Both the order and the stored types are compared, so moving a field or changing its type
    // fails here.
    EXPECT_EQ(stored.Elements(), expected);
    EXPECT_EQ(stored.Elements({"slots", "0"}).front().name, "requiredItems");
    Plane read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.endTime, plane.endTime);
    EXPECT_TRUE(read.planeSended);
    EXPECT_EQ(read.rewardEntry.GetOrDefault(world.bolt), 2);
    ASSERT_TRUE(read.unreceivedRewards);
    EXPECT_EQ(read.unreceivedRewards->size(), 1u);
}

}  // namespace
}  // namespace tamrows::modules::testing
