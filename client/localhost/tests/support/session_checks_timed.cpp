// The scripted session's end state: the timed home features, the ads and the order board.
#include "client/localhost/tests/support/session_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/home/orderboard.h"
#include "shared/modules/home/plane.h"
#include "shared/modules/home/research_station.h"
#include "shared/modules/home/trader.h"

namespace tamrows::client::localhost_testing {

void CheckTimedHomeFeatures(const korv::ProfileData& stored, const StepBlocks& blocks) {
    // The timed home features and the ads: the trader left after its only reachable reward slot was
    // paid (one order cancelled, one filled: 10 money), the plane was sent (a paint bought for 4 cash,
    // delivered for 35 money and 12 experience, 20 money for the slot), the research collected
    // (10 money for a gear), the chest ad shown twice (its daily cap; 5 money each, the second
    // skipped with the starting skip ticket) and the wheel once (its first reward: the second
    // weighs nothing until the first was given, so every player's first spin pays the same).
    const auto trader = korv::Serialization::Deserialize<modules::Trader>(*stored["Trader"]);
    EXPECT_EQ(std::pair(trader.filled, trader.cancelled), std::pair(1, 1));
    // Ten positions: the regular reward at the first, the special gift (a keepsake) at the tenth,
    // which the cancellation put out of reach (10 > 10 - 1 orders left), so the trader left.
    std::map<std::int32_t, std::vector<korv::ItemId>> slots;
    if (trader.rewards) {
        for (const auto& reward : *trader.rewards) {
            if (!reward) continue;
            for (const configs::ItemStack& stack : reward->rewards) slots[reward->slot].push_back(stack.ItemId());
        }
    }
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots.contains(1));
    EXPECT_EQ(slots[10], std::vector<korv::ItemId>{static_cast<korv::ItemId>(4150)}) << "the special gift";
    const auto plane = korv::Serialization::Deserialize<modules::Plane>(*stored["Plane"]);
    EXPECT_TRUE(plane.planeSended);
    EXPECT_EQ(plane.slots ? plane.slots->size() : 0u, 3u) << "the plane's three cargo slots";
    EXPECT_EQ(plane.slotRewards ? plane.slotRewards->size() : 0u, 3u);
    EXPECT_FALSE(plane.HasUnreceivedReward());
    const auto research = korv::Serialization::Deserialize<modules::ResearchStation>(*stored["ResearchStation"]);
    EXPECT_TRUE(research.endTime.IsNull());
    EXPECT_EQ(research.item.ItemId(), static_cast<korv::ItemId>(4103));
    const auto ads = korv::Serialization::Deserialize<modules::Advertisement>(*stored["Advertisement"]);
    const auto chestAds = ads.GetProgress(*configs::GameData::Get<configs::AdvertisementData>(static_cast<korv::ItemId>(20484)));
    ASSERT_NE(chestAds, nullptr);
    EXPECT_EQ(chestAds->showCount, 2);
    EXPECT_EQ(InventoryOfBlock(blocks.back()).at("items").at("00001007"), 2) << "gears";

    // The order board: filled at the login, grown to the level-3 size by the level ups, and the
    // order thrown away replaced by one that waits out the cooldown.
    modules::Orderboard board;
    korv::Serialization::Deserialize(*stored["Orderboard"], board);
    ASSERT_EQ(board.Slots().size(), 4u);
    EXPECT_EQ(board.totalOrders, 7);
    ASSERT_TRUE(board.Slots()[2]);
    EXPECT_FALSE(board.Slots()[2]->cooldown.IsNull());
}

}  // namespace tamrows::client::localhost_testing
