#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/online_bonus.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/new.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/bit_array.h"
#include "shared/economy/inventory.h"

// The start request names its start-up by reference (its packed id); the start-up class is
// abstract, so the serializer's default creation path is given a form that compiles and refuses.
template <>
struct korv::New<tamrows::configs::OnlineBonusStartup> {
    static std::shared_ptr<tamrows::configs::OnlineBonusStartup> CreateShared() {
        throw korv::NotSupportedException("An online-bonus start-up is read by reference only");
    }
};

namespace tamrows::modules {

namespace detail {

// The facts accessors that share a name with the online bonus's persisted fields (`startup`,
// `endTime`, `totalStartCount`): the module's fields hide these names in its own scope, so the
// accessors are implemented here and forwarded to the module.
class OnlineBonusFactsNames : public configs::IOnlineBonusFacts {
public:
    const configs::OnlineBonusStartup* startup() const final { return Startup(); }
    korv::Timestamp endTime() const final { return EndTime(); }
    std::int32_t totalStartCount() const final { return StartCount(); }

protected:
    virtual const configs::OnlineBonusStartup* Startup() const = 0;
    virtual korv::Timestamp EndTime() const = 0;
    virtual std::int32_t StartCount() const = 0;
};

}  // namespace detail

// The online bonus: a started bonus runs until its end time while the client reports the time the
// player spends online; each step of the start-up becomes collectable once the online time reaches
// the sum of the durations up to it, and the end awards every reached step not yet collected. The
// start-up rules read it through configs::IOnlineBonusFacts. A profile module: changed inside its
// requests, on the profile's thread.
class OnlineBonus : public korv::Module<OnlineBonus>, public detail::OnlineBonusFactsNames {
public:
    // The start-up of the current or last bonus.
    std::shared_ptr<configs::OnlineBonusStartup> startup;
    // When the running bonus ends; null when none runs.
    korv::Timestamp endTime;
    // Online time reported since the start.
    korv::Duration totalOnlineTime;
    // Starts of this start-up in a row (from 0 again when another start-up starts).
    std::int32_t totalStartCount = 0;
    // Steps reached: steps 0 .. currentStep - 1 are collectable.
    std::int32_t currentStep = 0;
    // One bit per step: collected. Null until the first start (read as all clear); held by value
    // so that a stored document without it reads back as null.
    std::optional<BitArray> takenRewards;

    // Some reached step within the start-up's steps is not collected yet.
    bool CanTakeReward() const;
    // The reward of the step for the current start: the step's alternative (totalStartCount - 1),
    // taken cyclically. IndexOutOfRangeException for a step outside the start-up's steps.
    configs::ItemStack StepReward(std::int32_t step) const;

    // A negative online time becomes 0; a running bonus whose start-up vanished takes the first
    // start-up whose requirement holds.
    void Validate() override;

    // Requests -----------------------------------------------------------------------------------
    // Starts the start-up's bonus, unless the running one has not ended or the start-up is used up.
    class Start : public Request<> {
    public:
        std::shared_ptr<configs::OnlineBonusStartup> startup;
        void Process(OnlineBonus& module) override;
        BOOST_DESCRIBE_CLASS(Start, (Request<>), (startup), (), ())
    };
    // Adds the online time since the last report and reaches the steps it covers.
    class Update : public Request<> {
    public:
        korv::Duration delta;
        void Process(OnlineBonus& module) override;
        BOOST_DESCRIBE_CLASS(Update, (Request<>), (delta), (), ())
    };
    // Collects a reached step.
    class TakeReward : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t step = 0;
        void Process(OnlineBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(TakeReward, (Request<Inventory::RewardsResponse>), (step), (), ())
    };
    // After the end: awards every reached step not collected and ends the bonus.
    class Finish : public Request<Inventory::RewardsResponse> {
    public:
        void Process(OnlineBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Finish, (Request<Inventory::RewardsResponse>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(OnlineBonus, (), (startup, endTime, totalOnlineTime, totalStartCount, currentStep, takenRewards), (), ())

protected:
    const configs::OnlineBonusStartup* Startup() const override { return startup.get(); }
    korv::Timestamp EndTime() const override { return endTime; }
    std::int32_t StartCount() const override { return totalStartCount; }

private:
    // The step's bit; clear without an array.
    bool Taken(std::int32_t step) const { return takenRewards && (*takenRewards)[step]; }
    // Awards the step's reward under OnlineBonus, expanded once.
    void AwardStep(std::int32_t step) const;
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::OnlineBonus)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::OnlineBonus::Start)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::OnlineBonus::Update)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::OnlineBonus::TakeReward)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::OnlineBonus::Finish)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::OnlineBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::OnlineBonus::Finish)
KORV_EXTERN_SERIALIZER(tamrows::modules::OnlineBonus::Start)
KORV_EXTERN_SERIALIZER(tamrows::modules::OnlineBonus::TakeReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::OnlineBonus::Update)
