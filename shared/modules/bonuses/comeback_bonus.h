#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The player's progress through one staged return campaign.
class ReturnBonusData {
public:
    // The current stage; the number of stages once the campaign finished or failed.
    std::int32_t stageNum = 0;
    // The current step of the stage.
    std::int32_t stepNum = 0;
    // The current stage's action was performed.
    bool actionDone = false;
    // The current stage's gift was given.
    bool giftClaimed = false;
    korv::Timestamp stageStartedAt;
    korv::Timestamp stepStartedAt;

    // "Stage {0}, step {1}, {2} {3}" with the numbers, "action done, " when actionDone and "gift
    // claimed, " when giftClaimed (empty otherwise), followed by "stageStartedAt: {0},
    // stepStartedAt: {1}" with the times' text forms. For logs.
    std::string ToString() const;

    BOOST_DESCRIBE_CLASS(ReturnBonusData, (), (stageNum, stepNum, actionDone, giftClaimed, stageStartedAt, stepStartedAt), (), ())
};

// One record per activated return campaign, keyed by the campaign (stored under its item id); a
// stored record whose campaign is gone from the configuration is dropped at load.
class ReturnBonusRecords : public configs::ItemCollection<configs::BaseReturnBonusData, std::shared_ptr<ReturnBonusData>> {
public:
    ReturnBonusRecords() : ItemCollection(true) {}
};

namespace detail {

// The facts accessor that shares its name with the persisted field `CollectedRewardsCount`: the
// module's field hides it in the module's scope, so it is implemented here and forwarded.
class ComebackFactsNames : public configs::IComebackFacts {
public:
    std::int32_t CollectedRewardsCount() const final { return RewardsCollected(); }

protected:
    virtual std::int32_t RewardsCollected() const = 0;
};

}  // namespace detail

// The programmes that bring players back: the comeback reward after a long absence (collected a
// limited number of times per account, restarting a configured offer), the staged return
// campaigns whose steps advance by time or by redeeming a promo code, and the come-back-tomorrow
// gift. The progression rules read it through configs::IComebackFacts. A profile module: changed
// inside its requests and by the login's comeback check, on the profile's thread.
class ComebackBonus : public korv::Module<ComebackBonus>, public detail::ComebackFactsNames {
public:
    using StepAction = configs::BaseReturnBonusData::StepAction;
    using ReturnBonusStage = configs::BaseReturnBonusData::ReturnBonusStage;
    using StageStep = configs::BaseReturnBonusData::StageStep;

    // The comeback reward is waiting to be collected.
    bool CanCollectBonus = false;
    std::int32_t CollectedRewardsCount = 0;
    ReturnBonusRecords returnBonuses;
    // When the come-back-tomorrow gift was activated; null before.
    korv::Timestamp ComeBackTomorrowActivatedAt;
    bool ComeBackTomorrowClaimed = false;

    // Comeback ----------------------------------------------------------------------------------
    // At login, with the previous login time: makes the comeback reward collectible when the
    // player was away at least absenceDuration. Nothing while the reward waits already, the reward
    // is disabled or its count is used up, without a configuration, or for a null lastAuth.
    void Check(korv::Timestamp lastAuth);
    // The configured comeback reward; empty without a configuration.
    std::span<const configs::ItemStack> CurrentReward() const;

    // Return campaigns ------------------------------------------------------------------------
    // The campaign has a record whose stage and step exist.
    bool IsReturnBonusVisible(const configs::BaseReturnBonusData* cfg) const;
    // The campaign has a record whose action was done and whose gift was not given.
    bool CanClaimReturnBonus(const configs::BaseReturnBonusData* cfg) const;
    // The visible record with its current stage and step; all null for a null campaign, one
    // without a record or one not visible. A negative stage or step reads as 0.
    void GetReturnBonusFullStatus(const configs::BaseReturnBonusData* cfg, ReturnBonusData*& record, const ReturnBonusStage*& stage,
                                  const StageStep*& step) const;
    // The current stage and step of the full status.
    std::pair<const ReturnBonusStage*, const StageStep*> GetReturnBonusState(const configs::BaseReturnBonusData* cfg) const;
    // The visible record's stepStartedAt; null without one.
    korv::Timestamp GetReturnBonusStepStart(const configs::BaseReturnBonusData* cfg) const;
    // A current step exists, has started, and its duration has run out before now.
    bool CanProceedReturnBonus(const configs::BaseReturnBonusData* cfg) const;
    // When the steps with every flag of forAction are shown: from the current step's start over
    // the run of such steps when the current one is such a step, else up to the start of the next
    // such step (the end of all remaining steps when there is none). Both null without a current
    // step or start times.
    void GetReturnBonusTimeframe(const configs::BaseReturnBonusData* cfg, StepAction forAction, korv::Timestamp& shownFrom,
                                 korv::Timestamp& shownTo) const;
    korv::Timestamp GetReturnBonusShowTime(const configs::BaseReturnBonusData* cfg, StepAction forAction) const;
    korv::Timestamp GetReturnBonusHideTime(const configs::BaseReturnBonusData* cfg, StepAction forAction) const;
    // The first campaign of kind T among the records (in collection order) that is visible; else
    // the first of kind T in the loaded configuration that is ActiveNow and has no record; null.
    template <class T>
    std::shared_ptr<T> GetActiveReturnBonusConfig() const {
        for (const auto& [config, record] : returnBonuses) {
            auto typed = std::dynamic_pointer_cast<T>(config);
            if (typed && IsReturnBonusVisible(typed.get())) return typed;
        }
        for (const std::shared_ptr<T>& config : configs::GameData::All<T>()) {
            if (config && config->ActiveNow() && !HasRecord(*config)) return config;
        }
        return nullptr;
    }
    // The campaign's record; null when it was never activated.
    ReturnBonusData* FindRecord(const configs::BaseReturnBonusData& cfg) const;
    bool HasRecord(const configs::BaseReturnBonusData& cfg) const { return FindRecord(cfg) != nullptr; }

