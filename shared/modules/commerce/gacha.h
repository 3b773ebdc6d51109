#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/gacha_data.h"
#include "shared/configs/live/offers/gacha_facts.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/bit_array.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The player's lucky draw: buying a draw's offer opens it with a board of closed slots and a
// number of tries; each try opens one slot and gives the next reward of the order drawn at the
// start (the slot chosen does not pick the reward); more tries are bought with the draw's try
// purchase (configs::IGachaFacts). A profile module: changed inside its requests and on the
// offer purchase event, on the profile's thread.
class Gacha : public korv::Module<Gacha>,
              public configs::IGachaFacts,
              public korv::IServerEventObserver<configs::OfferPurchaseEvent> {
public:
    using ObservedEvents = std::tuple<configs::OfferPurchaseEvent>;

    // The running draw; null while none runs.
    std::shared_ptr<configs::GachaData> current;
    // When the running draw ends.
    korv::Timestamp endTime;
    std::int32_t tryCount = 0;
    // Bit i set: slot i of the board was opened.
    BitArray takenRewards;
    // The reward the next opened slot gives.
    std::int32_t nextRewardIndex = 0;
    // The draw's rewards in their drawn order.
    std::optional<std::vector<configs::ItemStack>> rewards;
    // The purchase that sells one more try, chosen for the player's payment group. Stored as its
    // purchase id (a String); a packed component id (Int64) of older documents still reads.
    std::shared_ptr<configs::GachaPurchaseData> purchaseData;
    bool turoialShown = false;
    bool screenShown = false;
    bool buyTuroialShown = false;

    // Every reward was given.
    bool IsCompleted() const noexcept;
    // Opens the draw: its start tries, the rewards of the player's payment group in an order drawn
    // by weight without replacement (profile generator), an empty board, the try purchase of the
    // group and the end time. nextRewardIndex is left as it is.
    void Start(const std::shared_ptr<configs::GachaData>& config);
    // Buying a draw's offer opens the first draw of that offer, unless a draw runs.
    void Event(const configs::OfferPurchaseEvent& data, bool& changed) override;

    // The facts the try purchase reads.
    std::shared_ptr<configs::GachaData> GetCurrent() const override { return current; }
    std::int32_t GetTryCount() const override { return tryCount; }
    void AddTry() override { ++tryCount; }

    // Requests -----------------------------------------------------------------------------------
    // Opens a slot with a try and gives the next reward.
    class TakeReward : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t index = 0;
        void Process(Gacha& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(TakeReward, (Request<Inventory::RewardsResponse>), (index), (), ())
    };
    // Ends the draw, giving one more reward while tries and rewards are left.
    class Finish : public Request<Inventory::RewardsResponse> {
    public:
        void Process(Gacha& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Finish, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Records what the client showed.
    class MarkShown : public Request<> {
    public:
        bool screenShown = false;
        bool buyTutor = false;
        void Process(Gacha& module) override;
        BOOST_DESCRIBE_CLASS(MarkShown, (Request<>), (screenShown, buyTutor), (), ())
    };

    BOOST_DESCRIBE_CLASS(Gacha, (),
                         (current, endTime, tryCount, takenRewards, nextRewardIndex, rewards, purchaseData, turoialShown,
                          screenShown, buyTuroialShown),
                         (), ())

private:
    // Awards the next reward with the draw's item id and moves on.
    void GiveNextReward();
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::Gacha> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto allowDeletion = korv::Members("current");
};
#define TAMROWS_GACHA_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Gacha::Name)
TAMROWS_GACHA_TRAITS(TakeReward)
TAMROWS_GACHA_TRAITS(Finish)
TAMROWS_GACHA_TRAITS(MarkShown)
#undef TAMROWS_GACHA_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Gacha)
KORV_EXTERN_SERIALIZER(tamrows::modules::Gacha::Finish)
KORV_EXTERN_SERIALIZER(tamrows::modules::Gacha::MarkShown)
KORV_EXTERN_SERIALIZER(tamrows::modules::Gacha::TakeReward)
