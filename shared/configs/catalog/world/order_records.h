#pragma once

// The records of the order board and the trader that the order rules fill and read. The order
// board and trader modules own them and complete them with their own fields and requests.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/stat_event.h"

namespace tamrows {

// One order on the board: what it asks for, what it pays, until when it waits, the generator that
// made it and the expedition quest it carries (none for an ordinary order).
class Order {
public:
    std::vector<configs::ItemStack> required;
    std::vector<configs::ItemStack> award;
    // Before this time the order can be neither completed nor thrown away (null: no wait).
    korv::Timestamp cooldown;
    std::shared_ptr<configs::OrderboardGenerator> generator;
    std::shared_ptr<configs::ENodeSpecialOrder> quest;

    // The quest's type for a quest order, else the generator's order type; Normal without either.
    configs::OrderType type() const;
    // What the client shows as the order's pay: `award`, then a single unit of the quest's
    // expedition item when the quest has one.
    std::vector<configs::ItemStack> GetClientAwards() const;
    // Whether the player may throw the order away: never below player level 4; then always for an
    // order without a quest, and for a quest order once the quest node is completed. Reads the
    // current profile.
    bool CanCancel() const;
    // Both required lists have the same length and are equal stack by stack, amounts included.
    bool RequirementsEquals(const Order& other) const;
    // Sends the order-board statistics event `name` over the required stacks, with the generator
    // as item.
    void SendEvent(const std::string& name) const;

    BOOST_DESCRIBE_CLASS(Order, (), (required, award, cooldown, generator, quest), (), ())
};

// The persisted state of the player's order board, in stored order. The "Orderboard" module
// (shared/modules/home/orderboard.h) derives from it; the order rules read and fill it.
class Orderboard {
public:
    // Stored; no rule changes it.
    std::int32_t dailyOrders = 0;
    // Orders generated so far, of every kind.
    std::int32_t totalOrders = 0;
    // Orders still to complete before the next special order.
    std::int32_t specialLeft = 0;
    // The board's slots in board order (an empty slot is null); null until the first filling.
    std::optional<std::vector<std::shared_ptr<Order>>> orders;
    // The first validation after the profile's creation is skipped while this is set.
    bool isFirstUpdate = false;

    // The slots, empty while `orders` is null.
    std::span<const std::shared_ptr<Order>> Slots() const {
        return orders ? std::span<const std::shared_ptr<Order>>(*orders) : std::span<const std::shared_ptr<Order>>();
    }

    // An "Event" statistics event with the action `type` and the fields "items" (the stacks' item
    // ids, in order) and "cnts" (their amounts); callers add fields and send it.
    static StatEvent GenerateOrderboardEvent(const std::string& type, std::span<const configs::ItemStack> stacks);

    BOOST_DESCRIBE_CLASS(Orderboard, (), (dailyOrders, totalOrders, specialLeft, orders, isFirstUpdate), (), ())
};

// One order of the trader: a number of one item.
class TraderOrder {
public:
    std::shared_ptr<configs::ItemData> item;
    std::int32_t count = 0;

    // Sends the order-board statistics event `name` over the order's one stack.
    void SendEvent(const std::string& name) const;

    BOOST_DESCRIBE_CLASS(TraderOrder, (), (item, count), (), ())
};

// The stacks one reward slot of a trader visit pays.
class TraderReward {
public:
    std::int32_t slot = 0;
    std::vector<configs::ItemStack> rewards;

    BOOST_DESCRIBE_CLASS(TraderReward, (), (slot, rewards), (), ())
};

}  // namespace tamrows

KORV_PUBLIC_SET_SERIALIZATION(tamrows::Order)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::Orderboard)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::TraderOrder)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::TraderReward)
