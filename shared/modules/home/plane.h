#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// One cargo slot of the plane: a copy of the plane's required items; a delivered stack keeps its
// item with amount 0.
class PlaneSlot {
public:
    std::vector<configs::ItemStack> requiredItems;

    // At least one stack, and every stack delivered.
    bool IsCompleted() const;
    void Clear() { requiredItems.clear(); }

    BOOST_DESCRIBE_CLASS(PlaneSlot, (), (requiredItems), (), ())
};

// How often each plane item was offered as a slot reward since the counters were last reset.
class PlaneRewardEntries : public configs::ItemCollection<configs::ItemData, std::int32_t> {};

// The cargo plane of the home: it arrives with cargo slots that all ask for the same items; each
// delivery pays coins and experience, and sending the plane pays the rewards of its completed
// slots (an expired plane keeps them until they are collected). The next plane comes after a
// timeout, or at once for a price. A profile module: changed only inside its requests, on the
// profile's thread.
class Plane : public korv::Module<Plane> {
public:
    static constexpr std::string_view kModuleName = "Plane";
    using Slot = PlaneSlot;

    // When the current plane leaves; null before the first plane.
    korv::Timestamp endTime;
    // The prepared or current plane's slots; null before the first plane.
    std::optional<std::vector<std::shared_ptr<Slot>>> slots;
    // The reward of each slot, by slot index.
    std::optional<std::vector<std::vector<configs::ItemStack>>> slotRewards;
    // The items every slot asks for.
    std::optional<std::vector<configs::ItemStack>> required;
    // Rewards of expired planes, waiting to be collected.
    std::optional<std::vector<configs::ItemStack>> unreceivedRewards;
    PlaneRewardEntries rewardEntry;
    // The current plane was sent or settled.
    bool planeSended = false;

    // The loaded plane config (not stored); NullReferenceException without one.
    static configs::PlaneData& data();

    // No plane ever started, or the current plane's end and its timeout have both passed.
    bool CanStart() const;
    // Null before the first plane, else endTime + timeout.
    korv::Timestamp NextPlaneArriveTime() const;
    // Slots exist and all are completed.
    bool IsPlaneCompleted() const;
    // Some slot has an undelivered stack the player holds.
    bool CanCompleteOrder() const;
    // Some slot has a delivered stack.
    bool CanSend() const;
    bool HasUnreceivedReward() const { return unreceivedRewards && !unreceivedRewards->empty(); }
    // The number of completed slots.
    std::int32_t CompletedSlots() const;
    // Prepares the next plane: the required items, the slot rewards (the least-offered plane item
    // for the marked slots) and the slots; the offer counters start again once all are equal.
    void GenerateSlots();
    // The order-board statistics event of the plane's required items.
    void SendEvent(bool isStart) const;

    void ServerCreate() override { endTime = korv::Timestamp::Null; }

    // Starts the next plane; a non-zero `cash` pays the wait (as the global speed-up rule takes it).
    class Start : public Request<> {
    public:
        std::int32_t cash = 0;
        void Process(Plane& module) override;
        BOOST_DESCRIBE_CLASS(Start, (Request<>), (cash), (), ())
    };
    // Settles a plane whose time is over: the completed slots' rewards wait to be collected, added
    // to any still waiting, and the next plane's slots are prepared.
    class Update : public Request<> {
    public:
        void Process(Plane& module) override;
        BOOST_DESCRIBE_CLASS(Update, (Request<>), (), (), ())
    };
    // Delivers the stack of `item` in slot `slotId`, paying its coins and experience.
    class CompleteOrder : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t slotId = 0;
        korv::ItemId item = korv::ItemId::None;
        void Process(Plane& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CompleteOrder, (Request<Inventory::RewardsResponse>), (slotId, item), (), ())
    };
    // Sends the plane: pays the rewards of as many slots as are completed, in slot order.
    class Send : public Request<Inventory::RewardsResponse> {
    public:
        void Process(Plane& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Send, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Pays the rewards waiting from expired planes.
    class CollectReward : public Request<Inventory::RewardsResponse> {
    public:
        void Process(Plane& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectReward, (Request<Inventory::RewardsResponse>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Plane, (), (endTime, slots, slotRewards, required, unreceivedRewards, rewardEntry, planeSended),
                         (), ())

private:
    // The rewards of the first `count` slots, in slot order.
    std::vector<configs::ItemStack> RewardsOfFirstSlots(std::int32_t count) const;
};

}  // namespace tamrows::modules

#define TAMROWS_PLANE_TRAITS(Type) KORV_PUBLIC_SET_SERIALIZATION(Type)
TAMROWS_PLANE_TRAITS(tamrows::modules::PlaneSlot)
TAMROWS_PLANE_TRAITS(tamrows::modules::Plane)
TAMROWS_PLANE_TRAITS(tamrows::modules::Plane::Start)
TAMROWS_PLANE_TRAITS(tamrows::modules::Plane::Update)
TAMROWS_PLANE_TRAITS(tamrows::modules::Plane::CompleteOrder)
TAMROWS_PLANE_TRAITS(tamrows::modules::Plane::Send)
TAMROWS_PLANE_TRAITS(tamrows::modules::Plane::CollectReward)
#undef TAMROWS_PLANE_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Plane)
KORV_EXTERN_SERIALIZER(tamrows::modules::Plane::CollectReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::Plane::CompleteOrder)
KORV_EXTERN_SERIALIZER(tamrows::modules::Plane::Send)
KORV_EXTERN_SERIALIZER(tamrows::modules::Plane::Start)
KORV_EXTERN_SERIALIZER(tamrows::modules::Plane::Update)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlaneSlot)
