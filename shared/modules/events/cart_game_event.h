#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

class CartGameEventData;

// One order of a wagon: the items it may ask for (for the first wagon also the amount asked) and
// what delivering it pays.
class CartOrder {
public:
    std::vector<ItemStack> possibleItems;
    std::vector<ItemStack> rewards;

    BOOST_DESCRIBE_CLASS(CartOrder, (), (possibleItems, rewards), (), ())
};

// The player's wagon (the cart event's event-level storage): one required stack per order of the
// current wagon (amount 0 once delivered), whether its send timer runs, the end of the current
// timer and whether an order was ever delivered.
class CartProgress : public GameEventStorage {
public:
    std::vector<ItemStack> requiredItems;
    bool isStarted = false;
    korv::Timestamp time;
    bool firstOrderCompleted = false;

    // Generates the next wagon once the current timer has passed: a started wagon (its send timer
    // ran out) waits orderTimeoutDuration more, then one stack per order whose candidates hold an
    // item available at the player's level, drawn on the request generator; "OrderWagonGenerate".
    // Nothing while the timer runs, nor for a wagon never started unless it is the first one.
    void Update(const CartGameEventData& data, bool firstWagon);
    // Every required stack is delivered.
    bool AllDelivered() const;

    BOOST_DESCRIBE_CLASS(CartProgress, (GameEventStorage), (requiredItems, isStarted, time, firstOrderCompleted), (), ())
};

// A game event of an order wagon: the player fills the wagon's orders one by one (each paid on
// delivery), starts its send timer and sends it (a bonus when every order was delivered); the
// wagon then pauses before the next one. While it runs, clearing obstacles yields an event item.
// Read-only after loading; its rules run inside the GameEvents module's requests.
class CartGameEventData : public GameEventData, public IGameEventEventListener<SceneClearEvent>, public ISpeedupable {
public:
    // How many of an item a later wagon's order asks for.
    class Amount {
    public:
        IntRange amountRange;
        // Factors by player level.
        std::vector<Dependency<float>> multiplier;

        BOOST_DESCRIBE_CLASS(Amount, (), (amountRange, multiplier), (), ())
    };

    // The actions of the event's Interact request.
    static constexpr std::string_view Start = "Start";
    static constexpr std::string_view CompleteOrder = "Order";
    static constexpr std::string_view LaunchCart = "Launch";
    static constexpr std::string_view SpeedUp = "SpeedUp";

    // How long the player has to fill and send a started wagon.
    korv::Duration orderSendDuration = korv::Duration::Hours(5);
    // The pause before the next orders once a wagon was sent or timed out.
    korv::Duration orderTimeoutDuration = korv::Duration::Hours(5);
    std::vector<CartOrder> firstOrders;
    std::vector<CartOrder> orders;
    // By item difficulty.
    std::vector<Dependency<Amount>> requiredItemsAmount;
    // Paid for a wagon sent with every order delivered.
    std::vector<ItemStack> bonusRewards;
    // The event item clearing obstacles yields; none: nothing.
    std::shared_ptr<ItemData> obstacleClearReward;
    // Energy of cleared obstacles per event item.
    std::int32_t energyPerItem = 10;

    // The base start, then the first wagon as the event's storage.
    void DoStart(GameEventProgress& progress) const override;
    // The next wagon when its time has come (the storage made when missing).
    void UpdateEvent(GameEventProgress& progress) const override;
    // "Order" delivers the stack in `x` (an ItemStack; NullReferenceException without one),
    // "Start" starts the send timer, "Launch" sends the wagon, "SpeedUp" pays off the pause; any
    // other action does nothing.
    void Interact(GameEventProgress& progress, const struct Interact& request) const override;
    // A cleared obstacle yields energyCost / energyPerItem event items, rounded at random.
    void CheckEvent(GameEventProgress& progress, const SceneClearEvent& data, bool& changed) const override;
    using GameEventData::CheckEvent;
    // The rewards of the first later order whose candidates hold the stack's item; empty for none.
    const std::vector<ItemStack>& GetReward(const ItemStack& item) const;

    // One speed-up item pays off the pause.
    std::int32_t fixedSpeedupCost() const override { return 1; }
    std::optional<std::string> sourceType() const override { return GameEventData::sourceType(); }
    std::int32_t sourceId() const override { return GameEventData::sourceId(); }
    std::int32_t sourceExtra() const override { return GameEventData::sourceExtra(); }

    BOOST_DESCRIBE_CLASS(CartGameEventData, (GameEventData),
                         (orderSendDuration, orderTimeoutDuration, firstOrders, orders, requiredItemsAmount, bonusRewards,
                          obstacleClearReward, energyPerItem),
                         (), ())
};

}  // namespace tamrows::configs

// The wagon is stored field by field in the record's event-level slot.
template <>
struct korv::SerializationTraits<tamrows::configs::CartProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<tamrows::configs::CartGameEventData::Amount>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CartGameEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CartGameEventData::Amount)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CartOrder)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::configs::CartProgress)
