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

    // Counts the amount into the storage (created when missing, also outside a run): `amount` when
    // `set`, else added; a negative amount changes nothing. Answers the new score, 0 when nothing
    // was counted. The leaderboard registration after the request comes with the leaderboard
    // service rules.
    std::int32_t AddScore(std::int32_t amount, bool set) const;
    // after = AddScore(amount, false); true.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The stored score; 0 without storage.
    std::int32_t resourceCount() const override;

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
