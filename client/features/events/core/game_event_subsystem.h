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
// asked at creation for an event already running, and at every scene change.
class GameEventLeaderboardSubsystem final : public GameEventSubsystem {
public:
    GameEventLeaderboardSubsystem(GameEventBehaviour& behaviour,
                                  std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards, bool initial);
    void Dispose() override;

    // Asks for the place (fire and forget); the answer only refreshes the place cache.
    void QueryPossibleLeaderboardChanges();
    void OnSceneChanged();

    std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards;

private:
    korv::Subscription sceneChanged_;
};

// The HUD entry of the event's extra reward line (a token scoring system of type ExtraTokenOffer),
// which opens the extra reward line screen. In the side list from creation to disposal.
class GameEventExtraRewardLine final : public GameEventSubsystem,
                                       public ITemporaryEvent,
                                       public std::enable_shared_from_this<GameEventExtraRewardLine> {
public:
    GameEventExtraRewardLine(GameEventBehaviour& behaviour, std::shared_ptr<configs::GameEventTokenScoringSystem> scoring);
    void Dispose() override;

    // Adds the entry to the side list (once the subsystem is held by a shared pointer).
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
    Action refreshAction_;
    korv::Subscription gameEventsChanged_;
};

// Starts the event's offers (through OfferSystem::StartOffer) when their rules allow, checking
// again at every change of the offers and at every wait it registered.
class GameEventOffers final : public GameEventSubsystem {
public:
    explicit GameEventOffers(GameEventBehaviour& behaviour);
    void Dispose() override;

    // One check of every offer start-up (initial: the first, at creation).
    void CheckOffers(bool initial);

    korv::Timestamp startTime;
    korv::Timestamp endTime;
    std::vector<configs::GameEventOfferStartup> offers;
    std::vector<CallbackToken> awaitTokens;

private:
    Action checkOfferCall_;
    korv::Subscription offersChanged_;
    bool started_ = false;
};

}  // namespace tamrows::client
