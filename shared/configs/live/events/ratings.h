#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

class CalendarGameEventStartup;

// The award table of one leaderboard tier: key = the first place of a bracket, value = its award.
class RatingsTierConfig {
public:
    std::vector<Dependency<std::vector<ItemStack>>> placementAwards;

    BOOST_DESCRIBE_CLASS(RatingsTierConfig, (), (placementAwards), (), ())
};

// The tiers, awards and grouping of leaderboard competitions (ratings and event leaderboards): a
// stand-alone configuration asset, not a config item.
class RatingsConfig : public korv::DataAsset {
public:
    // The largest group size.
    static constexpr std::int32_t hardLeaderboardGroupLimit = 100;

    // Players per group; the size used is the smaller of this and the hard limit.
    std::int32_t leaderboardGroupSoftLimit = 30;
    // Places 1 to this move the player one tier up.
    std::int32_t lastPromotionPlace = 9;
    // Places from this on move the player one tier down (not below 0).
    std::int32_t firstDemotionPlace = 21;
    // New groups are still opened this long after a leaderboard's start.
    korv::Duration leaderboardGroupingDuration = korv::Duration::Hours(30);
    // Ascending player levels splitting players into level bands; null counts as empty.
    std::optional<std::vector<std::int32_t>> levelSplit;
    // One award table per tier.
    std::vector<RatingsTierConfig> tiers;

    // With max > 0: tier = clamp(value, 0, max - 1) + max * tier.
    static void AddTierComputation(std::int32_t value, std::int32_t max, std::int32_t& tier) noexcept;
    // tier = tier * (n + 1) + min(k, n), k the number of split entries not above value, n their count.
    static void AddTierComputation(std::int32_t value, const std::vector<std::int32_t>& split, std::int32_t& tier);
    // The entry of tiers at `tier`, clamped; null when there are none.
    const RatingsTierConfig* GetTierConfig(std::int32_t tier) const noexcept;

    BOOST_DESCRIBE_CLASS(RatingsConfig, (korv::DataAsset),
                         (leaderboardGroupSoftLimit, lastPromotionPlace, firstDemotionPlace, leaderboardGroupingDuration,
                          levelSplit, tiers),
                         (), ())
};

// A time-limited competition ranked on a leaderboard; a component of RatingsGlobalConfig.
class Rating : public GameItemComponent {
public:
    std::shared_ptr<RatingsConfig> config;
    // The score from which the player is placed on a leaderboard.
    std::int32_t minScoreForLeaderboard = 100;
    // The final place moves the player's leaderboard tier.
    bool affectsLeaderboardTier = true;
    // The rating's look (client).
    AssetReferenceScene skin;

    BOOST_DESCRIBE_CLASS(Rating, (GameItemComponent), (config, minScoreForLeaderboard, affectsLeaderboardTier, skin), (), ())
};

// A rating with its own window, divided into periods of `duration`.
class CalendarRating : public Rating {
public:
    korv::Timestamp start;
    korv::Timestamp end;
    korv::Duration duration;

    BOOST_DESCRIBE_CLASS(CalendarRating, (Rating), (start, end, duration), (), ())
};

// A rating that runs with a calendar start-up's event.
class EventRating : public Rating {
public:
    std::shared_ptr<CalendarGameEventStartup> startup;

    BOOST_DESCRIBE_CLASS(EventRating, (Rating), (startup), (), ())
};

// The rating that calendar event start-ups name; it has no dates of its own.
class StandardEventRating : public Rating {
public:
    std::optional<std::string> ratingName = std::string("standard event rating");

    BOOST_DESCRIBE_CLASS(StandardEventRating, (Rating), (ratingName), (), ())
};

class RatingsGlobalConfig;
// The generic base of RatingsGlobalConfig.
using RatingsGlobalConfigBase = GameItemContainerSingleton<RatingsGlobalConfig, Rating>;

// The singleton container of the ratings, with the rating score's icon.
class RatingsGlobalConfig : public RatingsGlobalConfigBase {
public:
    // The skip list of leaderboard ids.
    static const std::vector<std::string> BannedTleIds;

    std::shared_ptr<Icon> scoreIcon;
    // The player level from which the client takes part in ratings.
    std::int32_t minLevel = 0;

    BOOST_DESCRIBE_CLASS(RatingsGlobalConfig, (RatingsGlobalConfigBase), (scoreIcon, minLevel), (), ())
};

}  // namespace tamrows::configs
