/*
 * Checks the weighted choice among exchange collections, the test for whether a collection can be
 * collected, its reward, and the drop table built on the same collections. The tests get their
 * data from the fixture, which builds collections with given weights and loads them before handing
 * them out. Cost in random draws is part of what is checked: a test stores the profile generator's
 * state, runs the call and then counts how far the generator moved. The state must be stored after
 * loading and right before the call, or other draws would be counted too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/configs/catalog/world/exchange_drop_table.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {
namespace {

constexpr korv::Timestamp kNow{50'000'000};

class ExchangeCollectionsTest : public ::testing::Test {
protected:
    // Collections with these weights, each requiring two items of its own (ids 100 + 2i and
    // 101 + 2i), loaded as the exchange collections.
    std::shared_ptr<ExchangeCollectionData> Collections(const std::vector<std::int32_t>& weights) {
        // The holder and the required items go into the loaded list, while the collections
        // themselves are reached through the holder's elements. Weights {3, 1} give collection 1
        // with items 100 and 101, and collection 2 with items 102 and 103.
        auto data = testing::MakeItem<ExchangeCollectionData>(90, "exchange");
        std::vector<std::shared_ptr<korv::GameItemBase>> loaded{data};
        for (std::size_t i = 0; i < weights.size(); ++i) {
            auto collection = testing::MakeComponent<ExchangeData>(static_cast<std::int32_t>(i) + 1, "collection");
            collection->weight = weights[i];
            for (std::int32_t k = 0; k < 2; ++k) {
                auto item = testing::MakeItem<ItemData>(100 + static_cast<std::int32_t>(2 * i) + k, "item");
                collection->requiredItems.push_back(item);
                loaded.push_back(item);
            }
            data->elements.push_back(collection);
        }
        configs.Reload(loaded);
        return data;
    }
    // The profile generator's stored state, to count its draws.
    static std::vector<std::uint8_t> Snapshot() { return korv::Serialization::Serialize(RNG::Instance()); }
    // How many draws the profile generator made since the state `before` (up to 16).
    static std::int32_t DrawsSince(const std::vector<std::uint8_t>& before) {
        // Steps a copy of the old state until it yields the value the current state would yield
        // next. After two draws the third value of the old state matches, so the loop returns 2;
        // with no draw the first value matches and it returns 0. Both generators are restored
        // copies, so counting does not move the profile's own generator. Without a match the
        // result is -1, which no expected count equals.
        const std::uint32_t next = Restore(Snapshot())->Next();
        const auto earlier = Restore(before);
        for (std::int32_t draws = 0; draws <= 16; ++draws) {
            if (earlier->Next() == next) return draws;
        }
        return -1;
    }
    static std::unique_ptr<RNG> Restore(const std::vector<std::uint8_t>& state) {
        auto rng = std::make_unique<RNG>();
        korv::Serialization::Deserialize(state, *rng);
        return rng;
    }

    // Members are initialized in the order they are declared, so the registration runs before the
    // configs and the player are built. It has to stay the first of the three.
    bool registered = (testing::RegisterSharedLogicOnce(), true);
    testing::LoadedConfigs configs{{}};
    testing::ABTestProfile player{kNow};
};

TEST_F(ExchangeCollectionsTest, EachCollectionTakesItsWeightInValuesOfTheDraw) {
    struct Case {
        std::vector<std::int32_t> weights;
        std::int32_t r;
        std::size_t chosen;
    };
    // The expected indexes fit a walk from the last element that subtracts each weight from r and
    // stops at zero or below. With {3, 1}, r 1 leaves 0 after the last element, which is index 1,
    // while r 2 leaves 1 there and goes on to index 0.
    const Case cases[] = {
        // With equal weights the first element is never chosen.
        {{1, 1, 1}, 0, 2}, {{1, 1, 1}, 1, 2}, {{1, 1, 1}, 2, 1},
        {{3, 1}, 0, 1},    {{3, 1}, 1, 1},    {{3, 1}, 2, 0},    {{3, 1}, 3, 0},
        {{5}, 0, 0},       {{5}, 4, 0},
    };
    for (const Case& c : cases) {
        const auto data = Collections(c.weights);
        EXPECT_EQ(data->CollectionAt(c.r), data->elements[c.chosen]) << c.weights.size() << " collections, r " << c.r;
    }
    EXPECT_EQ(Collections({3, 1})->totalWeight(), 4);
    // An instance without elements has nothing to return, so the choice throws instead of
    // answering null.
    ExchangeCollectionData empty;
    EXPECT_THROW(empty.GetRandomCollection(), korv::InvalidOperationException);
}

TEST_F(ExchangeCollectionsTest, TheChoiceDrawsOnceAndNotForATotalBelowTwo) {
    // The totals here are 3, 4, 1, 1 and 0. The last three leave no range to draw from, yet a
    // collection must still come back, even when both weights are 0.
    const struct {
        std::vector<std::int32_t> weights;
        std::int32_t draws;
    } cases[] = {{{1, 1, 1}, 1}, {{3, 1}, 1}, {{1}, 0}, {{1, 0}, 0}, {{0, 0}, 0}};
    for (const auto& c : cases) {
        const auto data = Collections(c.weights);
        const auto before = Snapshot();
        EXPECT_NE(data->GetRandomCollection(), nullptr);
        EXPECT_EQ(DrawsSince(before), c.draws) << c.weights.size() << " collections";
    }
}

TEST_F(ExchangeCollectionsTest, CollectingNeedsOneOfEveryRequiredItem) {
    const auto data = Collections({1, 1});
    const auto& first = *data->elements[0];
    EXPECT_FALSE(first.CanCollect());
    EXPECT_FALSE(data->CanCollectAnyCollection());
    player.inventory.RawAdd(first.requiredItems[0], 1);
    EXPECT_FALSE(first.CanCollect()) << "the second item's count is 0";
    player.inventory.RawAdd(first.requiredItems[1], 3);
    EXPECT_TRUE(first.CanCollect());
    EXPECT_TRUE(data->CanCollectAnyCollection());
    // Its items, 102 and 103, belong to no other collection, so what was added for the first one
    // does not help it.
    EXPECT_FALSE(data->elements[1]->CanCollect());
    EXPECT_TRUE(ExchangeData().CanCollect()) << "nothing required";
    // The inventory's exchange request reads the collection through its interface.
    EXPECT_NE(dynamic_cast<const IExchangeData*>(data->elements[0].get()), nullptr);
}

TEST_F(ExchangeCollectionsTest, RewardIsTheRewardItemInAWeightedAmount) {
    const auto data = Collections({1});
    auto& collection = *data->elements[0];
    collection.rewardItem = collection.requiredItems[0];
    // With a single entry the amount must be 7, but picking it still costs one draw. That differs
    // from the choice of a collection, where a total weight of 1 draws nothing.
    collection.rewardsCount = {{1.0f, 7}};
    const auto before = Snapshot();
    EXPECT_EQ(collection.GetReward(), ItemStack::Item(collection.rewardItem.get(), 7));
    EXPECT_EQ(DrawsSince(before), 1);
}

TEST_F(ExchangeCollectionsTest, DropTableRedrawsItsStepCountAndTakesOneRequiredItemPerStep) {
    const auto data = Collections({1, 1});
    ExchangeDropTable table;
    // One possible value keeps the drop at 3 steps however often the count is drawn again, so the
    // repeated draws show up in the generator's state alone.
    table.iterationsWeighted = {{1.0f, 3}};
    // The table is not handed the collections; it finds the loaded ones. A failing ASSERT inside
    // the lambda leaves just the lambda, so the checks below it still run.
    testing::InRequest(5, [&] {
        const auto before = Snapshot();
        const auto drop = table.Drop(1);
        ASSERT_EQ(drop.size(), 3u);
        // Four step counts, and per step a collection and a roll.
        EXPECT_EQ(DrawsSince(before), 4 + 3 * 2);
        for (const ItemStack& stack : drop) {
            EXPECT_EQ(stack.amount, 1);
            EXPECT_TRUE(stack.ItemId() >= static_cast<korv::ItemId>(100) && stack.ItemId() <= static_cast<korv::ItemId>(103))
                << stack.ToString();
        }
    });
    // Lists what could drop without rolling: every required item once with amount 1, in collection
    // order and then item order, so index 0 is item 100 and index 3 is item 103.
    const auto possible = table.GetPossibleDrop();
    ASSERT_EQ(possible.size(), 4u);
    EXPECT_EQ(possible[0], ItemStack::Item(data->elements[0]->requiredItems[0].get(), 1));
    EXPECT_EQ(possible[3], ItemStack::Item(data->elements[1]->requiredItems[1].get(), 1));
}

}  // namespace
}  // namespace tamrows::configs
