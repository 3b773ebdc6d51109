#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/runtime/response.h"
#include "shared/runtime/server_post_operation.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {

// One ranked player of a leaderboard as the client lists it.
class LeaderboardUser {
public:
    std::optional<std::string> id;
    std::int32_t score = 0;
    std::optional<std::vector<std::uint8_t>> payload;

    BOOST_DESCRIBE_CLASS(LeaderboardUser, (), (id, score, payload), (), ())
};

// The answer of a leaderboard listing: every ranked player in the service's order, and the
// player's place shown before this listing.
class LeaderboardResponse : public korv::Response {
public:
    std::vector<LeaderboardUser> result;
    std::int32_t prevPlace = 0;

    BOOST_DESCRIBE_CLASS(LeaderboardResponse, (korv::Response), (result, prevPlace), (), ())
};

// The scoring system of an event whose players compete in groups on a leaderboard; groups, tiers
// and awards come from a ratings config. Only runs launched by a calendar start-up get a
// leaderboard. The service calls run on the server after the request.
class GameEventScoringSystemWithLeaderboards : public GameEventScoringSystem, public korv::IServerPostOperation {
public:
    std::shared_ptr<RatingsConfig> config;
    // The score needed before the player enters a leaderboard.
    std::int32_t minScoreForLeaderboard = 100;
    // The final place moves the player's leaderboard tier.
    bool affectsLeaderboardTier = true;

    // "Leaderboard score [" + fileId + "] " + displayNameExtra.
    std::string displayName() const override;

    // "ge.{event id key}.{fileId}.{launchId}": the instance the server's start-up creates for a run.
    std::string GetLeaderboardId(std::int32_t launchId) const;
    // The player's group leaderboard; none without storage.
    std::optional<std::string> GetLeaderboardId() const;
    // The player has been registered on a leaderboard.
    bool HasLeaderboard() const;
    // The place last shown or confirmed; 0 for none.
    std::int32_t lastViewedPlace() const;
    // The player's tier at registration; 0 without storage.
    std::int32_t tier() const;

    // Counts the amount into the storage (created when missing, also outside a run): `amount` when
    // `set`, else added; a negative amount changes nothing. Reaching minScoreForLeaderboard queues
    // this component as a post-operation of the current request (none outside a request).
    // Answers the new score, 0 when nothing was counted.
    std::int32_t AddScore(std::int32_t amount, bool set) const;
    // after = AddScore(amount, false) and true; without storage nothing is counted and the answer
    // is false, so the inventory records no award that did not happen.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The stored score; 0 without storage.
    std::int32_t resourceCount() const override;
    // Empties the stored leaderboard id (creating the storage when missing).
    void UnlinkFromLeaderboards() const;

    // Server, after the request: sets the player's score on the stored leaderboard, or registers
    // the player on the run's instance and stores the leaderboard id and tier it answered. Nothing
    // for a run not launched by a calendar start-up, without storage or without config. A failing
    // service call fails the task.
    korv::Task<void> ServerPostOperation() override;
    // The player's place (rank + 1) on the stored leaderboard, stored as lastPlace when
    // `updateLastPlace`; 0 without a leaderboard; the stored lastPlace when the answer names
    // another player or the service fails with its leaderboard error. Other failures fail the task.
    korv::Task<std::int32_t> GetConfirmedLeaderboardPlace(bool updateLastPlace) const;
    // Lists the stored leaderboard's ranks into `response`; the player's rank becomes lastPlace and
    // the previous one prevPlace. Fails with "User does not have leaderboard for this event"
    // without a leaderboard.
    korv::Task<void> GetLeaderboards(LeaderboardResponse& response) const;
    // The end of the run: the confirmed place moves the player's leaderboard tier (when the system
    // affects it) and pays the placement award of the tier at registration into `response`.
    korv::Task<> EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;
    // The placement award of config for the tier (clamped) and place, awarded with a
    // GameEventLeaderboard transaction; none for place 0 or without config.
    std::vector<ItemStack> AwardForLeaderboardPlacements(std::int32_t tier, std::int32_t placement) const;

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

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::LeaderboardUser)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::LeaderboardResponse)
// Stored field by field in the event record's component slot.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::LeaderboardSystemStorage)

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventScoringSystemWithLeaderboards)
