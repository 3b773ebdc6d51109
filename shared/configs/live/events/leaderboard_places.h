#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {

// What the event leaderboards and the ratings do alike with a player's leaderboard: ask the
// service for the player's place, list a leaderboard, move the player's leaderboard tier by a
// final place and pay a placement award. The service is the leaderboard scheduler of the server's
// service locator (SharedLogicBase::ContextService). Inside a request, on the profile's thread.
class LeaderboardPlaces {
public:
    // The player's place (rank + 1) on the leaderboard; none when the answer has no score of the
    // player, or when the service fails with its leaderboard error (TLELeaderboardException).
    // Other failures fail the task.
    static korv::Task<std::optional<std::int32_t>> ConfirmedPlace(std::string leaderboardId, std::string playerId);
    // Appends every rank of the leaderboard to response.result in the service's order (player id,
    // score, payload) and answers the player's place (rank + 1), none when the player is not
    // ranked.
    static korv::Task<std::optional<std::int32_t>> List(std::string leaderboardId, std::string playerId,
                                                        LeaderboardResponse& response);
    // Sends "LeaderboardGet" with the leaderboard id as detail and the place before and after.
    static void SendListed(const std::string& leaderboardId, std::int32_t previousPlace, std::int32_t place);
    // The current player's leaderboard tier moves one up for a place from 1 to the config's
    // lastPromotionPlace while below the top tier (the global tier count minus 1), else one down for
    // a place at or after firstDemotionPlace while above 0. Nothing without the GameEvents facts.
    static void MoveTier(std::int32_t place, const RatingsConfig& config);
    // The config's award for the tier and place, awarded with a GameEventLeaderboard transaction;
    // empty for place 0, without config or without a bracket.
    static std::vector<ItemStack> AwardPlacement(const RatingsConfig* config, std::int32_t tier, std::int32_t place);
};

}  // namespace tamrows::configs
