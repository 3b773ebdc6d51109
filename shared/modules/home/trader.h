#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The travelling trader of the home: a trader arrives with a few orders and reward slots paid by
// the number of orders filled; the player fills or cancels orders until the visit time runs out or
// no reward can still be reached, then the trader departs and the next one comes after a cooldown
// (which cash can skip). A profile module: changed only inside its requests, on the profile's
// thread.
class Trader : public korv::Module<Trader> {
public:
    static constexpr std::string_view kModuleName = "Trader";

    // The open orders by order id (an empty id is null); null before the first trader.
    std::optional<std::vector<std::shared_ptr<TraderOrder>>> orders;
    // The current trader's reward slots; null before the first trader.
    std::optional<std::vector<std::shared_ptr<TraderReward>>> rewards;
    // Difficulty indices still to be used for the current trader's new orders.
    std::vector<std::int32_t> difficultiesLeft;
    std::int32_t filled = 0;
    std::int32_t cancelled = 0;
    // When the current trader leaves; null before the first trader.
    korv::Timestamp departure;

    // The departure time has not passed.
    bool hasActive() const { return !departure.Passed(); }
    // departure + the trader's cooldown.
    korv::Timestamp NextTraderArriveTime() const;
    // A trader is here or the next one may come.
    bool hasActiveOrNext() const { return hasActive() || NextTraderArriveTime().Passed(); }
    // Some reward slot can still be reached: above the filled count and within the orders the
    // trader still offers (totalOrderCount - cancelled).
    bool HasMoreRewards() const;
    // Order id k gets a new order while the trader still has orders to offer beyond the filled,
    // cancelled and other open ones; otherwise it becomes empty.
    void RegenerateOrder(std::int32_t k);

    // The next trader arrives: the very first with the configured first orders, any later one with
    // orderCount orders of the player's level; then the reward slots and the departure time.
    class GenerateTrader : public Request<> {
    public:
        void Process(Trader& module) override;
        // Index i appended counts[i] times, in order: [2, 0, 1] gives [0, 0, 2].
        static void FillDifficultyList(const std::vector<std::int32_t>& counts, std::vector<std::int32_t>& target);
        BOOST_DESCRIBE_CLASS(GenerateTrader, (Request<>), (), (), ())
    };
    // Fills order `orderId`: spends its items and pays every reward slot the new filled count
    // reaches (currency and experience times the trader advantage, rounded up).
    class CompleteOrder : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t orderId = 0;
        void Process(Trader& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CompleteOrder, (Request<Inventory::RewardsResponse>), (orderId), (), ())
    };
    // Cancels order `orderId`; a cancellation that leaves no reward reachable ends the visit and
    // leaves the order in place.
    class CancelOrder : public Request<> {
    public:
        std::int32_t orderId = 0;
        void Process(Trader& module) override;
        BOOST_DESCRIBE_CLASS(CancelOrder, (Request<>), (orderId), (), ())
    };
    // Pays the wait for the next trader (`cash` as the global speed-up rule takes it).
    class SpeedupTrader : public Request<> {
    public:
        std::int32_t cash = 0;
        void Process(Trader& module) override;
        BOOST_DESCRIBE_CLASS(SpeedupTrader, (Request<>), (cash), (), ())
    };

    BOOST_DESCRIBE_CLASS(Trader, (), (orders, rewards, difficultiesLeft, filled, cancelled, departure), (), ())

private:
    // The open order of id k: IndexOutOfRangeException outside the orders, "Empty order" for an
    // empty id, "Trader already departed" once the trader left.
    std::shared_ptr<TraderOrder> RequireOpenOrder(std::int32_t k) const;
};

}  // namespace tamrows::modules

#define TAMROWS_TRADER_TRAITS(Type) KORV_PUBLIC_SET_SERIALIZATION(Type)
TAMROWS_TRADER_TRAITS(tamrows::modules::Trader)
TAMROWS_TRADER_TRAITS(tamrows::modules::Trader::GenerateTrader)
TAMROWS_TRADER_TRAITS(tamrows::modules::Trader::CompleteOrder)
TAMROWS_TRADER_TRAITS(tamrows::modules::Trader::CancelOrder)
TAMROWS_TRADER_TRAITS(tamrows::modules::Trader::SpeedupTrader)
#undef TAMROWS_TRADER_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Trader)
KORV_EXTERN_SERIALIZER(tamrows::modules::Trader::CancelOrder)
KORV_EXTERN_SERIALIZER(tamrows::modules::Trader::CompleteOrder)
KORV_EXTERN_SERIALIZER(tamrows::modules::Trader::GenerateTrader)
KORV_EXTERN_SERIALIZER(tamrows::modules::Trader::SpeedupTrader)
