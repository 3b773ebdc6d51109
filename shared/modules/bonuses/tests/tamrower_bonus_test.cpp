#include "shared/modules/bonuses/tamrower_bonus.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/bonuses/tests/support/loyalty_world.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::ItemStack;
using configs::TamrowerBonusData;
using korv::Duration;
using testing::LoyaltyWorld;
using testing::MakeItem;

constexpr korv::Timestamp kNow = LoyaltyWorld::kMonday;

// 10 points per started dollar; two steps of 10 and 20 points (1 and 2 money); a daily gift of 3
// money; chapter 0 gives 4 money, chapter 1 nothing; one compensation row (payments of 1 to 100
// earn 5 points).
class TamrowerBonusTest : public ::testing::Test {
protected:
    TamrowerBonusTest() {
        data = MakeItem<TamrowerBonusData>(0x950, "tamrower");
        data->pointsPerDollar = 10;
        data->steps = {{10, {ItemStack::Money(1)}}, {20, {ItemStack::Money(2)}}};
        data->giftDuration = Duration::Days(1);
        data->giftRewards = {ItemStack::Money(3)};
        data->mapChapterRewards = {{{ItemStack::Money(4)}}, {}};
        data->paymentCompensation = {{{1, 100}, 5}};
        world.Begin({data}, kNow);
    }
    TamrowerBonus& module() { return world.Module<TamrowerBonus>(); }

    template <class TRequest>
    std::vector<ItemStack> Collect() {
        TRequest request;
        return Collect(request);
    }
    template <class TRequest>
    std::vector<ItemStack> Collect(TRequest& request) {
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    std::vector<ItemStack> Step(std::int32_t step) {
        TamrowerBonus::CollectTamrowerBonus request;
        request.step = step;
        return Collect(request);
    }
    std::vector<ItemStack> Chapter(std::int32_t chapter) {
        TamrowerBonus::CollectChapterGift request;
        request.chapter = chapter;
        return Collect(request);
    }

    LoyaltyWorld world;
    std::shared_ptr<TamrowerBonusData> data;
};

// Every started dollar of a payment earns pointsPerDollar, awarded through the inventory.
TEST_F(TamrowerBonusTest, APaymentEarnsThePointsOfEveryStartedDollar) {
    struct Case {
        std::int32_t cents;
        std::int32_t points;
    };
    for (const Case c : {Case{1, 10}, Case{100, 10}, Case{101, 20}}) {
        module().points = 0;
        world.Dispatch(configs::PaymentEvent{nullptr, {}, c.cents});
        EXPECT_EQ(module().points, c.points) << c.cents;
        EXPECT_EQ(world.TakeLines("source_type: TamrowerBonusPayment").size(), 1u) << "awarded through the inventory";
    }
    const configs::ITamrowerFacts* facts = configs::ITamrowerFacts::Current();
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->points(), 20);
}

// TamrowerPoints stacks count, add to and take from the module's points; a spend beyond them
// fails with the inventory's shortage error and leaves them.
TEST_F(TamrowerBonusTest, PointsStacksCountAwardAndSpendThePoints) {
    const TransactionInfo transaction(&TransactionSource::TamrowerBonusPayment);
    configs::testing::InRequest(7, [&] { transaction.Award(ItemStack::TamrowerPoints(25)); });
    EXPECT_EQ(module().points, 25);
    EXPECT_EQ(world.inventory().Count(ItemStack::TamrowerPoints(1)), 25);
    const std::vector<std::string> awarded = world.TakeLines("item_type: TamrowerPoints");
    ASSERT_EQ(awarded.size(), 1u);
    EXPECT_NE(awarded[0].find("amount_after: 25"), std::string::npos) << awarded[0];
    configs::testing::InRequest(7, [&] { transaction.Spend(ItemStack::TamrowerPoints(5)); });
    EXPECT_EQ(module().points, 20);
    EXPECT_THROW(configs::testing::InRequest(7, [&] { transaction.Spend(ItemStack::TamrowerPoints(21)); }), NotEnoughResourcesException);
    EXPECT_EQ(module().points, 20);
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { configs::testing::InRequest(7, [&] { transaction.Spend(ItemStack::TamrowerPoints(21)); }); }),
              "Not enough TamrowerPoints need " + ItemStack::TamrowerPoints(21).ToString() + " amount 20");
}

