#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The progress a chain controller hands to the step graph: when the current step's offer may
// start (null once it started or when nothing is pending), the position of the current step, and
// the controller's own context, passed back to it unchanged (the offer chain's record; null for
// the event chain). A run-time value over the controller's storage.
struct OfferChainProgress {
    korv::Timestamp startTimer;
    std::int32_t stateId = 0;
    OfferInfo* user = nullptr;
};

// A controller's answer whether the current step may start.
enum class OfferChainCheckResult : std::int32_t { StartOffer = 0, DelayOffer = 1, StopChain = 2 };
BOOST_DESCRIBE_ENUM(OfferChainCheckResult, StartOffer, DelayOffer, StopChain)

// What owns a chain's progress: the offer-chain offer or the game-event component. Called by the
// step graph inside a request of the player's profile.
class IOfferChainController {
public:
    virtual ~IOfferChainController() = default;
    // Ends the chain.
    virtual void Finish(OfferInfo* user) const = 0;
    // Whether the step may start at startTime; may shorten duration.
    virtual OfferChainCheckResult CheckStart(OfferInfo* user, korv::Timestamp startTime, korv::Duration& duration,
                                             std::int32_t progression) const = 0;
    // Stores the progress.
    virtual void Save(const OfferChainProgress& progress) const = 0;
};

// The step graph of an offer chain: named steps, each starting one offer after a delay and naming
// the step after a purchase and the step after an ending without one. Holds no player state.
class OfferChainConfig : public GameItem {
public:
    // One step of the chain.
    class OfferChainState {
    public:
        // The step's name; steps are found by it.
        std::optional<std::string> name;
        // The offer the step starts.
        std::shared_ptr<OfferBase> offer;
        // The version passed to the start (live offers).
        std::int32_t liveOfferVersion = 0;
        // The running time of the started offer.
        korv::Duration duration = korv::Duration::Hours(12);
        // The step after the offer ends Completed.
        std::optional<std::string> nextOnPurchase;
        // The step after the offer ends Ended.
        std::optional<std::string> nextOnSkip;
        // The style passed to the start.
        std::optional<std::string> style;
        // The wait between entering the step and starting its offer.
        korv::Duration startDelay;
        // A progression stage the controller checks before the start.
        std::int32_t progression = 0;

        BOOST_DESCRIBE_CLASS(OfferChainState, (),
                             (name, offer, liveOfferVersion, duration, nextOnPurchase, nextOnSkip, style, startDelay,
                              progression),
                             (), ())
    };

    // The steps.
    std::vector<OfferChainState> states;
    // The name of the first step, per segment or payment group.
    std::vector<std::string> initialStates;
    // When set, chooses the entry of initialStates.
    std::shared_ptr<OfferSegmentation> segmentation;

    // The entry of initialStates at an index clamped to the list: the segment number (0 when no
    // segment matches) with segmentation set, else the payments module's cached group; "" for an
    // empty list.
    std::string GetInitialState() const;
    // Enters the initial step (SwitchToSegment), then saves the progress.
    void StartChain(const IOfferChainController& controller, OfferChainProgress& progress) const;
    // Enters the step named `name`: its position and a start time of now + its startDelay. Without
    // such a step the controller finishes the chain and the progress stays as it was.
    void SwitchToSegment(const IOfferChainController& controller, OfferChainProgress& progress,
                         const std::optional<std::string>& name) const;
    // The step at id clamped to states; null for no steps.
    const OfferChainState* GetState(std::int32_t id) const;
    // The position of the first step named `name` (ordinal comparison), with the step; -1 and null
    // for a null or empty name or when no step has it.
    std::int32_t FindIndex(const std::optional<std::string>& name, const OfferChainState*& state) const;
    // Starts the current step (ActivateCurrentState) when stateId is a valid position; otherwise
    // nothing.
    void ActivateNextOffer(const IOfferChainController& controller, OfferChainProgress& progress) const;
    // With a pending start time: asks the controller (start time the later of now and the timer,
    // the step's duration and progression); StopChain finishes the chain without saving; StartOffer
    // once the timer has passed clears it and starts the step's offer through the Offers module
    // (until now + the duration as the controller left it, the step's style and version, this graph
    // as starter); in every case but StopChain the progress is saved. Nothing without a pending
    // start time.
    void ActivateCurrentState(const IOfferChainController& controller, OfferChainProgress& progress,
                              const OfferChainState& state) const;
    // When the event's offer is the current step's (stateId clamped): sets changed, enters
    // nextOnPurchase after Completed and nextOnSkip otherwise (a missing name finishes the chain),
    // and saves the progress. Events of other offers change nothing.
    void OfferCompleteEvent(const OfferCompletionEvent& evt, const IOfferChainController& controller,
                            OfferChainProgress& progress, bool& changed) const;

    BOOST_DESCRIBE_CLASS(OfferChainConfig, (GameItem), (states, initialStates, segmentation), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferChainCheckResult)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferChainConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferChainConfig::OfferChainState)
