/*
 * Keeps the leaderboard service in step with the configs and with the player's public record.
 * CreateLeaderboards walks the ratings and the calendar runs and passes each instance to
 * CreateLeaderboard, which compares it with what the service holds and writes only on a
 * difference. Separately, UpdateUserInfoInLeaderboards queues the shared post operation, which
 * collects leaderboard ids from the profile and then sends the same record to each. The service
 * calls are awaited one after another, so data used after an await is held in locals.
 */
#include "shared/modules/events/leaderboard_utilities.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/ratings.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::modules {

using configs::RatingsConfig;

namespace {

// The seconds are rescaled to the service's ticks, so the start can be compared directly with the
// StartTime read back from an instance.
quarnel::DateTime ToServiceTime(korv::Timestamp time) {
    return quarnel::DateTime(std::chrono::duration_cast<quarnel::Ticks>(std::chrono::seconds(time.value)));
}

quarnel::TimeSpan ToServiceSpan(korv::Duration duration) {
    return std::chrono::duration_cast<quarnel::TimeSpan>(std::chrono::seconds(static_cast<std::int32_t>(duration)));
}

// A shared-logic version text as its number; unreadable or missing counts as 0.
std::int64_t VersionNumber(const std::optional<std::string>& text) {
    if (!text) return 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be a number that fits: "120" gives 120, while "120a" and an
    // overflowing value give 0. As 0 is not above a build number of 0 or more, such a version does
    // not block an update.
    return error == std::errc() && end == text->data() + text->size() ? value : 0;
}

// True for an empty text as well, since all_of holds on an empty range. The unsigned char
// parameter matters: std::isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string StartText(korv::Timestamp start) { return SharedUtils::ToStandardReadableString(start.ToDateTime(), SharedUtils::StandardDateTimeFormat); }

std::string FileIdText(const configs::GameItemComponent& component) {
    return std::to_string(static_cast<std::int32_t>(component.fileId));
}

// The instances of every rating of kind T, each named by `name`.
template <class T, class Name>
korv::Task<void> CreateRatingLeaderboards(quarnel::tle::ITLEScheduler& scheduler, Name name) {
    for (const RatingLeaderboardInstance& instance : Ratings::GetAllLeaderboardsInstances<T>()) {
        // The downcast relies on GetAllLeaderboardsInstances<T> returning ratings of kind T only.
        const auto& rating = static_cast<const T&>(*instance.rating);
        co_await LeaderboardUtilities::CreateLeaderboard(scheduler, rating.config.get(), instance.id, instance.start, rating.Duration(),
                                                         name(rating, instance.start));
    }
}

}  // namespace

std::uint32_t LeaderboardUtilities::BasketSize(const RatingsConfig& config) {
    // A soft limit of 30 gives 30; one of 150 is cut to the hard limit.
    return static_cast<std::uint32_t>(std::min(config.leaderboardGroupSoftLimit, RatingsConfig::hardLeaderboardGroupLimit));
}

korv::Task<void> LeaderboardUtilities::CreateLeaderboards(std::shared_ptr<korv::IServiceProvider> serviceLocator) {
    // This local owns the scheduler until the last await; the helpers below only borrow it by
    // reference.
    const std::shared_ptr<quarnel::tle::ITLEScheduler> scheduler =
        korv::ServiceProviderServiceExtensions::Resolve<quarnel::tle::ITLEScheduler>(serviceLocator.get());
    co_await CreateRatingLeaderboards<configs::CalendarRating>(*scheduler, [](const configs::CalendarRating& rating, korv::Timestamp start) {
        return fmt::format("Schedule {0} {1}", StartText(start), FileIdText(rating));
    });
    co_await CreateRatingLeaderboards<configs::EventRating>(*scheduler, [](const configs::EventRating& rating, korv::Timestamp start) {
        // A rating without a start-up, or whose start-up has no owner, gets an empty event name
        // instead of a null access.
        const configs::GameEventData* gameEvent = rating.startup ? rating.startup->owner() : nullptr;
        return fmt::format("90+ {0} {1} {2}", gameEvent ? gameEvent->name() : std::string(), StartText(start), FileIdText(rating));
    });
    co_await CreateRatingLeaderboards<configs::StandardEventRating>(
        *scheduler, [](const configs::StandardEventRating& rating, korv::Timestamp) { return fmt::format("Standard {0}", FileIdText(rating)); });

    for (const auto& gameEvent : configs::GameData::All<configs::GameEventData>()) {
        const auto scoring = gameEvent->GetComponent<configs::GameEventScoringSystemWithLeaderboards>();
        for (const auto& startup : gameEvent->GetComponents<configs::CalendarGameEventStartup>()) {
            // Runs that are already over get no instance; running and future ones do, so a
            // leaderboard can exist before its run begins.
            if (startup->endDate.Passed()) continue;
            const korv::Timestamp start = startup->startDate;
            const korv::Duration duration = startup->endDate - startup->startDate;
            const std::string name = gameEvent->name() + " " + StartText(start);
            // The scoring leaderboard takes its id from the launch id derived from the start date,
            // and exists only when the component has a config. It is independent of the start-up's
            // rating below; a run can have either, both or neither.
            if (scoring && scoring->config) {
                co_await CreateLeaderboard(*scheduler, scoring->config.get(), scoring->GetLeaderboardId(startup->launchIdByStartDate()), start,
                                           duration, name);
            }
            if (const auto& rating = startup->rating) {
                // Each run gets two instances that differ only in id, one for each value of the
                // cheater flag. Start, duration and name are the same.
                for (const bool cheater : {true, false}) {
                    co_await CreateLeaderboard(*scheduler, rating->config.get(), rating->GetLeaderboardId(start, cheater), start, duration, name);
                }
            }
        }
    }
}

