/*
 * Start-up registration for the game-event feature: it announces module types, serializable types
 * and requests to the framework, and fills the table of event types that GameEvents uses to reach
 * typed listeners. RegisterEventModuleTypes is the single entry point and runs the config,
 * game-event, ratings and leaderboard parts in that order. The delivery table is plain shared
 * state without a lock, so all of this has to be finished before requests start to deliver events.
 */
#include "shared/modules/events/events_registration.h"

#include "shared/modules/events/detail/events_registration_parts.h"

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/events/leaderboard_utilities.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/home/detail/request_registration.h"

namespace tamrows::modules {

namespace {

// Fixes the module argument to GameEvents so the list below names only the request. The detail::
// qualifier in the body is needed: an unqualified call would find this one-parameter template
// first and fail to compile with two arguments.
template <class TRequest>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    detail::RegisterRequest<GameEvents, TRequest>(registrar, name, fullName);
}

// Covers the module itself, then the data and response types its requests carry, then the
// requests, then the event types delivered to running events.
void RegisterGameEvents(korv::TypeRegistrar& registrar) {
    registrar.Type<GameEvents>("GameEvents", "tamrows::modules::GameEvents");
    korv::Serialization::RegisterType<GameEvents>();
    korv::Serialization::RegisterType<configs::GameEventProgress>();
    korv::Serialization::RegisterType<configs::GameEventStartParameters>();
    korv::Serialization::RegisterType<configs::GameEventCompletionResponse>();
    korv::Serialization::RegisterType<StartParallelEventResponse>();
    korv::Serialization::RegisterType<LeaderboardPlaceResponse>();
    korv::Serialization::RegisterType<configs::LeaderboardResponse>();
    // The names are string literals, so the compiler does not tie them to the classes. A request
    // that is added or renamed needs its line here changed by hand, along with its
    // KORV_SERIALIZER_INSTANCE line at the end and the matching trait and extern lines in the
    // header.
    RegisterRequest<GameEvents::StartGameEvent>(registrar, "StartGameEvent", "tamrows::modules::GameEvents::StartGameEvent");
    RegisterRequest<GameEvents::StopGameEvent>(registrar, "StopGameEvent", "tamrows::modules::GameEvents::StopGameEvent");
    RegisterRequest<GameEvents::StartParallelEvent>(registrar, "StartParallelEvent",
                                                    "tamrows::modules::GameEvents::StartParallelEvent");
    RegisterRequest<GameEvents::UpdateEvent>(registrar, "UpdateEvent", "tamrows::modules::GameEvents::UpdateEvent");
    RegisterRequest<GameEvents::Interact>(registrar, "Interact", "tamrows::modules::GameEvents::Interact");
    RegisterRequest<GameEvents::ClaimReward>(registrar, "ClaimReward", "tamrows::modules::GameEvents::ClaimReward");
    RegisterRequest<GameEvents::InteractWithComponent>(registrar, "InteractWithComponent",
                                                       "tamrows::modules::GameEvents::InteractWithComponent");
    RegisterRequest<GameEvents::CollectBattlePassReward>(registrar, "CollectBattlePassReward",
                                                         "tamrows::modules::GameEvents::CollectBattlePassReward");
    RegisterRequest<GameEvents::Buy>(registrar, "Buy", "tamrows::modules::GameEvents::Buy");
    RegisterRequest<GameEvents::BuyRandomShop>(registrar, "BuyRandomShop", "tamrows::modules::GameEvents::BuyRandomShop");
    RegisterRequest<GameEvents::RefreshRandomShop>(registrar, "RefreshRandomShop", "tamrows::modules::GameEvents::RefreshRandomShop");
    RegisterRequest<GameEvents::MarkGameEventTutorialAsViewed>(registrar, "MarkGameEventTutorialAsViewed",
                                                               "tamrows::modules::GameEvents::MarkGameEventTutorialAsViewed");
    RegisterRequest<GameEvents::GetLeaderboardPlace>(registrar, "GetLeaderboardPlace",
                                                     "tamrows::modules::GameEvents::GetLeaderboardPlace");
    RegisterRequest<GameEvents::GetLeaderboards>(registrar, "GetLeaderboards", "tamrows::modules::GameEvents::GetLeaderboards");
    // The module events the event configs and components listen to while their event runs.
    GameEvents::RegisterEventType<configs::OfferPurchaseEvent>();
    // Every event type needs its own line because GameEvents::Event looks the type up by exact
    // type index: registering a base type does not cover types derived from it. An event type left
    // out of this list still reaches the all-event observers, but not the listeners written for
    // that type. Registering a type again just replaces its entry.
    GameEvents::RegisterEventType<configs::OfferCompletionEvent>();
    GameEvents::RegisterEventType<SceneClearEvent>();
    GameEvents::RegisterEventType<SceneObstacleStageClearEvent>();
    GameEvents::RegisterEventType<Inventory::ItemStackSpending>();
}

}  // namespace

// RegisterLeaderboards takes no registrar because it only registers serializers and sets hooks; it
// has no module or request of its own to announce.
void RegisterEventModuleTypes(korv::TypeRegistrar& registrar) {
    detail::RegisterEventConfigKinds(registrar);
    RegisterGameEvents(registrar);
    detail::RegisterRatings(registrar);
    detail::RegisterLeaderboards();
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEventRecords)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::Buy)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::BuyRandomShop)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::ClaimReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::CollectBattlePassReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::GetLeaderboardPlace)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::GetLeaderboards)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::Interact)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::InteractWithComponent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::MarkGameEventTutorialAsViewed)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::RefreshRandomShop)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::StartGameEvent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::StartParallelEvent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::StopGameEvent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::GameEvents::UpdateEvent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::LeaderboardPlaceResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::StartParallelEventResponse)
