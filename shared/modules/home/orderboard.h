#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/live/expeditions/orderboard_facts.h"
#include "shared/runtime/module.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The player's order board: a level-sized row of orders, each asking for items and paying
// currency, experience or items. A completed or thrown-away order is replaced by a new one (a
// thrown-away slot's order waits out the board's reset cooldown); every `ordersForSpecial`
// completed orders a special order comes, and an advertisement order after each special one. The
// persisted state is the record it derives from (stored in that record's order); the quest-order
// rules read the board through IOrderboardFacts. A profile module: changed only inside its
// requests, its validation and on level-up, on the profile's thread.
class Orderboard : public korv::Module<Orderboard>,
                   public tamrows::Orderboard,
                   public configs::IOrderboardFacts,
                   public korv::IServerEventObserver<Inventory::LevelUpEvent> {
public:
    using ObservedEvents = std::tuple<Inventory::LevelUpEvent>;
    static constexpr std::string_view kModuleName = "Orderboard";

    // Slot `id` of the board; IndexOutOfRangeException for a slot outside the board (or a board
    // never filled).
    std::shared_ptr<Order>& SlotAt(std::int32_t id);
    // The order in slot `id`: as SlotAt, and NullReferenceException for an empty slot.
    std::shared_ptr<Order> OrderAt(std::int32_t id);

    // A new order for a slot: the special generator's when `special`, else the advertisement
    // generator's when `ads`, else a regular order of `levelConfig` (null: the level's entry in
    // force). Sends its "OrderGenerate" event and counts it in totalOrders. Requires loaded
    // order-board settings (NullReferenceException otherwise).
    std::shared_ptr<Order> GenerateOrder(const configs::OrderPerLevelConfiguration* levelConfig, bool special,
                                         bool ads);

    // After every load, at login and on level-up: skipped once after the profile's creation; then
    // the board takes the size of the player's level entry, every empty slot gets a regular order
    // of that entry, and a special-order count that ran out without a special order on the board
    // starts again. Nothing without loaded settings or an entry for the level.
    void Validate() override;
    // A new profile: the first validation is skipped and the special count starts full.
    void ServerCreate() override;
    // A level-up validates the board again.
    void Event(const Inventory::LevelUpEvent& data, bool& changed) override;

    // The board's slots for the quest-order rules (an empty list while the board was never filled).
    std::vector<std::shared_ptr<Order>>& GetOrders() override;

    // Completes the order in slot `id`: spends what it asks, pays its award (currency and
    // experience multiplied by the order-board advantage; an advertisement order pays nothing),
    // dispatches it as a server event and puts the next order in the slot. NotReadyException while
    // its cooldown runs, NotEnoughResourcesException for missing items.
    class CollectOrder : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t id = 0;
        void Process(Orderboard& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectOrder, (Request<Inventory::RewardsResponse>), (id), (), ())
    };
    // Throws the order in slot `id` away for a new regular one that waits out the reset cooldown.
    // Fails with "Unable to cancel order at this level" when the board has no reset cooldown or the
    // order may not be cancelled (Order::CanCancel); NotReadyException while its cooldown runs.
    class ResetOrder : public Request<> {
    public:
        std::int32_t id = 0;
        void Process(Orderboard& module) override;
        BOOST_DESCRIBE_CLASS(ResetOrder, (Request<>), (id), (), ())
    };
    // Pays off the cooldown of the order in slot `id` with the speed-up price of the time left
    // (`cash` as the global speed-up rule takes it), then clears it.
    class SpeedupCooldown : public Request<> {
    public:
        std::int32_t id = 0;
        std::int32_t cash = 0;
        void Process(Orderboard& module) override;
        BOOST_DESCRIBE_CLASS(SpeedupCooldown, (Request<>), (id, cash), (), ())
    };

    BOOST_DESCRIBE_CLASS(Orderboard, (tamrows::Orderboard), (), (), ())
};

}  // namespace tamrows::modules

#define TAMROWS_ORDERBOARD_TRAITS(Type) KORV_PUBLIC_SET_SERIALIZATION(Type)
TAMROWS_ORDERBOARD_TRAITS(tamrows::modules::Orderboard)
TAMROWS_ORDERBOARD_TRAITS(tamrows::modules::Orderboard::CollectOrder)
TAMROWS_ORDERBOARD_TRAITS(tamrows::modules::Orderboard::ResetOrder)
TAMROWS_ORDERBOARD_TRAITS(tamrows::modules::Orderboard::SpeedupCooldown)
#undef TAMROWS_ORDERBOARD_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Orderboard)
KORV_EXTERN_SERIALIZER(tamrows::modules::Orderboard::CollectOrder)
KORV_EXTERN_SERIALIZER(tamrows::modules::Orderboard::ResetOrder)
KORV_EXTERN_SERIALIZER(tamrows::modules::Orderboard::SpeedupCooldown)
