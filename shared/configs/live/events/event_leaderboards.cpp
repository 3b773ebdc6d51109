/*
 * Keeps a player's event score in the component storage of the profile and mirrors it to a
 * leaderboard service once the request is over. AddScore changes the stored score and, from the
 * entry threshold on, queues this component; ServerPostOperation then either sends the score to
 * the stored leaderboard or registers the player and stores the id and tier. Place lookups,
 * listings and the closing award all build on that stored id, so registration has to come first.
 * Coroutines that write the storage after an await fetch it again before doing so.
 */
#include "shared/configs/live/events/event_leaderboards.h"

#include <fmt/format.h>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/events/detail/leaderboard_records.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/leaderboard_places.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/contracts/leaderboards.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
std::string GameEventScoringSystemWithLeaderboards::displayName() const {
    return "Leaderboard score [" + std::to_string(static_cast<std::int32_t>(fileId)) + "] " + displayNameExtra.value_or("");
}

// Names the run's instance, not the group leaderboard whose id the other overload reads from
// storage. Event id "x", fileId 3 and launch 12 give "ge.x.3.12"; without an owner the event part
// is empty, "ge..3.12".
std::string GameEventScoringSystemWithLeaderboards::GetLeaderboardId(std::int32_t launchId) const {
    const GameEventData* event = owner();
    return fmt::format("ge.{}.{}.{}", event ? event->id() : std::string(), static_cast<std::int32_t>(fileId), launchId);
}

std::optional<std::string> GameEventScoringSystemWithLeaderboards::GetLeaderboardId() const {
    LeaderboardSystemStorage* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->leaderboardId : std::nullopt;
}

bool GameEventScoringSystemWithLeaderboards::HasLeaderboard() const {
    const auto id = GetLeaderboardId();
    // Unregistered has two forms: no id before the first registration, and an empty one after
    // UnlinkFromLeaderboards.
    return id && !id->empty();
}

std::int32_t GameEventScoringSystemWithLeaderboards::lastViewedPlace() const {
    LeaderboardSystemStorage* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->lastPlace : 0;
}

std::int32_t GameEventScoringSystemWithLeaderboards::tier() const {
    LeaderboardSystemStorage* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->tier : 0;
}

std::int32_t GameEventScoringSystemWithLeaderboards::AddScore(std::int32_t amount, bool set) const {
    auto* storage = GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false);
    // The 0 for a negative amount means nothing was counted; the stored score may be higher. An
    // amount of 0 passes, and with `set` it resets the score.
    if (!storage || amount < 0) return 0;
    storage->score = set ? amount : korv::WrapAdd(storage->score, amount);
    // With the default threshold of 100, 60 + 30 = 90 stays local while 60 + 50 = 110 queues the
    // operation. Each later call that leaves the score at or above the threshold queues again,
    // which is how a registered player's new score reaches the service.
    if (storage->score >= minScoreForLeaderboard) {
        // The queue receives shared ownership, because the operation runs after this call has
        // returned. If the cast yields null, the score is still stored but nothing is queued.
        if (auto self = std::dynamic_pointer_cast<korv::IServerPostOperation>(SharedFromOwner())) {
            korv::ProfileUpdatingScope::AddDelayedOperation(std::move(self));
        }
    }
    return storage->score;
}

bool GameEventScoringSystemWithLeaderboards::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    // Without the player's record of a running event there is nowhere to count.
    if (!GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false)) return false;
    after = AddScore(amount, false);
    return true;
}

std::int32_t GameEventScoringSystemWithLeaderboards::resourceCount() const {
    LeaderboardSystemStorage* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->score : 0;
}

void GameEventScoringSystemWithLeaderboards::UnlinkFromLeaderboards() const {
    // Only the id is cleared; score, lastPlace and tier stay. The next ServerPostOperation
    // therefore takes the registration path again and carries the kept score over.
    if (auto* storage = GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false)) storage->leaderboardId = std::string();
}

