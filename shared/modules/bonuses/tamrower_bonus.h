#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/bit_array.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

namespace detail {

// The facts accessors that share their names with the persisted fields `points`,
// `collectedRewards` and `lastGiftCollected`: the module's fields hide them in the module's scope,
// so they are implemented here and forwarded.
class TamrowerFactsNames : public configs::ITamrowerFacts {
public:
    std::int32_t points() const final { return Points(); }
    const BitArray& collectedRewards() const final { return CollectedSteps(); }
    korv::Timestamp lastGiftCollected() const final { return LastGift(); }

protected:
    virtual std::int32_t Points() const = 0;
    virtual const BitArray& CollectedSteps() const = 0;
    virtual korv::Timestamp LastGift() const = 0;
};

}  // namespace detail

// The loyalty programme: every real-money payment earns Tamrower points (an inventory resource),
// the steps they pass pay once each, and the programme gives a periodic gift, one gift per map
// chapter and a one-time compensation for earlier payments and fame. The loyalty config's rules
// read it through configs::ITamrowerFacts. A profile module: changed inside its requests, by
// payments and by TamrowerPoints awards and spends, on the profile's thread.
class TamrowerBonus : public korv::Module<TamrowerBonus>,
                      public detail::TamrowerFactsNames,
                      public korv::IServerEventObserver<configs::PaymentEvent> {
public:
    using ObservedEvents = std::tuple<configs::PaymentEvent>;

    // One bit per configured step (when a configuration is loaded).
    TamrowerBonus();

    std::int32_t points = 0;
    // Step rewards collected.
    BitArray collectedRewards;
    // Chapter gifts collected; absent in profiles made before chapter gifts existed (read as none
    // collected).
    std::shared_ptr<BitArray> chapterCollectedRewards;
    // When the periodic gift was last collected; null before the first.
    korv::Timestamp lastGiftCollected;
    // The one-time compensation was given (the stored key is spelt so).
    bool compemsationReceived = false;

    // Adds to the points (32-bit wrap-around).
    void AddPoints(std::int32_t amount);
    // A new profile on the server: the base hook, then one chapter bit per configured chapter.
    void ServerCreate() override;
    // A payment earns pointsPerDollar for every started 100 cents of its price, awarded as a
    // TamrowerPoints stack carrying the purchase. Nothing without a loaded configuration.
    void Event(const configs::PaymentEvent& payment, bool& changed) override;

    // Requests -----------------------------------------------------------------------------------
    // Pays a step's rewards once. "Step is not exist" outside the steps, "Step is not reached"
    // beyond the step the points reach, "Reward from step - {0} already collected" the second time.
    class CollectTamrowerBonus : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t step = 0;
        void Process(TamrowerBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectTamrowerBonus, (Request<Inventory::RewardsResponse>), (step), (), ())
    };
    // Pays the periodic gift; "Cannot collect tamrower gift now" before giftDuration has passed
    // since the last one.
    class CollectTamrowerGift : public Request<Inventory::RewardsResponse> {
    public:
        void Process(TamrowerBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectTamrowerGift, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Pays the one-time compensation in points (marked received also when it is 0);
    // "Compensation already received" the second time.
    class CollectCompensation : public Request<Inventory::RewardsResponse> {
    public:
        void Process(TamrowerBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectCompensation, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Pays a map chapter's gift once; a chapter without rewards changes nothing. "Gift for chapter
    // {0} already collected" the second time.
    class CollectChapterGift : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t chapter = 0;
        void Process(TamrowerBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectChapterGift, (Request<Inventory::RewardsResponse>), (chapter), (), ())
    };

    BOOST_DESCRIBE_CLASS(TamrowerBonus, (), (points, collectedRewards, chapterCollectedRewards, lastGiftCollected, compemsationReceived),
                         (), ())

protected:
    std::int32_t Points() const override { return points; }
    const BitArray& CollectedSteps() const override { return collectedRewards; }
    korv::Timestamp LastGift() const override { return lastGiftCollected; }
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::TamrowerBonus> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::TamrowerBonus::CollectTamrowerBonus)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::TamrowerBonus::CollectTamrowerGift)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::TamrowerBonus::CollectCompensation)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::TamrowerBonus::CollectChapterGift)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::TamrowerBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::TamrowerBonus::CollectChapterGift)
KORV_EXTERN_SERIALIZER(tamrows::modules::TamrowerBonus::CollectCompensation)
KORV_EXTERN_SERIALIZER(tamrows::modules::TamrowerBonus::CollectTamrowerBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::TamrowerBonus::CollectTamrowerGift)
