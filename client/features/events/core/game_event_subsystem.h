#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/kernel/callback_token.h"
#include "client/kernel/delegate.h"
#include "client/kernel/timer.h"
#include "client/world_objects/world_object_services.h"
#include "engine/render/sprite.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/offer_chain_config.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

class GameEventBehaviour;
class GameScene;

// One part of a running event's client behaviour, built for an event component that needs
// client-side work by GameEventBehaviour::Init and disposed by GameEventBehaviour::Close. Main
// thread.
class GameEventSubsystem {
public:
    explicit GameEventSubsystem(GameEventBehaviour& behaviour) : behaviour(behaviour) {}
    virtual ~GameEventSubsystem() = default;
    GameEventSubsystem(const GameEventSubsystem&) = delete;
    GameEventSubsystem& operator=(const GameEventSubsystem&) = delete;

    // Releases the subsystem's subscriptions, timers and waits; the base holds none.
    virtual void Dispose() {}

    // The owning behaviour (it outlives its subsystems).
    GameEventBehaviour& behaviour;
};

// Keeps the player's cached leaderboard place fresh for an event scoring system with a leaderboard:
// asked at creation for an event already running (initial false), and at every completed scene
// switch of the world controller, through LeaderboardClientUtility::GetCurrentPlace.
class GameEventLeaderboardSubsystem final : public GameEventSubsystem {
public:
    GameEventLeaderboardSubsystem(GameEventBehaviour& behaviour,
                                  std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards, bool initial);
    // Stops following the scene switches.
    void Dispose() override;

    // Asks for the place (fire and forget); the answer only refreshes the place cache and a failure
    // is not reported.
    void QueryPossibleLeaderboardChanges();
    // A completed scene switch: asks again when there is a leaderboard.
    void OnSceneChanged(GameScene* scene);

    std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards;

private:
    Delegate<GameScene*> sceneChanged_;
    // Set while subscribing, so the controller's call at once with the current scene is skipped.
    bool subscribing_ = false;
};

// The HUD entry of the event's extra reward line (a token scoring system of type ExtraTokenOffer),
// which opens the extra reward line screen. In the side list from creation to disposal.
class GameEventExtraRewardLine final : public GameEventSubsystem,
                                       public ITemporaryEvent,
                                       public std::enable_shared_from_this<GameEventExtraRewardLine> {
public:
    GameEventExtraRewardLine(GameEventBehaviour& behaviour, std::shared_ptr<configs::GameEventTokenScoringSystem> scoring);
    void Dispose() override;

    // Adds the entry to the side list (WorldObjectServices::addTemporaryEvent) once the subsystem is
    // held by a shared pointer: the behaviour's Init calls it right after creating the line. Once
    // only; Dispose removes it again.
    void AddToSideList();

    // ITemporaryEvent.
    std::shared_ptr<engine::render::Sprite> icon() const override;
    void Click() override;
    korv::Timestamp startTime() const override;
    korv::Timestamp endTime() const override;
    bool exclamationMark() const override;
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override;
    // Opens the extra reward line screen; its task ends when the screen closes.
    korv::Task<void> IconClick();

    std::shared_ptr<configs::GameEventTokenScoringSystem> scoring;

private:
    bool inSideList_ = false;
    // The global content's extra-token offer icon, loaded on the first ask.
    mutable std::shared_ptr<engine::render::Sprite> iconSprite_;
};

// Follows the event's offer chain: at the chain's next due time it asks the chain to activate its
// next offer, or waits for the progression node that must be completed first.
class GameEventOfferChainSystem final : public GameEventSubsystem {
public:
    GameEventOfferChainSystem(GameEventBehaviour& behaviour, std::shared_ptr<configs::GameEventOfferChain> offerChain,
                              const configs::OfferChainConfig* chain);
    void Dispose() override;

    // One step (never re-entered): arms the timer for a future step, asks for the next offer, or
    // waits for the step's node.
    void RefreshStatus();

    Timer nextUpdateTimer;
    std::shared_ptr<configs::GameEventOfferChain> offerChain;
    const configs::OfferChainConfig* chain = nullptr;
    CallbackToken nodeAwait;

private:
    bool refreshInProgress_ = false;
    // Set while subscribing, so the module's call at once is skipped (the first change runs a step).
    bool subscribing_ = false;
    Action refreshAction_;
    korv::Subscription gameEventsChanged_;
};

// Starts the event's offers (through OfferSystem::StartOffer) when their rules allow: the payment
// group, no payment during the event, the repeat count and delays, the energy, the node, the
// event's time left, the time after the player's other offers, one running offer per uniqueness
// group and the start-up limit. Checks again at every change of the Offers module and whenever a
// wait it registered fires. Each offer start-up keeps at most one energy, one node and one time
// wait (a new one releases the older); Dispose releases them all. Main thread.
class GameEventOffers final : public GameEventSubsystem {
public:
    // Takes the run's start, end and offers, subscribes to the Offers module and runs the first
    // check.
    explicit GameEventOffers(GameEventBehaviour& behaviour);
    // Releases every wait and the module subscription; later checks do nothing.
    void Dispose() override;

    // One check of every offer start-up in array order (initial: the first, at creation; a later
    // call before the first check has run does nothing). Nothing once the event has ended.
    void CheckOffers(bool initial);

    // The waits of one offer start-up, all calling `check` (its own callback, so the game
    // callbacks tell them apart from the other start-ups' waits).
    struct OfferAwaits {
        Action check;
        CallbackToken energy;
        CallbackToken node;
        CallbackToken time;
    };

    // The record's timeStart and timeEnd, taken at creation.
    korv::Timestamp startTime;
    korv::Timestamp endTime;
    // The run's offer start-ups (GameEventData::GetOffers of the record's start-up).
    std::vector<configs::GameEventOfferStartup> offers;
    // One entry per offer start-up, in the same order.
    std::vector<OfferAwaits> awaitTokens;

private:
    Action checkOfferCall_;
    korv::Subscription offersChanged_;
    bool started_ = false;
    bool disposed_ = false;
};

}  // namespace tamrows::client
