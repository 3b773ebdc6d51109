#include "shared/configs/catalog/world/orderboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/rng.h"

namespace tamrows::configs::testing {
namespace {

// A generator that hands out a copy of a fixed order and counts how often it is asked.
class ScriptedGenerator : public OrderboardGenerator {
public:
    std::vector<ItemStack> required;
    mutable std::int32_t asked = 0;

    bool TryGenerateOrder(Orderboard&, std::shared_ptr<Order>& order) const override {
        ++asked;
        order = std::make_shared<Order>();
        order->required = required;
        order->award = {ItemStack::Money(10), ItemStack::Experience(4)};
        order->generator = SharedFromOwner();
        return true;
    }
    BOOST_DESCRIBE_CLASS(ScriptedGenerator, (OrderboardGenerator), (), (), ())
};

std::shared_ptr<ItemData> OrderItem(std::int32_t id, std::int32_t difficulty, std::int32_t money, std::int32_t exp) {
    auto item = LevelItem(id, 1, difficulty);
    item->appearsInOrderboard = true;
    item->orderMoney = money;
    item->orderExp = exp;
    return item;
}

std::shared_ptr<Order> OrderOf(const std::shared_ptr<OrderboardGenerator>& generator, std::vector<ItemStack> required) {
    auto order = std::make_shared<Order>();
    order->generator = generator;
    order->required = std::move(required);
    return order;
}

std::vector<std::uint8_t> RngSnapshot() { return korv::Serialization::Serialize(RNG::Instance()); }

class OrderboardTest : public ::testing::Test {
protected:
    OrderboardTest() {
        a = MakeComponent<ScriptedGenerator>(1, "A");
        b = MakeComponent<ScriptedGenerator>(2, "B");
        c = MakeComponent<ScriptedGenerator>(3, "C");
        item = OrderItem(100, 1, 5, 1);
        a->required = {ItemStack::Item(item.get(), 2)};
        b->required = {ItemStack::Item(item.get(), 7)};
        board = MakeItem<OrderboardData>(50, "board");
        board->elements = {a, b, c};
        OrderPerLevelConfiguration level;
        level.level = 1;
        level.limits = {{a, 1, 3}, {b, 0, 2}};
        board->levelConfiguration = {level};
        world.inventory().level = 3;
        world.Load({board, item});
    }

