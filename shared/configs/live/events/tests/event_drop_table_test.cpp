/*
 * Checks how an event drop table turns a requested number into one item stack: the last {from,
 * amount} pair whose first number does not exceed the request decides, so 7 falls under {5, 7} and
 * 12 under {10, 20}.
 */
#include "shared/configs/live/events/event_drop_table.h"

#include <gtest/gtest.h>

#include "shared/configs/live/events/tests/support/event_kind_test.h"

namespace tamrows::configs {
namespace {

class EventDropTableTest : public testing::EventKindTest<GameEventData> {};

TEST_F(EventDropTableTest, TheAmountInForceIsDroppedOnlyWhileTheEventRuns) {
    auto item = testing::MakeItem<ItemData>(0x330, "token");
    auto table = testing::MakeItem<GameEventDropTable>(0x331, "drops");
    Load(testing::MakeItem<GameEventData>(0x332, "event"));
    table->gameEvent = event;
    table->item = item;
    table->amounts = {{1, 3}, {5, 7}, {10, 20}};
    struct Case {
        std::int32_t requested;
        std::int32_t dropped;
    };
    for (const Case c : {Case{7, 7}, Case{0, 0}, Case{1, 3}, Case{12, 20}}) {
        const std::vector<ItemStack> drop = table->Drop(c.requested);
        ASSERT_EQ(drop.size(), 1u) << c.requested;
        EXPECT_EQ(drop[0].amount, c.dropped) << c.requested;
        EXPECT_EQ(drop[0].ItemId(), item->itemId);
    }
    // A finished run yields no stack at all, whereas a request of 0 during the run still yields
    // one stack of amount 0.
    record->state = GameEventProgressState::Completed;
    EXPECT_TRUE(table->Drop(7).empty());
    EXPECT_EQ(table->GetPossibleDrop()[0].amount, 1);
}

}  // namespace
}  // namespace tamrows::configs
