/*
 * Answers the player's leaderboard place from a process-wide map of query tasks, one entry per
 * scoring component. GetCurrentPlace first sweeps dead keys, then compares the stored score and
 * last viewed place with the component's current ones, and either hands out the stored task or
 * replaces it with a new LeaderboardPlaceQuery. Callers inside the validity window share one task,
 * and so share its result or its failure.
 */
#include "client/features/events/core/leaderboard_client_utility.h"

#include <map>
#include <utility>

#include "client/kernel/engine_seams.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client {

namespace {

// One component's last place query.
struct LeaderboardPlaceCache {
    std::int32_t lastViewedPlace = 0;
    std::int32_t score = 0;
    float expire = 0;
    korv::Task<std::int32_t> loadTask;
};

using LeaderboardPlaceKey = std::weak_ptr<configs::GameEventScoringSystemWithLeaderboards>;

// Keyed by the component itself, not its address: an entry of a component the configs dropped is
// never handed to a new one made at the same address, and is swept at the next query.
std::map<LeaderboardPlaceKey, LeaderboardPlaceCache, std::owner_less<LeaderboardPlaceKey>>& LeaderboardPlaceEntries() {
    // Allocated once and not deleted, so neither the map nor the tasks in it are destroyed during
    // static destruction at exit.
    static auto* entries = new std::map<LeaderboardPlaceKey, LeaderboardPlaceCache, std::owner_less<LeaderboardPlaceKey>>();
    return *entries;
}

korv::Task<std::int32_t> LeaderboardPlaceQuery(std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards) {
    auto request = std::make_shared<modules::GameEvents::GetLeaderboardPlace>();
    request->leaderboards = std::move(leaderboards);
    const std::shared_ptr<modules::LeaderboardPlaceResponse> response = co_await *request;
    // A null response is answered as 0, the same value as having no place.
    co_return response ? response->place : 0;
}

}  // namespace

korv::Task<std::int32_t> LeaderboardClientUtility::GetCurrentPlace(
    const std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards>& leaderboards) {
    if (leaderboards == nullptr || !leaderboards->HasLeaderboard()) return korv::Task<std::int32_t>::FromResult(0);
    auto& entries = LeaderboardPlaceEntries();
    std::erase_if(entries, [](const auto& entry) { return entry.first.expired(); });
    LeaderboardPlaceCache& entry = entries[leaderboards];
    const float now = Engine::Clock().time();
    const std::int32_t score = leaderboards->currentScore();
    const std::int32_t lastViewedPlace = leaderboards->lastViewedPlace();
    // A query made at time 100 serves callers until 400, but a score change at 150 sends a new one
    // at once.
    if (entry.loadTask.IsValid() && now < entry.expire && entry.score == score && entry.lastViewedPlace == lastViewedPlace) return entry.loadTask;
    entry.lastViewedPlace = lastViewedPlace;
    entry.score = score;
    entry.expire = now + CacheUpdateTime;
    // A caller still holding the earlier task keeps it; later callers get this one.
    entry.loadTask = LeaderboardPlaceQuery(leaderboards);
    return entry.loadTask;
}

void LeaderboardClientUtility::Clear() { LeaderboardPlaceEntries().clear(); }

}  // namespace tamrows::client
