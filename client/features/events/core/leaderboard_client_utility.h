#pragma once

#include <cstdint>
#include <memory>

#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The player's current place on the leaderboards of event scoring systems, cached for the whole
// process (re-initialisations keep it). One entry per scoring component: the place task of the
// last query with the score and last viewed place it was made at, valid for CacheUpdateTime
// seconds of engine time. Read by the event screens' rating widget, kept fresh by the event's
// leaderboard subsystem. Main thread.
class LeaderboardClientUtility {
public:
    // How long a query's answer stays valid, in seconds of engine time.
    static constexpr float CacheUpdateTime = 300;

    // The player's current place (0 when none). Without a leaderboard yet: 0 at once, no request.
    // While the component's entry is valid (younger than CacheUpdateTime, the same score and last
    // viewed place) its task is given again, running, finished or faulted; otherwise a new
    // GameEvents.GetLeaderboardPlace is sent and its task kept.
    static korv::Task<std::int32_t> GetCurrentPlace(const std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards>& leaderboards);

    // Forgets every entry (tests).
    static void Clear();
};

}  // namespace tamrows::client
