/*
 * Drives the research station's start, finish, validation and stored form through requests
 * answered by a small test world. A start is matched against the station's list, takes the cost
 * and sets the pending result with its end time; a finish, or the next start after that time,
 * hands the result over. The tests share one idea of state: a null end time means that no research
 * is running. Each test builds its own world, so money, items and clock begin from the same
 * values.
 */
#include "shared/modules/home/research_station.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/tests/support/feature_world.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::ItemStack;
using configs::ResearchStationData;
using configs::testing::FailureOf;
using configs::testing::MakeItem;

// A station of two researches: 1 gear for 10 Money and 2 wood in 2 hours, and 3 gears for 30
// Money in 4 hours. The player holds 100 Money, 5 wood, 50 cash and one hourglass.
class ResearchWorld : public FeatureWorld {
public:
    ResearchWorld() {
        // The stacks are built from raw pointers into gear and wood. The members declared below
        // are initialized before this body runs, so the pointers are valid here, and the members
        // keep the items alive as long as the world.
        station->items = {{ItemStack::Item(gear.get(), 1), {ItemStack::Money(10), ItemStack::Item(wood.get(), 2)}, korv::Duration::Hours(2)},
                          {ItemStack::Item(gear.get(), 3), {ItemStack::Money(30)}, korv::Duration::Hours(4)}};
        Start({station, gear, wood});
        inventory().CurrencyOf(configs::CurrencyType::Money).count = 100;
        inventory().CurrencyOf(configs::CurrencyType::Cash).count = 50;
        inventory().RawAdd(wood, 5);
        inventory().RawAdd(hourglass, 1);
    }

    ResearchStation& research() { return Module<ResearchStation>(); }
    // Sends a real start request, so an empty result also means that the research is now running
    // and paid for. Tests use it both to probe failures and to set up a running research.
    std::string StartFailure(const ResearchStationData::ResearchItem& item) {
        ResearchStation::Start start;
        start.item = item;
        return FailureOf([&] { Answer(start); });
    }
    // The sign of cash selects the way to finish: 0 offers nothing, a positive number offers that
    // much cash, and -1 uses the speed-up item.
    Inventory::RewardsResponse Finish(std::int32_t cash) {
        ResearchStation::Finish finish;
        finish.cash = cash;
        return Answer(finish);
    }

    std::shared_ptr<ResearchStationData> station = MakeItem<ResearchStationData>(500, "station");
    std::shared_ptr<configs::ItemData> gear = MakeItem<configs::ItemData>(501, "gear");
    std::shared_ptr<configs::ItemData> wood = MakeItem<configs::ItemData>(502, "wood");
};

TEST(ResearchStation, StartTakesOnlyAListedResearchAndPaysItsCost) {
    ResearchWorld world;
    struct Case {
        const char* name;
        void (*change)(ResearchStationData::ResearchItem&);
    };
    // Each row spoils one field of the first research and leaves the rest as listed, so a
    // comparison that skipped that field would let the row through.
    const Case mismatches[] = {
        {"one cost amount", [](auto& item) { item.cost[1].amount = 1; }},
        {"a cost left out", [](auto& item) { item.cost.pop_back(); }},
        {"the result amount", [](auto& item) { item.item.amount = 2; }},
        {"the duration", [](auto& item) { item.duration = korv::Duration::Hours(1); }},
    };
    for (const Case& row : mismatches) {
        SCOPED_TRACE(row.name);
        // A copy, because changing the station's own entry would change the list that the request
        // is compared with.
        ResearchStationData::ResearchItem item = world.station->items[0];
        row.change(item);
        EXPECT_EQ(world.StartFailure(item), "Research items miss match. Possible cheating");
    }
    // The four refused starts ran in this same world. The balances checked below, 100 - 10 = 90
    // Money and 5 - 2 = 3 wood, therefore also show that none of them took anything.
    EXPECT_TRUE(world.research().endTime.IsNull());

    EXPECT_EQ(world.StartFailure(world.station->items[0]), "");
    EXPECT_EQ(world.inventory().money(), 90);
    EXPECT_EQ(world.Owned(world.wood), 3);
    EXPECT_EQ(world.research().endTime, FeatureWorld::kStart + korv::Duration::Hours(2));
    EXPECT_TRUE(world.research().item.EqualWithAmount(ItemStack::Item(world.gear.get(), 1)));

    // One research at a time, until its end time.
    world.Advance(korv::Duration::Hours(1));
    // One of the two hours is still left. The second research costs 30 and would be affordable, so
    // the refusal comes from the running one, and Money stays at 90 instead of dropping to 60.
    EXPECT_EQ(world.StartFailure(world.station->items[1]), "Can`t start research: prev item in progress");
    EXPECT_EQ(world.inventory().money(), 90);
}

TEST(ResearchStation, StartFailsWithoutTheCostAndSpendsNothing) {
    ResearchWorld world;
    // One less than the 10 Money needed, while the 2 wood are at hand. The cost is all or nothing,
    // so the wood must stay at 5.
    world.inventory().CurrencyOf(configs::CurrencyType::Money).count = 9;
    EXPECT_EQ(world.StartFailure(world.station->items[0]), "Can`t start research: Not enough money");
    EXPECT_EQ(world.Owned(world.wood), 5);
    EXPECT_TRUE(world.research().endTime.IsNull());
}