korv::Task<void> GameEventScoringSystemWithLeaderboards::ServerPostOperation() {
    auto scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
    korv::Profile* profile = korv::Profile::current();
    GameEventProgress* progress = nullptr;
    const auto startup = std::dynamic_pointer_cast<CalendarGameEventStartup>(GetCurrentStartup(progress));
    auto* storage = GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false);
    // All preconditions are tested before the first await, so a run that does not qualify causes
    // no service call.
    if (!profile || !startup || !storage || !config) co_return;
    const std::string playerId = profile->id();
    // Score and time are copied here, so the request built after an await still describes the
    // moment the operation began.
    const std::int32_t score = storage->score;
    const korv::Timestamp now = korv::GameTime::time();

    // A registered player needs only the score replaced. The whole stored total is sent, not the
    // latest gain, so sending it twice does not count it twice.
    if (storage->leaderboardId && !storage->leaderboardId->empty()) {
        auto leaderboard = co_await scheduler->GetTLELeaderboard(storage->leaderboardId, korv::CancellationToken());
        quarnel::tle::PlayerScoreRequest request;
        request.PlayerScore = detail::PlayerScore(playerId, score);
        request.PivotTime = detail::ToPivotTime(now);
        co_await leaderboard->SetPlayerScore(std::move(request), korv::CancellationToken());
        co_return;
    }

    // The name comes from the run's launch id, so players of the same run address the same
    // instance.
    auto instance = co_await scheduler->GetTLEInstance(GetLeaderboardId(startup->launchIdByStartDate()), korv::CancellationToken());
    const std::int32_t group = config->GetCurrentPlayerGroup();
    quarnel::tle::PlayerRegistrationRequest request;
    // This is the group from the ratings config, a separate value from the leaderboard tier stored
    // further down. The field is unsigned, so the group must not be negative: -1 would become
    // 4294967295.
    request.Tier = static_cast<std::uint32_t>(group);
    request.BinaryPayload = LeaderboardUserInfoSource::CurrentPlayer();
    request.PivotTime = detail::ToPivotTime(now);
    request.PlayerScore = detail::PlayerScore(playerId, score);
    // While grouping is open a registration may start a new basket; once it has finished, a late
    // player can only fill an existing one.
    request.Strategy = config->GroupingFinished(*startup) ? quarnel::tle::RegistrationStrategy::FillExistingBasket
                                                          : quarnel::tle::RegistrationStrategy::FillOrCreateNewBasket;
    auto leaderboard = co_await instance->RegisterPlayer(std::move(request), korv::CancellationToken());
    auto placed = co_await leaderboard->GetLeaderboardProperties();

    // The awaits may have moved the flow on: the storage and the module are taken again.
    const IGameEventsFacts* events = IGameEventsFacts::Of(*profile);
    const std::int32_t tier = events ? events->GetLeaderboardTier() : 0;
    // When the service returns no properties the id stays unset, so the next queued operation
    // tries to register again.
    const std::optional<std::string> leaderboardId = placed ? placed->Id : std::nullopt;
    storage = GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false);
    // If the storage is gone by now, id and tier are not kept, but the log line and the stat event
    // below are still sent.
    if (storage) {
        storage->leaderboardId = leaderboardId;
        storage->tier = tier;
    }
    korv::Logger::Current().Log(fmt::format("LEADERBOARDS created player entry for {} score {} id {} tier {}", playerId, score,
                                            leaderboardId.value_or(std::string()), group));
    StatEvent entry("RatingGroupEntry");
    entry.DetailSingle(leaderboardId).Amount(static_cast<float>(tier)).SetItem(owner(), static_cast<std::int32_t>(fileId));
    entry.Send();
}

korv::Task<std::int32_t> GameEventScoringSystemWithLeaderboards::GetConfirmedLeaderboardPlace(bool updateLastPlace) const {
    const std::optional<std::string> leaderboardId = GetLeaderboardId();
    if (!leaderboardId || leaderboardId->empty()) co_return 0;
    const std::optional<std::int32_t> place = co_await LeaderboardPlaces::ConfirmedPlace(*leaderboardId, korv::Profile::current()->id());
    auto* storage = GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false);
    // An unconfirmed place falls back to the last known one and leaves lastPlace as it was, so a
    // passing service failure does not erase it.
    if (!place) co_return storage ? storage->lastPlace : 0;
    if (updateLastPlace && storage) storage->lastPlace = *place;
    co_return *place;
}

korv::Task<void> GameEventScoringSystemWithLeaderboards::GetLeaderboards(LeaderboardResponse& response) const {
    const std::optional<std::string> leaderboardId =
        GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false) ? GetLeaderboardId() : std::nullopt;
    // Fail must not return, since the next statement dereferences the id.
    if (!leaderboardId || leaderboardId->empty()) ExceptionExtensions::Fail(this, "User does not have leaderboard for this event");
    const std::optional<std::int32_t> own = co_await LeaderboardPlaces::List(*leaderboardId, korv::Profile::current()->id(), response);
    auto* storage = GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false);
    // The old place has to be saved before it is overwritten: with lastPlace 8 and an own place of
    // 5, the response gets prevPlace 8 and the storage 5. If the player is not in the list,
    // neither is changed here.
    if (own && storage) {
        response.prevPlace = storage->lastPlace;
        storage->lastPlace = *own;
    }
    LeaderboardPlaces::SendListed(*leaderboardId, response.prevPlace, storage ? storage->lastPlace : 0);
}

// MoveTier changes the player's ongoing leaderboard tier, while tier() reads the one stored at
// registration. The award thus follows the tier the player competed in, not the one just reached.
// A player without a leaderboard arrives here with place 0.
korv::Task<> GameEventScoringSystemWithLeaderboards::EventCompleted(GameEventProgress&, GameEventCompletionResponse& response) const {
    const std::int32_t place = co_await GetConfirmedLeaderboardPlace(true);
    if (affectsLeaderboardTier && config) LeaderboardPlaces::MoveTier(place, *config);
    response.ratingAwards = AwardForLeaderboardPlacements(tier(), place);
    response.ratingPlace = place;
}

std::vector<ItemStack> GameEventScoringSystemWithLeaderboards::AwardForLeaderboardPlacements(std::int32_t tier,
                                                                                           std::int32_t placement) const {
    // Config goes on as a raw pointer that may be null; the callee handles that case, unlike
    // MoveTier above, which takes a reference and needs the check.
    return LeaderboardPlaces::AwardPlacement(config.get(), tier, placement);
}

}  // namespace tamrows::configs