// The strings are taken by value and so live in the coroutine, but scheduler and config are
// borrowed: the caller has to keep both alive until the task has finished.
korv::Task<void> LeaderboardUtilities::CreateLeaderboard(quarnel::tle::ITLEScheduler& scheduler, const RatingsConfig* config,
                                                         std::string id, korv::Timestamp startDate, korv::Duration duration,
                                                         std::string name) {
    if (!config || IsBlank(id) || startDate.IsNull()) co_return;
    const std::uint32_t basket = BasketSize(*config);
    const quarnel::DateTime start = ToServiceTime(startDate);
    const quarnel::TimeSpan span = ToServiceSpan(duration);
    const std::shared_ptr<quarnel::tle::ITLEInstance> instance = co_await scheduler.GetTLEInstance(id, korv::CancellationToken());
    std::shared_ptr<quarnel::tle::TLEInstanceProperties> current;
    if (instance) current = co_await instance->GetProperties(korv::CancellationToken());
    // All three values have to match to skip the write. The name and SLVersion are not compared,
    // so a changed name alone does not rewrite the payload.
    if (current && current->Duration == span && current->RatingBasketSize == basket && current->StartTime == start) co_return;
    const std::int32_t build = korv::BuildVersion::Parameters().build;
    // A newer server owns the instance.
    if (current && VersionNumber(current->SLVersion) > build) co_return;

    quarnel::tle::TLEInstanceProperties wanted;
    wanted.Id = id;
    wanted.StartTime = start;
    wanted.Duration = span;
    wanted.RatingBasketSize = basket;
    wanted.SLVersion = std::to_string(build);
    LeaderboardBinaryInfo info;
    info.name = std::move(name);
    wanted.BinaryPayload = korv::Serialization::Serialize(info);
    // Catching here lets CreateLeaderboards go on with the next instance after a failed write.
    try {
        co_await scheduler.CreateOrUpdateTLE(std::move(wanted), korv::CancellationToken());
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

void LeaderboardUtilities::UpdateUserInfoInLeaderboards() {
    korv::ProfileUpdatingScope::AddDelayedOperation(
        std::static_pointer_cast<korv::IServerPostOperation>(UpdateCurrentPlayerInfoInLeaderboardsOperation::Instance()));
}

// The function-local static is built once, on the first call, even when several threads arrive
// together; each caller gets the same pointer.
const std::shared_ptr<UpdateCurrentPlayerInfoInLeaderboardsOperation>& UpdateCurrentPlayerInfoInLeaderboardsOperation::Instance() {
    static const auto instance = std::make_shared<UpdateCurrentPlayerInfoInLeaderboardsOperation>();
    return instance;
}

korv::Task<void> UpdateCurrentPlayerInfoInLeaderboardsOperation::ServerPostOperation() {
    const std::shared_ptr<quarnel::tle::ITLEScheduler> scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
    korv::Profile* profile = korv::Profile::current();
    const configs::IGameEventsFacts* events = profile ? configs::IGameEventsFacts::Of(*profile) : nullptr;
    if (!events) co_return;
    // The id and the serialized record are taken before the first await, so the loop at the end no
    // longer reads the profile.
    const std::string playerId = profile->id();
    const std::vector<std::uint8_t> record = configs::LeaderboardUserInfoSource::CurrentPlayer();
    // The ids are collected before the first call: the records are not read across the awaits.
    std::vector<std::string> leaderboardIds;
    for (configs::GameEventProgress* progress : events->Records()) {
        if (!progress || !progress->key || progress->state == configs::GameEventProgressState::Completed) continue;
        for (const auto& system : progress->key->GetComponents<configs::GameEventScoringSystemWithLeaderboards>()) {
            std::shared_ptr<korv::AnyObjectWrapper> slot;
            // Component storage is keyed by the component's fileId. A system with no slot, no
            // leaderboard storage in it, or no id is left out.
            if (!progress->comps.TryGetValue(system->fileId, slot) || !slot) continue;
            const configs::LeaderboardSystemStorage* storage = slot->TryGetPtr<configs::LeaderboardSystemStorage>();
            if (storage && storage->leaderboardId && !storage->leaderboardId->empty()) leaderboardIds.push_back(*storage->leaderboardId);
        }
    }
    // The calls run in turn and nothing is caught here, so an exception from one ends the
    // operation and the remaining leaderboards keep their old record.
    for (const std::string& id : leaderboardIds) {
        const std::shared_ptr<quarnel::tle::ITLELeaderboard> leaderboard = co_await scheduler->GetTLELeaderboard(id, korv::CancellationToken());
        co_await leaderboard->SetPlayerData(playerId, record, korv::CancellationToken());
    }
}

}  // namespace tamrows::modules
