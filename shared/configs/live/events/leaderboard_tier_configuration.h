#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// The global settings of the player's leaderboard tier (held by the global configs): the number of
// tiers and the absence after which a returning player drops one tier.
struct LeaderboardTierConfiguration {
    // The player's tier ranges from 0 to tierCount - 1.
    std::int32_t tierCount = 3;
    // A player who authorizes after a longer absence drops one tier (not below 0).
    korv::Duration offlineTimeToFallback = korv::Duration::Days(7);

    BOOST_DESCRIBE_CLASS(LeaderboardTierConfiguration, (), (tierCount, offlineTimeToFallback), (), ())
};

}  // namespace tamrows::configs