// A step pays once, only once the points reach it; indexes outside the steps do not exist.
TEST_F(TamrowerBonusTest, AStepPaysOnceWhenReached) {
    module().points = 10;
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Step(1); }), "Step is not reached");
    EXPECT_EQ(Step(0), std::vector<ItemStack>{ItemStack::Money(1)});
    EXPECT_TRUE(module().collectedRewards[0]);
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Step(0); }), "Reward from step - 0 already collected");
    module().points = 30;
    EXPECT_EQ(Step(1), std::vector<ItemStack>{ItemStack::Money(2)});
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Step(1); }), "Reward from step - 1 already collected");
    for (const std::int32_t outside : {2, -1}) EXPECT_EQ(LoyaltyWorld::Refusal([&] { Step(outside); }), "Step is not exist") << outside;
    std::int32_t nearest = 0;
    configs::testing::InRequest(7, [&] { EXPECT_FALSE(data->CanCollectRewards(nearest)); });
}

// The periodic gift is there at once, then again exactly giftDuration after the last one.
TEST_F(TamrowerBonusTest, TheGiftComesBackAfterItsDuration) {
    EXPECT_EQ(Collect<TamrowerBonus::CollectTamrowerGift>(), std::vector<ItemStack>{ItemStack::Money(3)});
    EXPECT_EQ(module().lastGiftCollected, kNow);
    world.profile->AdvanceTime(Duration::Days(1) - Duration::Seconds(1));
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Collect<TamrowerBonus::CollectTamrowerGift>(); }), "Cannot collect tamrower gift now");
    world.profile->AdvanceTime(Duration::Seconds(1));
    EXPECT_EQ(Collect<TamrowerBonus::CollectTamrowerGift>(), std::vector<ItemStack>{ItemStack::Money(3)});
}

// A chapter gift pays once; a chapter without rewards (or outside the list) can be asked again
// and again without effect. A profile made before chapter gifts existed has no chapter bits: they
// are made at the first gift.
TEST_F(TamrowerBonusTest, ChapterGiftsPayOnceAndEmptyChaptersNever) {
    module().chapterCollectedRewards = nullptr;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Chapter(1).empty());
        EXPECT_TRUE(Chapter(7).empty());
    }
    EXPECT_FALSE(module().chapterCollectedRewards) << "no bit was set";
    EXPECT_EQ(Chapter(0), std::vector<ItemStack>{ItemStack::Money(4)});
    ASSERT_TRUE(module().chapterCollectedRewards);
    EXPECT_TRUE((*module().chapterCollectedRewards)[0]);
    EXPECT_FALSE((*module().chapterCollectedRewards)[1]);
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Chapter(0); }), "Gift for chapter 0 already collected");
}

// The compensation is marked received also when it gives nothing, and is given once.
TEST_F(TamrowerBonusTest, ACompensationWithNothingToGiveIsStillReceived) {
    EXPECT_TRUE(Collect<TamrowerBonus::CollectCompensation>().empty());
    EXPECT_TRUE(module().compemsationReceived);
    EXPECT_EQ(module().points, 0);
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Collect<TamrowerBonus::CollectCompensation>(); }), "Compensation already received");
}

// A new profile on the server gets one chapter bit per configured chapter; the stored module
// lists its fields in declared order.
TEST_F(TamrowerBonusTest, ServerCreationAndTheStoredFields) {
    module().chapterCollectedRewards = nullptr;
    configs::testing::InRequest(7, [&] { module().ServerCreate(); });
    ASSERT_TRUE(module().chapterCollectedRewards);
    EXPECT_EQ(module().chapterCollectedRewards->GetBackingData().size(), 1u);
    EXPECT_EQ(module().collectedRewards.GetBackingData().size(), 1u) << "one bit per step from the start";
    // The serializer leaves out members at their defaults: every one is set here.
    module().points = 5;
    module().collectedRewards.Set(1, true);
    module().chapterCollectedRewards->Set(0, true);
    module().lastGiftCollected = kNow;
    module().compemsationReceived = true;
    const ::tamrows::testing::StoredDocument stored(korv::Serialization::Serialize(module()));
    using Element = ::tamrows::testing::StoredElement;
    EXPECT_EQ(stored.Elements(), (std::vector<Element>{{"points", BSON_TYPE_INT32},
                                                        {"collectedRewards", BSON_TYPE_BINARY},
                                                        {"chapterCollectedRewards", BSON_TYPE_BINARY},
                                                        {"lastGiftCollected", BSON_TYPE_INT32},
                                                        {"compemsationReceived", BSON_TYPE_BOOL}}));
}

}  // namespace
}  // namespace tamrows::modules
