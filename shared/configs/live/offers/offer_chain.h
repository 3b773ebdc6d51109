#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_listener.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_chain_config.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::configs {

// An offer of its own that runs a chain of offers for its maximum duration; started
// automatically by the client. Its record holds the chain's progress: t the start time of the
// current step's offer, variant the step's position.
class OfferChain : public VirtualOffer,
                   public IOfferEventObserver<OfferCompletionEvent>,
                   public IAutoStartOffer,
                   public IHasPrerequisites,
                   public IOfferChainController {
public:
    // How long the chain offer stays Active.
    korv::Duration maxDuration = korv::Duration::Days(7);
    // The highest player level at which the chain may start (0: none).
    std::int32_t maxLevel = 0;
    // The chain finishes when the player reaches this level (0: never).
    std::int32_t stopAtLevel = 0;
    // The step graph.
    std::shared_ptr<OfferChainConfig> config;

    // The graph of the applying chain-replacement A/B action without a target, else config.
    const OfferChainConfig* GetConfig() const;
    // {t, variant, the record}.
    static OfferChainProgress GetCurrentProgress(OfferInfo& state);

    // Starts the chain (the initial step is entered and saved, or the chain finishes), sells
    // nothing and stays Active until now + maxDuration. A chain that finished at once (no graph,
    // or no initial step) stays Ended.
    void OnActivate(OfferInfo& state) const override;
    // The graph's ActivateNextOffer: starts the current step's offer once its time has come.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // The graph's OfferCompleteEvent: the next step after the current step's offer ended.
    void Event(const OfferCompletionEvent& data, OfferInfo& state, bool& changed) const override;
    // MaxLevel of maxLevel (or of the applying maximum-level A/B action), then the
    // new-player-experience step OfferChain.
    Requirement requirement() const override;

    // The record becomes Ended at now.
    void Finish(OfferInfo* user) const override;
    // StopChain when stopAtLevel is above 0 and the player's level has reached it, else StartOffer.
    OfferChainCheckResult CheckStart(OfferInfo* user, korv::Timestamp startTime, korv::Duration& duration,
                                     std::int32_t progression) const override;
    // The record's t and variant take startTimer and stateId.
    void Save(const OfferChainProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(OfferChain, (VirtualOffer), (maxDuration, maxLevel, stopAtLevel, config), (), ())
};

// The event storage of a chain component: when the current step may start and its position.
class GameEventOfferChainProgress : public GameEventStorage {
public:
    korv::Timestamp startTimer;
    std::int32_t stateId = 0;

    BOOST_DESCRIBE_CLASS(GameEventOfferChainProgress, (GameEventStorage), (startTimer, stateId), (), ())
};

// The event component that runs a chain of offers while its event is active; its progress is
// the component's storage in the event's record.
class GameEventOfferChain : public GameEventComponent,
                            public IOfferChainController,
                            public IGameEventEventListener<OfferCompletionEvent> {
public:
    std::shared_ptr<OfferChainConfig> chain;
    // Entry p - 1 must be completed before a step of progression p starts.
    std::vector<std::shared_ptr<ExpeditionNode>> progressionNodes;
    // A step starts only while at least this much of the event remains.
    korv::Duration minOfferTime;

    // The graph of the applying chain-replacement A/B action targeting this component, else chain.
    const OfferChainConfig* GetChain() const;
    // The component's storage in the current player's record; false (and null) without one.
    bool TryGetProgress(GameEventOfferChainProgress*& storage) const;
    // {startTimer, stateId} of the storage (zeros without one), with no user.
    OfferChainProgress AsOfferChainProgress() const;

    // Creates the storage and, with a graph, starts the chain; then the base.
    void EventStarted(GameEventProgress& progress) const override;
    // With a graph, ActivateNextOffer.
    void Interact(const InteractWithComponent& request) const override;
    // With a graph, the graph's OfferCompleteEvent.
    void CheckEvent(GameEventProgress& progress, const OfferCompletionEvent& data, bool& changed) const override;

    // The storage's startTimer becomes null and stateId -1.
    void Finish(OfferInfo* user) const override;
    // StopChain without a record of the event or with less than minOfferTime left of the run at
    // startTime; DelayOffer while the node of the step's progression (entry progression - 1,
    // clamped) is not completed; else StartOffer with duration cut to what is left of the run.
    OfferChainCheckResult CheckStart(OfferInfo* user, korv::Timestamp startTime, korv::Duration& duration,
                                     std::int32_t progression) const override;
    // The storage (created when missing) takes startTimer and stateId.
    void Save(const OfferChainProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(GameEventOfferChain, (GameEventComponent), (chain, progressionNodes, minOfferTime), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::GameEventOfferChainProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventOfferChain)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferChain)
