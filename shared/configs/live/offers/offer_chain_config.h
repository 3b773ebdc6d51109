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
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The progress a chain controller hands to the step graph: when the current step's offer may
// start (null once it started or when nothing is pending), the position of the current step, and
// the controller's own context, passed back to it unchanged.
struct OfferChainProgress {
    korv::Timestamp startTimer;
    std::int32_t stateId = 0;
    std::shared_ptr<void> user;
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
    virtual void Finish(const std::shared_ptr<void>& user) = 0;
    // Whether the step may start at startTime; may shorten duration.
    virtual OfferChainCheckResult CheckStart(const std::shared_ptr<void>& user, korv::Timestamp startTime,
                                             korv::Duration& duration, std::int32_t progression) = 0;
    // Stores the progress.
    virtual void Save(const OfferChainProgress& progress) = 0;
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

    BOOST_DESCRIBE_CLASS(OfferChainConfig, (GameItem), (states, initialStates, segmentation), (), ())
};

}  // namespace tamrows::configs