    WorldRules world;
    std::shared_ptr<ScriptedGenerator> a, b, c;
    std::shared_ptr<ItemData> item;
    std::shared_ptr<OrderboardData> board;
};

TEST_F(OrderboardTest, LimitsAreWalkedFromTheLastAndAGeneratorBelowItsMinimumIsAskedFirst) {
    struct Case {
        const char* name;
        // Orders on the board by generator (null: an empty slot).
        std::vector<std::shared_ptr<OrderboardGenerator>> onBoard;
        std::int32_t askedA, askedB;
        // The first required amount of the result: A's 2 raised by the same-order check or not.
        std::int32_t amount;
    };
    const Case cases[] = {
        // B is only a candidate; A is below its minimum and its order goes through the check.
        {"empty board", {nullptr}, 1, 0, 2},
        // An equal order of C on the board: the check raises A's count.
        {"equal order on the board", {c}, 1, 0, 3},
        // Every generator at its maximum: the first entry is asked and no check runs, although
        // A's order equals those on the board.
        {"all at maximum", {a, a, a, b, b}, 1, 0, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        a->asked = b->asked = 0;
        Orderboard orderboard;
        orderboard.orders.emplace();
        for (const auto& generator : row.onBoard) {
            orderboard.orders->push_back(generator ? OrderOf(generator, a->required) : nullptr);
        }
        const auto before = RngSnapshot();
        const std::shared_ptr<Order> order = board->GenerateOrder(orderboard, nullptr);
        EXPECT_EQ(a->asked, row.askedA);
        EXPECT_EQ(b->asked, row.askedB);
        ASSERT_EQ(order->required.size(), 1u);
        EXPECT_EQ(order->required[0].amount, row.amount);
        EXPECT_EQ(order->generator, a);
        EXPECT_EQ(RngSnapshot(), before) << "one candidate or none: no draw";
    }
}

TEST_F(OrderboardTest, CheckSameOrderRaisesTheFirstItemAndTheAwardsUntilNoneIsEqual) {
    Orderboard orderboard;
    orderboard.orders = std::vector<std::shared_ptr<Order>>{OrderOf(c, {ItemStack::Item(item.get(), 2)}), nullptr,
                                                            OrderOf(c, {ItemStack::Item(item.get(), 3)})};
    struct Case {
        std::vector<ItemStack> required;
        std::int32_t amount, money, exp;
    };
    const Case cases[] = {
        // 2 and 3 are on the board: two steps, each adding orderMoney 5 and orderExp 1.
        {{ItemStack::Item(item.get(), 2)}, 4, 20, 6},
        {{ItemStack::Item(item.get(), 5)}, 5, 10, 4},
        // Longer than the board's orders: never equal.
        {{ItemStack::Item(item.get(), 2), ItemStack::Money(1)}, 2, 10, 4},
        {{}, 0, 10, 4},
    };
    for (const Case& row : cases) {
        auto order = std::make_shared<Order>();
        order->required = row.required;
        order->award = {ItemStack::Money(10), ItemStack::Experience(4)};
        const auto checked = OrderboardData::CheckSameOrder(orderboard, order);
        EXPECT_EQ(checked, order);
        if (!row.required.empty()) {
            EXPECT_EQ(checked->required[0].amount, row.amount);
        }
        EXPECT_EQ(checked->award[0].amount, row.money);
        EXPECT_EQ(checked->award[1].amount, row.exp);
        EXPECT_FALSE(OrderboardData::HasSameOrder(orderboard, *checked));
    }
}

TEST_F(OrderboardTest, NoLevelConfigurationIsASharedLogicError) {
    world.inventory().level = 0;
    Orderboard orderboard;
    EXPECT_THROW(board->GenerateOrder(orderboard, nullptr), korv::AssertionException);
    // A configuration handed in explicitly is used at any level.
    EXPECT_EQ(board->GenerateOrder(orderboard, &board->levelConfiguration[0])->generator, a);
}

// A regular generator owned by a board whose level multiplier is 1.5, over two items of
// difficulty 1 with a count range 1..3.
class RegularOrderTest : public ::testing::Test {
protected:
    RegularOrderTest() {
        generator = MakeComponent<RegularOrderGenerator>(1, "regular");
        generator->totalItemCount = {1, 1};
        generator->slots = {{1, {0, 5}, false, false}};
        generator->itemContPerDifficulty = {{0, 0}, {1, 3}};
        board = MakeItem<OrderboardData>(50, "board");
        board->elements = {generator};
        board->levelItemCountMultiplier = {{1, 1.5f}};
        world.inventory().level = 2;
    }

    void Load(std::vector<std::shared_ptr<korv::GameItemBase>> items) {
        items.push_back(board);
        world.Load(items);
    }

    WorldRules world;
    std::shared_ptr<RegularOrderGenerator> generator;
    std::shared_ptr<OrderboardData> board;
};

TEST_F(RegularOrderTest, TheLevelMultiplierRoundsTheCountRangeHalfToEven) {
    Load({OrderItem(100, 1, 1, 1)});
    std::int32_t lowest = 100;
    std::int32_t highest = 0;
    for (std::int32_t draw = 0; draw < 60; ++draw) {
        Orderboard orderboard;
        std::shared_ptr<Order> order;
        ASSERT_TRUE(generator->TryGenerateOrder(orderboard, order));
        ASSERT_EQ(order->required.size(), 1u);
        lowest = std::min(lowest, order->required[0].amount);
        highest = std::max(highest, order->required[0].amount);
        EXPECT_EQ(order->generator, generator);
    }
    // 1.5 x 1 = 1.5 rounds to 2 and 1.5 x 3 = 4.5 to 4.
    EXPECT_EQ(lowest, 2);
    EXPECT_EQ(highest, 4);
}

TEST_F(RegularOrderTest, TheAwardIsMoneyThenExperienceEvenWhenEitherIsZero) {
    struct Case {
        std::int32_t money, exp;
    };
    for (const Case& row : {Case{0, 3}, Case{4, 0}, Case{0, 0}}) {
        Load({OrderItem(100, 1, row.money, row.exp)});
        Orderboard orderboard;
        std::shared_ptr<Order> order;
        ASSERT_TRUE(generator->TryGenerateOrder(orderboard, order));
        const std::int32_t count = order->required[0].amount;
        ASSERT_EQ(order->award.size(), 2u);
        EXPECT_TRUE(order->award[0].EqualWithAmount(ItemStack::Money(count * row.money))) << row.money;
        EXPECT_TRUE(order->award[1].EqualWithAmount(ItemStack::Experience(count * row.exp))) << row.exp;
    }
}

TEST_F(RegularOrderTest, TooFewCandidatesInTheFirstSlotFallBack) {
    auto fallback = MakeComponent<ScriptedGenerator>(2, "fallback");
    generator->fallback = fallback;
    generator->totalItemCount = {2, 2};
    generator->slots = {{2, {0, 5}, false, false}};
    board->elements = {generator, fallback};
    Load({OrderItem(100, 1, 1, 1)});
    Orderboard orderboard;
    std::shared_ptr<Order> order;
    ASSERT_TRUE(generator->TryGenerateOrder(orderboard, order));
    EXPECT_EQ(fallback->asked, 1);
    EXPECT_EQ(order->generator, generator) << "the fallback's order is the regular generator's";
}

}  // namespace
}  // namespace tamrows::configs::testing
