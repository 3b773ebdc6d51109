#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/scoring_systems.h"

namespace tamrows::configs {

// The scoring system of an event whose players compete in groups on a leaderboard; groups, tiers
// and awards come from a ratings config.
class GameEventScoringSystemWithLeaderboards : public GameEventScoringSystem {
public:
    std::shared_ptr<RatingsConfig> config;
    // The score needed before the player enters a leaderboard.
    std::int32_t minScoreForLeaderboard = 100;
    // The final place moves the player's leaderboard tier.
    bool affectsLeaderboardTier = true;

    BOOST_DESCRIBE_CLASS(GameEventScoringSystemWithLeaderboards, (GameEventScoringSystem),
                         (config, minScoreForLeaderboard, affectsLeaderboardTier), (), ())
};

// The storage of an event leaderboard system.
class LeaderboardSystemStorage : public GameEventStorage {
public:
    std::int32_t score = 0;
    // The last place shown or confirmed, 1-based; 0 for none.
    std::int32_t lastPlace = 0;
    // The player's leaderboard tier when the entry was created.
    std::int32_t tier = 0;
    // The service's id of the player's group leaderboard; empty until registered.
    std::optional<std::string> leaderboardId;

    BOOST_DESCRIBE_CLASS(LeaderboardSystemStorage, (GameEventStorage), (score, lastPlace, tier, leaderboardId), (), ())
};

}  // namespace tamrows::configs
