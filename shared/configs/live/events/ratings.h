#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/new.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/server_post_operation.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"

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
    // The current player's group: the level band by levelSplit, then (with m > 0 tiers) times m
    // plus the player's leaderboard tier clamped to the tiers.
    std::int32_t GetCurrentPlayerGroup() const;
    // startDate + leaderboardGroupingDuration has passed.
    bool GroupingFinished(korv::Timestamp startDate) const;
    bool GroupingFinished(const CalendarGameEventStartup& startup) const;
    // The award of `place` (from 1) in the tier's table: the entry with the largest first place
    // not above it; null for place 0 or below, without tiers, or when no bracket starts low
    // enough.
    const std::vector<ItemStack>* PlacementAward(std::int32_t tier, std::int32_t place) const;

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

    ~Rating() override = 0;

    // Whether the player may start the rating now; the base: StartDate has passed and EndDate
    // has not.
    virtual bool CanStart() const;
    virtual korv::Timestamp StartDate() const = 0;
    virtual korv::Timestamp EndDate() const = 0;
    // The length of one period; zero: the whole window is one period.
    virtual korv::Duration Duration() const = 0;
    // The leaderboard id of the period starting at `startTime`: the kind's base id, ".fix" appended
    // while it is on the skip list, then ".cheater" for a test account.
    std::string GetLeaderboardId(korv::Timestamp startTime, bool isCheater) const;

    BOOST_DESCRIBE_CLASS(Rating, (GameItemComponent), (config, minScoreForLeaderboard, affectsLeaderboardTier, skin), (), ())

protected:
    // The kind's id before the skip list and the test-account suffix.
    virtual std::string BaseLeaderboardId(korv::Timestamp startTime) const = 0;
};
inline Rating::~Rating() = default;

// A rating with its own window, divided into periods of `duration`.
class CalendarRating : public Rating {
public:
    korv::Timestamp start;
    korv::Timestamp end;
    korv::Duration duration;

    // "Rating from dd-MM to dd-MM" of start and end.
    std::string displayName() const override;
    // The base test, and the player is on the time-pressing event chain.
    bool CanStart() const override;
    korv::Timestamp StartDate() const override { return start; }
    korv::Timestamp EndDate() const override { return end; }
    korv::Duration Duration() const override { return duration; }

    BOOST_DESCRIBE_CLASS(CalendarRating, (Rating), (start, end, duration), (), ())

protected:
    // "ratings.{fileId}.{day of startTime}".
    std::string BaseLeaderboardId(korv::Timestamp startTime) const override;
};

// A rating that runs with a calendar start-up's event.
class EventRating : public Rating {
public:
    std::shared_ptr<CalendarGameEventStartup> startup;

    // "Rating for event " + the start-up's event name.
    std::string displayName() const override;
    // The base test, and the start-up's event is active for the player.
    bool CanStart() const override;
    // The start-up's startDate and endDate; null times without a start-up.
    korv::Timestamp StartDate() const override;
    korv::Timestamp EndDate() const override;
    // EndDate() - StartDate().
    korv::Duration Duration() const override;

    BOOST_DESCRIBE_CLASS(EventRating, (Rating), (startup), (), ())

protected:
    // "ge.{the event's item id text}.{the start-up's fileId}.{its launch id by start date}".
    std::string BaseLeaderboardId(korv::Timestamp startTime) const override;
};

// The rating that calendar event start-ups name; it has no dates of its own.
class StandardEventRating : public Rating {
public:
    std::optional<std::string> ratingName = std::string("standard event rating");

    // ratingName.
    std::string displayName() const override { return ratingName.value_or(std::string()); }
    // Always true.
    bool CanStart() const override { return true; }
    korv::Timestamp StartDate() const override { return korv::Timestamp::Null; }
    korv::Timestamp EndDate() const override { return korv::Timestamp::Null; }
    korv::Duration Duration() const override { return korv::Duration::Zero; }

    BOOST_DESCRIBE_CLASS(StandardEventRating, (Rating), (ratingName), (), ())

protected:
    // "ge.standard.{day of startTime}".
    std::string BaseLeaderboardId(korv::Timestamp startTime) const override;
};

class RatingsGlobalConfig;
// The generic base of RatingsGlobalConfig.
using RatingsGlobalConfigBase = GameItemContainerSingleton<RatingsGlobalConfig, Rating>;

// The singleton container of the ratings, with the rating score's icon. Rating score is its
// special reward; the player's rating state is the Ratings module's (IRatingsFacts). Once the
// score reaches the leaderboard minimum, every request that changes it queues this config as a
// server post-operation that places the player on a leaderboard of the leaderboard service or
// updates the score there.
class RatingsGlobalConfig : public RatingsGlobalConfigBase, public ISpecialReward, public korv::IServerPostOperation {
public:
    // The skip list of leaderboard ids.
    static const std::vector<std::string> BannedTleIds;

    std::shared_ptr<Icon> scoreIcon;
    // The player level from which the client takes part in ratings.
    std::int32_t minLevel = 0;

    // The rating to start and its window.
    struct NextRating {
        std::shared_ptr<Rating> rating;
        korv::Timestamp start = korv::Timestamp::Never;
        korv::Timestamp end = korv::Timestamp::Never;
    };
    // The first rating running now that may start; else the first startable rating that is not
    // the standard one; else the rating of the first calendar event start-up running now (over
    // all events in config order); else none with Never twice.
    NextRating GetNextRating() const;
    // Sets (`set`) or adds the player's rating score; a negative amount or no running rating
    // changes nothing and answers 0. Reaching minScoreForLeaderboard queues this config as a
    // post-operation of the current request (none outside a server request). Answers the new
    // score.
    std::int32_t AddScore(std::int32_t amount, bool set) const;
    // Whether the stored leaderboard id begins with a skip-listed id followed by "_"; such an
    // entry is not updated, the player is registered anew.
    static bool IsSkipListed(const std::string& leaderboardId);

    // While the player's rating runs, after = AddScore(amount, false) and true; otherwise the
    // score is dropped and the answer false.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Fails with NotSupportedException "Ratings score cannot be subtracted".
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The Ratings module's score; 0 without one.
    std::int32_t resourceCount() const override;
    std::shared_ptr<Icon> resourceIcon() const override { return scoreIcon; }
    // The scoring systems' shared texts.
    korv::localization::Lkey<> resourceName() const override;
    korv::localization::Lkey<> resourceDescription() const override;
    SpecialRewardType type() const override { return SpecialRewardType::GameEvent; }

    // Server only, after the request: updates the player's score on the stored leaderboard, or
    // registers the player on the instance of the running rating's period and stores the
    // leaderboard id and tier it answered; logs and reports the registration. A failing service
    // call fails the task and the profile keeps what it had.
    korv::Task<void> ServerPostOperation() override;

    BOOST_DESCRIBE_CLASS(RatingsGlobalConfig, (RatingsGlobalConfigBase), (scoreIcon, minLevel), (), ())
};

}  // namespace tamrows::configs

// Ratings are abstract and persisted as references (packed ids): the default instance the
// serializer would make for a missing one does not exist.
template <>
struct korv::New<tamrows::configs::Rating> {
    [[noreturn]] static std::shared_ptr<tamrows::configs::Rating> CreateShared() { tamrows::configs::detail::ThrowConfigReadByValue(); }
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CalendarRating)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EventRating)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::RatingsGlobalConfig, tamrows::configs::Rating>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::Rating)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RatingsConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RatingsGlobalConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RatingsTierConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StandardEventRating)
