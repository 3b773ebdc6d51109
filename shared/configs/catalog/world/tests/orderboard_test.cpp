#include "shared/configs/catalog/world/orderboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    bool refuse = false;
    mutable std::int32_t asked = 0;

    bool TryGenerateOrder(Orderboard&, std::shared_ptr<Order>& order) const override {
        ++asked;
        if (refuse) {
            order = nullptr;
            return false;
        }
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

// The level group in force (the last whose level the player has reached) builds the base order;
// its special awards follow the base award and the order becomes the special generator's.
TEST_F(OrderboardTest, ASpecialOrderIsItsLevelGroupsOrderWithTheSpecialAwardsAppended) {
    auto special = MakeComponent<SpecialOrderGenerator>(4, "special");
    special->levelGroups = {{2, {a, {ItemStack::Cash(2)}}}, {5, {b, {ItemStack::Cash(7), ItemStack::Money(1)}}}};
    struct Case {
        const char* name;
        std::int32_t level;
        bool sourceRefuses;
        std::shared_ptr<ScriptedGenerator> source;  // null: no order
        std::vector<ItemStack> award;
    };
    const Case cases[] = {
        {"below the first group", 1, false, nullptr, {}},
        {"the first group", 4, false, a, {ItemStack::Money(10), ItemStack::Experience(4), ItemStack::Cash(2)}},
        {"the second group", 5, false, b,
         {ItemStack::Money(10), ItemStack::Experience(4), ItemStack::Cash(7), ItemStack::Money(1)}},
        {"the group's source refuses", 9, true, nullptr, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        world.inventory().level = row.level;
        b->refuse = row.sourceRefuses;
        Orderboard orderboard;
        std::shared_ptr<Order> order;
        EXPECT_EQ(special->TryGenerateOrder(orderboard, order), row.source != nullptr);
        if (!row.source) {
            EXPECT_EQ(order, nullptr);
            continue;
        }
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->generator, special);
        EXPECT_EQ(order->required, row.source->required);
        ASSERT_EQ(order->award.size(), row.award.size());
        for (std::size_t i = 0; i < row.award.size(); ++i) EXPECT_TRUE(order->award[i].EqualWithAmount(row.award[i])) << i;
    }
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

// A slot that prefers inventory items falls back as soon as one candidate is not held, even when
// enough held candidates remain.
TEST_F(RegularOrderTest, PreferringInventoryItemsFallsBackUnlessEveryCandidateIsHeld) {
    auto fallback = MakeComponent<ScriptedGenerator>(2, "fallback");
    generator->fallback = fallback;
    generator->slots = {{1, {0, 5}, false, true}};
    board->elements = {generator, fallback};
    const auto first = OrderItem(100, 1, 1, 1);
    const auto second = OrderItem(101, 1, 1, 1);
    Load({first, second});
    struct Case {
        const char* name;
        std::int32_t holdFirst, holdSecond;
        bool fellBack;
    };
    const Case cases[] = {
        {"neither held", 0, 0, true},
        {"one not held", 3, 0, true},
        {"both held", 3, 1, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        world.inventory().RawAdd(first, row.holdFirst - world.inventory().Count(first->itemId));
        world.inventory().RawAdd(second, row.holdSecond - world.inventory().Count(second->itemId));
        fallback->asked = 0;
        Orderboard orderboard;
        std::shared_ptr<Order> order;
        ASSERT_TRUE(generator->TryGenerateOrder(orderboard, order));
        EXPECT_EQ(fallback->asked, row.fellBack ? 1 : 0);
        if (row.fellBack) {
            EXPECT_TRUE(order->required.empty()) << "the fallback's order";
        } else {
            ASSERT_EQ(order->required.size(), 1u);
            EXPECT_TRUE(order->required[0].ItemId() == first->itemId || order->required[0].ItemId() == second->itemId);
        }
    }
}

// A later slot with too few candidates shortens the order to what the earlier slots chose; it
// does not fall back.
TEST_F(RegularOrderTest, ALaterSlotWithTooFewCandidatesShortensTheOrder) {
    auto fallback = MakeComponent<ScriptedGenerator>(2, "fallback");
    generator->fallback = fallback;
    generator->totalItemCount = {3, 3};
    generator->slots = {{1, {1, 1}, false, false}, {2, {2, 2}, false, false}};
    board->elements = {generator, fallback};
    const auto easy = OrderItem(100, 1, 1, 1);
    Load({easy, OrderItem(101, 2, 1, 1)});
    Orderboard orderboard;
    std::shared_ptr<Order> order;
    ASSERT_TRUE(generator->TryGenerateOrder(orderboard, order));
    EXPECT_EQ(fallback->asked, 0);
    ASSERT_EQ(order->required.size(), 1u) << "the second slot wanted 2 of its single candidate";
    EXPECT_EQ(order->required[0].ItemId(), easy->itemId);
    EXPECT_EQ(order->generator, generator);
}

// With a bonus range the experience takes the first bonus draw and the money the second.
TEST_F(RegularOrderTest, TheExperienceBonusIsDrawnBeforeTheMoneyBonus) {
    generator->rewardBonus = {0.0f, 1.0f};
    generator->itemContPerDifficulty = {{0, 0}, {2, 2}};
    Load({OrderItem(100, 1, 50, 50)});
    for (std::int32_t attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        RNG replay;
        korv::Serialization::Deserialize(RngSnapshot(), replay);
        Orderboard orderboard;
        std::shared_ptr<Order> order;
        ASSERT_TRUE(generator->TryGenerateOrder(orderboard, order));
        // The draws before the bonus: the item count, the pick among one candidate, the stack's
        // count (1.5 x 2 = 3 both ends: no draw).
        replay.Range(generator->totalItemCount);
        replay.To(1);
        replay.Range(3, 4);
        const float first = replay.Range(generator->rewardBonus);
        const float second = replay.Range(generator->rewardBonus);
        ASSERT_NE(first, second);
        ASSERT_EQ(order->required[0].amount, 3);
        const auto award = [](float bonus) { return static_cast<std::int32_t>(std::nearbyint((bonus + 1.0f) * 150.0f)); };
        EXPECT_EQ(order->award[0].amount, award(second)) << "money";
        EXPECT_EQ(order->award[1].amount, award(first)) << "experience";
    }
}

}  // namespace
}  // namespace tamrows::configs::testing
