#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The global settings of the player's leaderboard tier (held by the global configs): the number of
// tiers and the absence after which a returning player drops one tier.
struct LeaderboardTierConfiguration {
    // The player's tier ranges from 0 to tierCount - 1.
    std::int32_t tierCount = 3;
    // A player who authorizes after a longer absence drops one tier (not below 0).
    korv::Duration offlineTimeToFallback = korv::Duration::Days(7);

    // Whether a player last authorized at `lastAuth` who authorizes at `now` has been away
    // longer than offlineTimeToFallback.
    bool AbsentTooLong(korv::Timestamp lastAuth, korv::Timestamp now) const noexcept {
        return (now - lastAuth).value > offlineTimeToFallback.value;
    }

    BOOST_DESCRIBE_CLASS(LeaderboardTierConfiguration, (), (tierCount, offlineTimeToFallback), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LeaderboardTierConfiguration)
