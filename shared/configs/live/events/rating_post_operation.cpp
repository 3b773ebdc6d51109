/*
 * Carries the current player's rating score to the leaderboard service in one coroutine. Without a
 * running rating it ends early. Otherwise a usable stored leaderboard id leads to a plain score
 * update, while a missing, empty or skip-listed one leads to registration on the period's
 * instance. Registration writes the id it gets back into the ratings facts, and that id is what
 * lets a later run take the short path.
 */
#include <memory>
#include <string>

#include <fmt/format.h>

#include "shared/configs/live/events/detail/leaderboard_records.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/contracts/leaderboards.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

using detail::PlayerScore;
using detail::ToPivotTime;
using detail::ToTimestamp;

korv::Task<void> RatingsGlobalConfig::ServerPostOperation() {
    auto scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
    korv::Profile* profile = korv::Profile::current();
    IRatingsFacts* ratings = profile ? IRatingsFacts::Of(*profile, false) : nullptr;
    if (!ratings || !ratings->GetRating() || ratings->GetEndTime().Passed()) co_return;
    // Id, time and score are read before the first co_await, so whichever path is taken sends the
    // values the run began with.
    const std::string playerId = profile->id();
    const korv::Timestamp now = korv::GameTime::time();
    const auto score = PlayerScore(playerId, ratings->GetScore());

    const std::optional<std::string> stored = ratings->GetLeaderboardId();
    // An id such as "ratings.1.19993_7" is skip-listed, so it falls through to a new registration,
    // which replaces it.
    if (stored && !stored->empty() && !IsSkipListed(*stored)) {
        std::shared_ptr<quarnel::tle::ITLELeaderboard> leaderboard =
            co_await scheduler->GetTLELeaderboard(stored, korv::CancellationToken());
        quarnel::tle::PlayerScoreRequest request;
        request.PlayerScore = score;
        request.PivotTime = ToPivotTime(now);
        co_await leaderboard->SetPlayerScore(request, korv::CancellationToken());
        co_return;
    }

    const Rating& rating = *ratings->GetRating();
    // The id comes from the stored start time rather than from now, so a late registration still
    // reaches the instance of its own period.
    const std::string instanceId = rating.GetLeaderboardId(ratings->GetStartTime(), profile->GetModule<Status>(true).cheater);
    std::shared_ptr<quarnel::tle::ITLEInstance> instance =
        co_await scheduler->GetTLEInstance(instanceId, korv::CancellationToken());
    std::shared_ptr<quarnel::tle::TLEInstanceProperties> properties =
        co_await instance->GetProperties(korv::CancellationToken());
    // This group combines level band and leaderboard tier. It is what the service and the log line
    // receive as tier, unlike the plain leaderboard tier stored further down.
    const std::int32_t group = rating.config ? rating.config->GetCurrentPlayerGroup() : 0;
    quarnel::tle::PlayerRegistrationRequest request;
    request.Tier = static_cast<std::uint32_t>(group);
    request.BinaryPayload = LeaderboardUserInfoSource::CurrentPlayer();
    request.PivotTime = ToPivotTime(now);
    request.PlayerScore = score;
    // Without a config or properties, grouping counts as unfinished and new baskets may be opened.
    // With a grouping duration of 30 hours, a player registering 31 hours after the instance's
    // start can only fill an existing basket.
    const bool groupingFinished = rating.config && properties && rating.config->GroupingFinished(ToTimestamp(properties->StartTime));
    request.Strategy = groupingFinished ? quarnel::tle::RegistrationStrategy::FillExistingBasket
                                        : quarnel::tle::RegistrationStrategy::FillOrCreateNewBasket;
    std::shared_ptr<quarnel::tle::ITLELeaderboard> leaderboard =
        co_await instance->RegisterPlayer(std::move(request), korv::CancellationToken());
    std::shared_ptr<quarnel::tle::TLELeaderboardProperties> placed = co_await leaderboard->GetLeaderboardProperties();

    // The awaits may have moved the flow on; the module is taken again from the profile.
    ratings = IRatingsFacts::Of(*profile, false);
    const IGameEventsFacts* events = IGameEventsFacts::Of(*profile);
    const std::int32_t tier = events ? events->GetLeaderboardTier() : 0;
    // Without properties the id is nullopt, which the log shows as empty text.
    const std::optional<std::string> leaderboardId = placed ? placed->Id : std::nullopt;
    ratings->SetLeaderboardId(leaderboardId);
    ratings->SetTier(tier);

    korv::Logger::Current().Log(fmt::format("LEADERBOARDS created player entry for {} score {} id {} tier {}", playerId,
                                            ratings->GetScore(), leaderboardId.value_or(std::string()), group));
    StatEvent entry("RatingGroupEntry");
    entry.DetailSingle(leaderboardId).Amount(static_cast<float>(tier)).SetItem(this, 0);
    entry.Send();
}

}  // namespace tamrows::configs