    // Come back tomorrow ------------------------------------------------------------------------
    // Null before activation (or without a configuration), else the activation plus giftDelay.
    korv::Timestamp ComeBackTomorrowCanBeClaimedAt() const;
    // Activated and not claimed.
    bool IsComeBackTomorrowVisible() const;
    // Visible and its claim time has passed strictly.
    bool CanClaimComeBackTomorrow() const;

    // Requests -----------------------------------------------------------------------------------
    // Starts a campaign at stage 0, step 0, now; nothing when it has a record already or is not
    // ActiveNow (the client offers only active campaigns). Sends "ActivateReturnBonus".
    class ActivateReturnBonus : public Request<> {
    public:
        std::shared_ptr<configs::BaseReturnBonusData> cfg;
        void Process(ComebackBonus& module) override;
        BOOST_DESCRIBE_CLASS(ActivateReturnBonus, (Request<>), (cfg), (), ())
    };
    // Advances the campaign through every step that is due, redeeming promoCode (when given) once
    // through the promo-code service: a successful code of the campaign's type performs the step's
    // action. Refusals and service errors go to the profile's debug log only.
    class ProceedReturnBonus : public AsyncRequest<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::BaseReturnBonusData> cfg;
        std::optional<std::string> promoCode;
        korv::Task<void> Process(ComebackBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(ProceedReturnBonus, (AsyncRequest<Inventory::RewardsResponse>), (cfg, promoCode), (), ())
    };
    // Activates the come-back-tomorrow gift once per account, with its A/B test active.
    class ActivateComeBackTomorrow : public Request<> {
    public:
        void Process(ComebackBonus& module) override;
        BOOST_DESCRIBE_CLASS(ActivateComeBackTomorrow, (Request<>), (), (), ())
    };
    // Gives the come-back-tomorrow gift once it can be claimed; nothing otherwise.
    class ClaimComeBackTomorrow : public Request<Inventory::RewardsResponse> {
    public:
        void Process(ComebackBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(ClaimComeBackTomorrow, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Gives the waiting comeback reward and restarts the configured offer; "Cannot collect comeback
    // bonus" when none waits.
    class CollectComebackBonus : public Request<Inventory::RewardsResponse> {
    public:
        void Process(ComebackBonus& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectComebackBonus, (Request<Inventory::RewardsResponse>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(ComebackBonus, (),
                         (CanCollectBonus, CollectedRewardsCount, returnBonuses, ComeBackTomorrowActivatedAt, ComeBackTomorrowClaimed),
                         (), ())

protected:
    std::int32_t RewardsCollected() const override { return CollectedRewardsCount; }
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::ReturnBonusData)
template <>
struct korv::SerializationTraits<tamrows::modules::ComebackBonus> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::ComebackBonus::ActivateReturnBonus)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::ComebackBonus::ProceedReturnBonus)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::ComebackBonus::ActivateComeBackTomorrow)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::ComebackBonus::ClaimComeBackTomorrow)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::ComebackBonus::CollectComebackBonus)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::ComebackBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::ComebackBonus::ActivateComeBackTomorrow)
KORV_EXTERN_SERIALIZER(tamrows::modules::ComebackBonus::ActivateReturnBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::ComebackBonus::ClaimComeBackTomorrow)
KORV_EXTERN_SERIALIZER(tamrows::modules::ComebackBonus::CollectComebackBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::ComebackBonus::ProceedReturnBonus)
KORV_EXTERN_SERIALIZER(tamrows::modules::ReturnBonusData)
KORV_EXTERN_SERIALIZER(tamrows::modules::ReturnBonusRecords)
