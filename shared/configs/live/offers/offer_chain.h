#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_chain_config.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// An offer of its own that runs a chain of offers for its maximum duration; started
// automatically by the client.
class OfferChain : public VirtualOffer {
public:
    // How long the chain offer stays Active.
    korv::Duration maxDuration = korv::Duration::Days(7);
    // The highest player level at which the chain may start (0: none).
    std::int32_t maxLevel = 0;
    // The chain finishes when the player reaches this level (0: never).
    std::int32_t stopAtLevel = 0;
    // The step graph.
    std::shared_ptr<OfferChainConfig> config;

    BOOST_DESCRIBE_CLASS(OfferChain, (VirtualOffer), (maxDuration, maxLevel, stopAtLevel, config), (), ())
};

// The event component that runs a chain of offers while its event is active.
class GameEventOfferChain : public GameEventComponent {
public:
    std::shared_ptr<OfferChainConfig> chain;
    // Entry p - 1 must be completed before a step of progression p starts.
    std::vector<std::shared_ptr<ExpeditionNode>> progressionNodes;
    // A step starts only while at least this much of the event remains.
    korv::Duration minOfferTime;

    BOOST_DESCRIBE_CLASS(GameEventOfferChain, (GameEventComponent), (chain, progressionNodes, minOfferTime), (), ())
};

// The event storage of a chain component: when the current step may start and its position.
class GameEventOfferChainProgress : public GameEventStorage {
public:
    korv::Timestamp startTimer;
    std::int32_t stateId = 0;

    BOOST_DESCRIBE_CLASS(GameEventOfferChainProgress, (GameEventStorage), (startTimer, stateId), (), ())
};

}  // namespace tamrows::configs
