/*
 * Plays a wagon-order event through the module's Interact request and checks what the player pays
 * and receives and how the wagon changes. The fixture starts one event, so each test begins with
 * the first wagon generated and its order open. Act sends a named action (delivery, start, launch
 * or speed-up) with an optional stack, and wagon() reads the resulting state from the event's
 * progress. Obstacle clearing enters by another path, as a dispatched server event instead of a
 * request.
 */
#include "shared/modules/events/cart_game_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/tests/support/game_events_world.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {
namespace {

using configs::CartGameEventData;
using configs::CartProgress;
using configs::ItemStack;
using configs::testing::FailureOf;
using configs::testing::InRequest;
using configs::testing::MakeItem;
using testing::GameEventsWorld;
using testing::MakeEvent;

// A running cart event: the first wagon asks for 10 wood (paying 5 Money), later wagons for a
// drawn 3 times 1.5 wood; a fully loaded wagon pays a bonus of 40 Money; clearing obstacles yields
// tickets at 10 energy each. The player holds 12 wood.
class CartTest : public ::testing::Test {
protected:
    CartTest() {
        wood->difficulty = 2;
        configs::CartOrder first;
        first.possibleItems = {ItemStack::Item(wood.get(), 10)};
        first.rewards = {ItemStack::Money(5)};
        configs::CartOrder later;
        later.possibleItems = {ItemStack::Item(wood.get(), 1)};
        later.rewards = {ItemStack::Money(5)};
        CartGameEventData::Amount amount;
        // A range of 3 to 3 leaves the draw one outcome, so the later wagon's amount can be
        // checked exactly.
        amount.amountRange = {3, 3};
        amount.multiplier = {Dependency<float>(1, 1.5f)};
        cart = MakeEvent<CartGameEventData>(0x700, {startup});
        cart->firstOrders = {first};
        cart->orders = {later};
        cart->requiredItemsAmount = {Dependency<CartGameEventData::Amount>(0, amount)};
        cart->bonusRewards = {ItemStack::Money(40)};
        cart->obstacleClearReward = ticket;
        world.extraItems.insert(world.extraItems.end(), {wood, ticket});
        world.AddEvent(cart);
        world.inventory().RawAdd(wood, 12);
        world.StartEvent(startup);
        // Taken here so that the launch test counts just the wagon its own launch generates.
        world.TakeEvents("OrderWagonGenerate");
    }

    // Looks the state up afresh on each call, so it shows what the last action left. Neither
    // pointer is checked: the event must have been started, as the constructor does.
    CartProgress& wagon() { return *world.events().GetProgress(*cart)->extra.TryGetPtr<CartProgress>(); }
    // Without a stack the request's x stays empty, which a delivery answers with a failure.
    Inventory::RewardsResponse Act(std::string_view action, const ItemStack* stack = nullptr) {
        GameEvents::Interact request;
        request.gameEvent = cart;
        request.action = std::string(action);
        if (stack) request.x.GetOrCreateNew<ItemStack>() = *stack;
        return world.Answer<Inventory::RewardsResponse>(request);
    }
    std::int32_t woodHeld() { return world.inventory().Count(wood->itemId); }

