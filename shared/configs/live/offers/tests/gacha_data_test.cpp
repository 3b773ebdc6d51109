#include "shared/configs/live/offers/gacha_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

using testing::MakeComponent;
using testing::MakeItem;
using testing::OfferWorld;

std::vector<WeightedItem<ItemStack>> RewardsOf(std::int32_t money) {
    WeightedItem<ItemStack> reward;
    reward.item = ItemStack::Money(money);
    reward.weight = 1;
    return {reward};
}

// The level-keyed tables give the entry with the largest key not above the payment group, and
// none when every key is above it.
TEST(GachaDataTest, TablesTakeTheEntryOfTheLargestKeyNotAboveTheGroup) {
    GachaData draw;
    draw.rewards = {{1, RewardsOf(10)}, {3, RewardsOf(30)}};
    auto low = std::make_shared<GachaPurchaseData>();
    auto high = std::make_shared<GachaPurchaseData>();
    draw.purchases = {{1, low}, {4, high}};
    struct Case {
        std::int32_t group;
        std::int32_t money;
        const GachaPurchaseData* purchase;
    };
    for (const Case c : {Case{0, 0, nullptr}, Case{1, 10, low.get()}, Case{2, 10, low.get()}, Case{3, 30, low.get()},
                         Case{9, 30, high.get()}}) {
        SCOPED_TRACE(c.group);
        const auto* rewards = draw.GetRewards(c.group);
        if (c.money == 0) {
            EXPECT_EQ(rewards, nullptr);
        } else {
            ASSERT_NE(rewards, nullptr);
            EXPECT_EQ(rewards->front().item.amount, c.money);
        }
        EXPECT_EQ(draw.GetPurchase(c.group).get(), c.purchase);
    }
}

// An extra try is announced only while a draw is open and no try is left, with the open draw as
// its owner and no rewards; buying it adds one try and answers true, but only for the open draw.
TEST(GachaDataTest, AnExtraTryNeedsTheOpenDrawWithoutTries) {
    OfferWorld world;
    auto draw = MakeItem<GachaData>(0x800, "draw");
    auto other = MakeItem<GachaData>(0x801, "other");
    auto purchase = MakeComponent<GachaPurchaseData>(1, "try");
    world.Load({draw, other});
    EXPECT_EQ(purchase->GetCurrencyValue(CurrencyType::Cash), 0.0f);
    struct Case {
        const char* what;
        bool open;
        std::int32_t tries;
        bool announced;
    };
    for (const Case& c : {Case{"no draw", false, 0, false}, Case{"a try left", true, 1, false}, Case{"no try left", true, 0, true}}) {
        SCOPED_TRACE(c.what);
        world.gacha().draw = c.open ? draw : nullptr;
        world.gacha().tries = c.tries;
        PaymentPreProcessInfo info;
        EXPECT_EQ(purchase->CalculatePreProcessInfo(info), c.announced);
        if (c.announced) {
            EXPECT_EQ(info.purchasable, draw);
        }
        EXPECT_TRUE(info.rewards.empty());
    }

    const TransactionInfo transaction(&TransactionSource::RealMoneyPurchase);
    PaymentPreProcessInfo foreign;
    foreign.purchasable = other;
    EXPECT_FALSE(purchase->Purchase(transaction, foreign));
    EXPECT_EQ(world.gacha().tries, 0);
    PaymentPreProcessInfo info;
    info.purchasable = draw;
    world.TakeStats("");
    EXPECT_TRUE(purchase->Purchase(transaction, info));
    EXPECT_EQ(world.gacha().tries, 1);
    EXPECT_EQ(world.TakeStats("se_trw_offer_transaction").size(), 1u) << "the base record";
    world.gacha().draw = nullptr;
    EXPECT_FALSE(purchase->Purchase(transaction, info));
    EXPECT_EQ(world.gacha().tries, 1);
}

}  // namespace
}  // namespace tamrows::configs