TEST(ResearchStation, StartingAgainAfterTheEndTimeAwardsTheUncollectedResultFirst) {
    ResearchWorld world;
    ASSERT_EQ(world.StartFailure(world.station->items[0]), "");
    world.Advance(korv::Duration::Hours(3));
    ResearchStation::Start start;
    start.item = world.station->items[1];
    // The answer to this start carries the reward of the previous research, not of the one being
    // started: 1 gear now, with 3 gears pending. Both costs are paid by then, 100 - 10 - 30 = 60.
    const Inventory::RewardsResponse response = world.Answer(start);
    EXPECT_EQ(world.Owned(world.gear), 1);
    ASSERT_EQ(response.rewards.size(), 1u);
    EXPECT_TRUE(response.rewards[0].EqualWithAmount(ItemStack::Item(world.gear.get(), 1)));
    EXPECT_TRUE(world.research().item.EqualWithAmount(ItemStack::Item(world.gear.get(), 3)));
    EXPECT_EQ(world.inventory().money(), 60);
    // The second research's result is collected once, by Finish.
    world.Advance(korv::Duration::Hours(4));
    world.Finish(0);
    // 1 gear from the second start plus 3 from this finish. A first result awarded twice would
    // give 5.
    EXPECT_EQ(world.Owned(world.gear), 4);
}

TEST(ResearchStation, FinishAwardsTheResultOnceAndPaysForTheTimeLeft) {
    struct Case {
        const char* name;
        // Time passed since the start of the two-hour research.
        korv::Duration waited;
        std::int32_t cash;
        // The failure text ("" for success) or an exception kind.
        std::string failure;
        bool notEnough;
        std::int32_t cashLeft, hourglassesLeft;
    };
    // Offered cash is taken even when the research is already done, so 50 - 3 leaves 47. With an
    // hour left, 60 is charged in full, and -1 takes the hourglass and no cash.
    const Case cases[] = {
        {"done, no cash", korv::Duration::Hours(3), 0, "", false, 50, 1},
        {"done, cash still spent", korv::Duration::Hours(3), 3, "", false, 47, 1},
        {"time left, no cash", korv::Duration::Hours(1), 0, "Can`t finish research: item not ready", false, 50, 1},
        {"time left, 1 cash is below the price", korv::Duration::Hours(1), 1, "", true, 50, 1},
        {"time left, the price of the hour left", korv::Duration::Hours(1), 60, "", false, -10, 1},
        {"time left, the speed-up item", korv::Duration::Hours(1), -1, "", false, 50, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ResearchWorld world;
        // A negative cashLeft is a marker, not a balance: the world gets 60 cash instead of 50,
        // and the finish must bring it down to 0.
        if (row.cashLeft < 0) world.inventory().CurrencyOf(configs::CurrencyType::Cash).count = 60;
        ASSERT_EQ(world.StartFailure(world.station->items[0]), "");
        world.Advance(row.waited);
        // Kept from before the finish, since a refused finish must leave the research running with
        // the same end time.
        const korv::Timestamp end = world.research().endTime;
        if (row.notEnough) {
            EXPECT_THROW(world.Finish(row.cash), NotEnoughResourcesException);
        } else {
            EXPECT_EQ(FailureOf([&] { world.Finish(row.cash); }), row.failure);
        }
        EXPECT_EQ(world.inventory().cash(), row.cashLeft < 0 ? 0 : row.cashLeft);
        EXPECT_EQ(world.Owned(world.hourglass), row.hourglassesLeft);
        // The row for too little cash has an empty failure text as well, so the text alone does
        // not tell success.
        const bool finished = row.failure.empty() && !row.notEnough;
        EXPECT_EQ(world.Owned(world.gear), finished ? 1 : 0);
        if (!finished) {
            EXPECT_EQ(world.research().endTime, end);
            continue;
        }
        EXPECT_TRUE(world.research().endTime.IsNull());
        // The end time is null now, which must count as not ready rather than as long past.
        // Offering cash does not help either, and the gear count stays at 1.
        EXPECT_EQ(FailureOf([&] { world.Finish(0); }), "Can`t finish research: item not ready");
        EXPECT_EQ(FailureOf([&] { world.Finish(5); }), "Can`t finish research: item not ready");
        EXPECT_EQ(world.Owned(world.gear), 1);
    }
}

TEST(ResearchStation, AResultWhoseConfigIsGoneIsDroppedWithItsResearch) {
    ResearchWorld world;
    ResearchStation& research = world.research();
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known);
        // The second stack has just a type, an amount and an id that this fixture gives to none of
        // its items. Validate must then reset the result and the end time together; clearing one
        // alone would leave half a research behind.
        research.item = known ? ItemStack::Item(world.gear.get(), 1) : ItemStack(configs::StackType::Item, 1, korv::ItemId{777});
        research.endTime = FeatureWorld::kStart;
        research.Validate();
        EXPECT_EQ(research.endTime.IsNull(), !known);
        EXPECT_EQ(research.item.EqualWithAmount(ItemStack::None), !known);
    }
}

TEST(ResearchStation, TheStoredStateIsTheResultThenTheEndTime) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    ResearchWorld world;
    ResearchStation& research = world.research();
    research.item = ItemStack::Item(world.gear.get(), 3);
    research.endTime = FeatureWorld::kStart;
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(research);
    const StoredDocument stored(bytes);
    // Fatal on a mismatch, because the next lines index both elements. Names and order are part of
    // the stored form, so renaming or swapping the fields fails here.
    ASSERT_EQ(stored.Elements().size(), 2u);
    EXPECT_EQ(stored.Elements()[0].name, "item");
    EXPECT_EQ(stored.Elements()[1].name, "endTime");
    // A separate, empty station, so a field that did not survive the bytes shows up as a
    // difference from the original.
    ResearchStation read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_TRUE(read.item.EqualWithAmount(research.item));
    EXPECT_EQ(read.endTime, research.endTime);
}

}  // namespace
}  // namespace tamrows::modules::testing
