#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/timestamp.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class Rating;

// What the rating rules ask of the player's Ratings module: the running rating and its period,
// the score, and the leaderboard entry (id and tier at registration). The module sits above the
// configuration model and implements this interface; rules find it through the profile by the
// module's name "Ratings", as IGameEventsFacts::Of does. The profile's thread.
class IRatingsFacts {
public:
    virtual ~IRatingsFacts() = default;

    // The rating the player takes part in; null for none.
    virtual const Rating* GetRating() const = 0;
    // The rating points of the current period.
    virtual std::int32_t GetScore() const = 0;
    virtual void SetScore(std::int32_t value) = 0;
    // The leaderboard (group) the player was registered in; null or empty until then.
    virtual std::optional<std::string> GetLeaderboardId() const = 0;
    virtual void SetLeaderboardId(std::optional<std::string> value) = 0;
    // The player's leaderboard tier at registration.
    virtual std::int32_t GetTier() const = 0;
    virtual void SetTier(std::int32_t value) = 0;
    // The current period.
    virtual korv::Timestamp GetStartTime() const = 0;
    virtual korv::Timestamp GetEndTime() const = 0;

    // A rating is held and the period's end has not passed.
    bool RatingActive() const;

    // The profile's "Ratings" module as these facts, taken read-only or for writing (marked
    // changed); null when no such module is registered or it does not provide them, so such a
    // player takes part in no rating.
    static IRatingsFacts* Of(korv::Profile& profile, bool readOnly = true);
    // The current profile's facts; null without a current profile or without the facts.
    static IRatingsFacts* Current(bool readOnly = true);
};

// The current player's leaderboard payload (nick, avatar and level as a stored document), sent
// with a leaderboard registration. The game events' module installs its source at start-up;
// without one the payload is empty.
class LeaderboardUserInfoSource {
public:
    using Source = std::function<std::vector<std::uint8_t>()>;

    // Installs (or with an empty function removes) the source; the start-up thread.
    static void Set(Source source);
    // The current player's payload from the source; empty without one.
    static std::vector<std::uint8_t> CurrentPlayer();
};

}  // namespace tamrows::configs
