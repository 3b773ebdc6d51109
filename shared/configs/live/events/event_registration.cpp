#include "shared/configs/catalog/core/detail/area_registration.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/configs/live/events/detail/event_registration_parts.h"
#include "shared/configs/live/events/cheat_rating_score.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/leaderboard_tier_configuration.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/config_types.h"
#include "shared/runtime/game_time.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/status_requests.h"

namespace tamrows::configs::detail {
namespace {

// The parallel-start component of every loaded game event that has one, in config order.
std::vector<std::shared_ptr<GameItemComponent>> ParallelStartups() {
    std::vector<std::shared_ptr<GameItemComponent>> startups;
    for (const auto& event : GameData::All<GameEventData>()) {
        if (auto startup = event->GetComponent<ParallelGameEventStartup>()) startups.push_back(std::move(startup));
    }
    return startups;
}

// The login step after a long absence: the player's leaderboard tier drops by one while it is at
// least 1 (judged against the previous login time, before the login renews it).
korv::Task<void> DropLeaderboardTierAfterAbsence(Status& status, const Status::AuthRequest&, AuthResponseData&) {
    const GlobalConfigs* global = GlobalConfigs::Instance();
    const LeaderboardTierConfiguration settings = global ? global->leaderboardTierConfig : LeaderboardTierConfiguration();
    IGameEventsFacts* events = IGameEventsFacts::Current(false);
    if (events && settings.AbsentTooLong(status.lastAuth, korv::GameTime::time()) && events->GetLeaderboardTier() >= 1) {
        events->SetLeaderboardTier(events->GetLeaderboardTier() - 1);
    }
    return korv::Task<void>::Completed();
}

}  // namespace

// Ratings, game events, their start-ups, schedulers, scoring, kinds and event economy. Bases are
// declared before the classes deriving from them.
void RegisterEventConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    RegisterEventDefinition(configs);
    RegisterStartups(configs);
    RegisterRatings(configs);
    RegisterScoring(configs);
    RegisterChainAndDrops(configs);
    RegisterEventKinds(configs);
    RegisterEventEconomy(configs);
    // The start-ups' per-run storages, written by type inside the records' slots.
    korv::Serialization::RegisterType<ChainGameEventStartup::ChainStartupStorage>();
    korv::Serialization::RegisterType<AdminGameEventStartupData>();
    RegisterEventKindStorages();
    PrecomputedItemsCache::parallelStartupsSource = ParallelStartups;
    RegisterRatingCheats(registrar);
    LoginSteps::Set(LoginStep::LeaderboardTierFallback, DropLeaderboardTierAfterAbsence);
}

}  // namespace tamrows::configs::detail
