#include "shared/modules/events/events_registration.h"

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/runtime/config_types.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/cart_game_event.h"
#include "shared/modules/events/event_crawler.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/events/leaderboard_user_info.h"
#include "shared/modules/events/leaderboard_utilities.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/economy/level_up_hook.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::modules {

namespace {

template <class TRequest>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    detail::RegisterRequest<GameEvents, TRequest>(registrar, name, fullName);
}

void RegisterGameEvents(korv::TypeRegistrar& registrar) {
    registrar.Type<GameEvents>("GameEvents", "tamrows::modules::GameEvents");
    korv::Serialization::RegisterType<GameEvents>();
    korv::Serialization::RegisterType<configs::GameEventProgress>();
    korv::Serialization::RegisterType<configs::GameEventStartParameters>();
    korv::Serialization::RegisterType<configs::GameEventCompletionResponse>();
    korv::Serialization::RegisterType<StartParallelEventResponse>();
    korv::Serialization::RegisterType<LeaderboardPlaceResponse>();
    korv::Serialization::RegisterType<configs::LeaderboardResponse>();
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
    GameEvents::RegisterEventType<configs::OfferCompletionEvent>();
    GameEvents::RegisterEventType<SceneClearEvent>();
    GameEvents::RegisterEventType<SceneObstacleStageClearEvent>();
    GameEvents::RegisterEventType<Inventory::ItemStackSpending>();
}

// The cart event and the event scene grants: config kinds of their own, beside the event kinds of
// the configuration model.
void RegisterEventConfigKinds(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    using configs::CartGameEventData;
    configs.Type<configs::CartOrder>("CartOrder");
    configs.Type<CartGameEventData::Amount>("Amount", "tamrows::configs::CartGameEventData::Amount").NestedIn<CartGameEventData>();
    configs.Type<Dependency<CartGameEventData::Amount>>("Dependency<CartGameEventData.Amount>",
                                                      "tamrows::Dependency<tamrows::configs::CartGameEventData::Amount>");
    configs.Type<CartGameEventData>("CartGameEventData");
    korv::Serialization::RegisterType<configs::CartProgress>();

    configs.Type<configs::EventCrawlerComponent>("EventCrawlerComponent");
    configs.Type<configs::GameItemContainer<configs::EventCrawlerComponent>>(
               "GameItemContainer<EventCrawlerComponent>", "tamrows::configs::GameItemContainer<tamrows::configs::EventCrawlerComponent>")
        .Abstract();
    configs.Type<configs::EventCrawlerDataBase>(
               "GameItemContainerSingleton<EventCrawlerData, EventCrawlerComponent>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::EventCrawlerData, tamrows::configs::EventCrawlerComponent>")
        .Abstract();
    configs.Type<configs::EventCrawlerData>("EventCrawlerData");
}

void RegisterRatings(korv::TypeRegistrar& registrar) {
    registrar.Type<Ratings>("Ratings", "tamrows::modules::Ratings");
    korv::Serialization::RegisterType<Ratings>();
    korv::Serialization::RegisterType<RatingCompletionResponse>();
    detail::RegisterRequest<Ratings, Ratings::StartRating>(registrar, "StartRating", "tamrows::modules::Ratings::StartRating");
    detail::RegisterRequest<Ratings, Ratings::FinishRating>(registrar, "FinishRating", "tamrows::modules::Ratings::FinishRating");
    detail::RegisterRequest<Ratings, Ratings::GetLeaderboardPlace>(registrar, "GetLeaderboardPlace",
                                                                  "tamrows::modules::Ratings::GetLeaderboardPlace");
    detail::RegisterRequest<Ratings, Ratings::GetLeaderboards>(registrar, "GetLeaderboards", "tamrows::modules::Ratings::GetLeaderboards");
}

}  // namespace

void RegisterEventModuleTypes(korv::TypeRegistrar& registrar) {
    RegisterEventConfigKinds(registrar);
    RegisterGameEvents(registrar);
    RegisterRatings(registrar);
    // The leaderboards: instances made at the server's start, the player's record refreshed after a
    // level-up.
    korv::Serialization::RegisterType<LeaderboardUtilities::LeaderboardBinaryInfo>();
    korv::Serialization::RegisterType<LeaderboardUserInfo>();
    configs::LeaderboardUserInfoSource::Set([] { return LeaderboardUserInfo::CurrentPlayer().ToByteArray(); });
    TamrowsSharedLogic::SetInitStep(TamrowsSharedLogic::InitStep::Leaderboards, &LeaderboardUtilities::CreateLeaderboards);
    LevelUpHook::Set(&LeaderboardUtilities::UpdateUserInfoInLeaderboards);
}

}  // namespace tamrows::modules

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::CartGameEventData::Amount>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CartGameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CartGameEventData::Amount)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CartOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EventCrawlerComponent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EventCrawlerData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::EventCrawlerData, tamrows::configs::EventCrawlerComponent>)

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::configs::CartProgress)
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
KORV_SERIALIZER_INSTANCE(tamrows::modules::LeaderboardUserInfo)
KORV_SERIALIZER_INSTANCE(tamrows::modules::LeaderboardUtilities::LeaderboardBinaryInfo)
KORV_SERIALIZER_INSTANCE(tamrows::modules::RatingCompletionResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::FinishRating)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::GetLeaderboardPlace)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::GetLeaderboards)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::StartRating)
KORV_SERIALIZER_INSTANCE(tamrows::modules::StartParallelEventResponse)