    // Must stay declared before startup, whose initializer calls world.Calendar: members are
    // initialized in the order of their declaration.
    GameEventsWorld world;
    std::shared_ptr<configs::ItemData> wood = MakeItem<configs::ItemData>(0x710, "wood");
    std::shared_ptr<configs::ItemData> ticket = MakeItem<configs::ItemData>(0x711, "ticket");
    std::shared_ptr<configs::CalendarGameEventStartup> startup = world.Calendar(1, 5);
    std::shared_ptr<CartGameEventData> cart;
};

TEST_F(CartTest, AnOrderIsDeliveredOnlyWithTheWholeAmount) {
    ASSERT_EQ(wagon().requiredItems.size(), 1u);
    EXPECT_EQ(wagon().requiredItems[0].amount, 10) << "the first wagon asks the candidate's own amount";
    const std::int32_t money = world.money();

    // 8 is less than the 10 asked for, and a part delivery is not credited: the wood and the open
    // amount both stay as they were.
    const ItemStack eight = ItemStack::Item(wood.get(), 8);
    Act(CartGameEventData::CompleteOrder, &eight);
    EXPECT_EQ(woodHeld(), 12) << "too few: nothing happens";
    EXPECT_EQ(wagon().requiredItems[0].amount, 10);

    // 12 covers the 10 asked for. The 2 extra wood are spent too and the pay is still 5 Money.
    const ItemStack twelve = ItemStack::Item(wood.get(), 12);
    Act(CartGameEventData::CompleteOrder, &twelve);
    EXPECT_EQ(woodHeld(), 0) << "the whole delivered stack is spent";
    EXPECT_EQ(world.money(), money + 5);
    EXPECT_EQ(wagon().requiredItems[0].amount, 0);
    EXPECT_TRUE(wagon().firstOrderCompleted);

    // A delivered order is not paid a second time.
    const ItemStack none = ItemStack::Item(wood.get(), 0);
    // A stack of 0 covers the 0 still required, so comparing amounts alone would not stop a second
    // payment.
    Act(CartGameEventData::CompleteOrder, &none);
    EXPECT_EQ(world.money(), money + 5);

    // A missing stack is a failure, unlike a stack that is too small, which is ignored silently.
    EXPECT_EQ(FailureOf([&] { Act(CartGameEventData::CompleteOrder); }), "The order delivery carries no item stack");
}

TEST_F(CartTest, LaunchingSendsTheWagonAndALaterOneAsksForTheScaledAmount) {
    const std::int32_t money = world.money();
    Act(CartGameEventData::LaunchCart);
    EXPECT_EQ(world.TakeEvents("OrderWagonComplete").size(), 1u);
    EXPECT_EQ(world.money(), money) << "no bonus with an order open";
    EXPECT_EQ(wagon().requiredItems[0].amount, 10) << "an unstarted wagon keeps its orders";

    // The same wagon is now started, loaded in full and launched, which is the path that pays the
    // bonus and brings the next wagon.
    Act(CartGameEventData::Start);
    EXPECT_TRUE(wagon().isStarted);
    EXPECT_EQ(wagon().time, world.now() + korv::Duration::Hours(5));
    EXPECT_EQ(world.TakeEvents("OrderWagonStartTimer").size(), 1u);
    const ItemStack ten = ItemStack::Item(wood.get(), 10);
    Act(CartGameEventData::CompleteOrder, &ten);
    Act(CartGameEventData::LaunchCart);
    EXPECT_EQ(world.money(), money + 5 + 40) << "the order's pay and the bonus";
    EXPECT_FALSE(wagon().isStarted);
    EXPECT_EQ(wagon().time, world.now() + korv::Duration::Hours(5)) << "the pause before the next wagon";
    ASSERT_EQ(wagon().requiredItems.size(), 1u);
    // 3 * 1.5 = 4.5 becomes 5; rounding halves to even would give 4.
    EXPECT_EQ(wagon().requiredItems[0].amount, 5) << "3 times 1.5 rounds away from zero";
    EXPECT_EQ(world.TakeEvents("OrderWagonGenerate").size(), 1u);
}

TEST_F(CartTest, PayingOffThePauseWithoutGlobalConfigsFailsAndChangesNothing) {
    // The launch begins the pause that SpeedUp is asked to pay off. It comes before the snapshots,
    // so its own changes do not count as a difference.
    Act(CartGameEventData::LaunchCart);
    // The configs instance is global to the process; with one loaded the speed-up would have a
    // price and this case would not be reached.
    ASSERT_EQ(configs::GlobalConfigs::Instance(), nullptr);
    const korv::Bytes events = korv::Serialization::Serialize(world.events());
    const korv::Bytes inventory = korv::Serialization::Serialize(world.inventory());
    EXPECT_EQ(FailureOf([&] { Act(CartGameEventData::SpeedUp); }), "No global configs are loaded to price the speed-up");
    EXPECT_EQ(korv::Serialization::Serialize(world.events()), events) << "the pause is not paid off for free";
    EXPECT_EQ(korv::Serialization::Serialize(world.inventory()), inventory);
}

TEST_F(CartTest, ClearedObstaclesYieldTicketsRoundedAtRandom) {
    // 25 energy at 10 per ticket is 2.5 tickets, so a clearing gives 2 or 3 with equal chance.
    auto obstacle = testing::Obstacle(0x720, 25);
    std::int32_t threes = 0;
    constexpr std::int32_t kSeeds = 200;
    for (std::int32_t seed = 1; seed <= kSeeds; ++seed) {
        const std::int32_t before = world.inventory().Count(ticket->itemId);
        InRequest(seed, [&] { korv::ModuleBase::DispatchServerEvent(SceneClearEvent{obstacle.get(), {world.home, 3}, nullptr, false}); });
        const std::int32_t gained = world.inventory().Count(ticket->itemId) - before;
        ASSERT_TRUE(gained == 2 || gained == 3) << "seed " << seed << " gave " << gained;
        threes += gained == 3 ? 1 : 0;
    }
    // The bounds are 70 and 130 of 200 clearings, wide around the expected 100. Always rounding up
    // or always rounding down would fall outside them.
    EXPECT_GT(threes, kSeeds * 35 / 100);
    EXPECT_LT(threes, kSeeds * 65 / 100);
}

}  // namespace
}  // namespace tamrows::modules
