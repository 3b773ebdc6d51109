/*
 * Handles cheat requests that either add score for the current player or put a made-up player on a
 * leaderboard. The score requests check the caller and their input, then hand over to the rating
 * or event config. The fake-player requests find the leaderboard id, get its instance from the
 * scheduler, work out whether grouping has finished and register the result of one shared helper.
 * One of them is awaited by its caller, while the other starts a task and returns. Registration at
 * the end makes the requests known only in builds with cheats on.
 */
#include "shared/configs/live/events/cheat_rating_score.h"

#include <string>

#include "shared/configs/live/events/detail/leaderboard_records.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/contracts/leaderboards.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/profile/rng.h"
#include "shared/profile/status.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {
namespace {

// A made-up player ("fake-" and a random number from the request's source) with `score`, at the
// player's leaderboard tier with the player's record as payload.
quarnel::tle::PlayerRegistrationRequest FakePlayerRegistration(std::int32_t score, bool groupingFinished) {
    const IGameEventsFacts* events = IGameEventsFacts::Current();
    quarnel::tle::PlayerRegistrationRequest request;
    // Without event facts the tier falls back to 0, so a fake can still be built for a player with
    // no event state.
    request.Tier = static_cast<std::uint32_t>(events ? events->GetLeaderboardTier() : 0);
    request.BinaryPayload = LeaderboardUserInfoSource::CurrentPlayer();
    request.PivotTime = detail::ToPivotTime(korv::GameTime::time());
    request.PlayerScore = detail::PlayerScore("fake-" + std::to_string(RNG::AsyncRandom().Next()), score);
    // Once grouping has finished the fake may only fill a basket that exists; before that a new
    // one may be opened for it. A caller that can't tell passes false and so gets
    // FillOrCreateNewBasket.
    request.Strategy = groupingFinished ? quarnel::tle::RegistrationStrategy::FillExistingBasket
                                        : quarnel::tle::RegistrationStrategy::FillOrCreateNewBasket;
    return request;
}

// The registration of AddFakeUserToRating, on its own flow.
korv::Task<void> RegisterFakeUserToRating(std::int32_t score) {
    // The check runs inside the coroutine, so a refusal is stored in the task like any later
    // failure and doesn't reach the code that started it.
    Cheat::AssertCheater();
    const IRatingsFacts* ratings = IRatingsFacts::Current();
    if (!ratings || !ratings->GetRating()) throw korv::InvalidOperationException("The player takes part in no rating");
    // The rating is a loaded config; it outlives the awaits below.
    const Rating& rating = *ratings->GetRating();
    // The flag goes into the leaderboard id together with the rating's start time, so the fake
    // lands on the leaderboard computed for this player. Both are read before the first
    // suspension.
    const bool cheater = korv::Profile::current()->GetModule<Status>(true).cheater;
    auto scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
    auto instance = co_await scheduler->GetTLEInstance(rating.GetLeaderboardId(ratings->GetStartTime(), cheater), korv::CancellationToken());
    const auto properties = co_await instance->GetProperties(korv::CancellationToken());
    // The start time comes from the running instance, so this needs the second await. If the
    // config or the properties are null, grouping counts as unfinished.
    const bool groupingFinished = rating.config && properties && rating.config->GroupingFinished(detail::ToTimestamp(properties->StartTime));
    co_await instance->RegisterPlayer(FakePlayerRegistration(score, groupingFinished), korv::CancellationToken());
}

}  // namespace

void CheatRatingScore::Process(Cheat&) {
    Cheat::AssertCheater();
    // A negative score is dropped without an error, while 0 is still passed on.
    if (score < 0) return;
    if (const RatingsGlobalConfig* ratings = RatingsGlobalConfig::Instance()) ratings->AddScore(score, false);
}

void CheatGameEventScore::Process(Cheat&) {
    Cheat::AssertCheater();
    // A request without an event ends here quietly, just as one with a negative score does.
    if (score < 0 || !evt) return;
    evt->AddScore(score, true);
}

// Unlike the rating variant, this one awaits the registration itself, so its exceptions reach
// whoever awaits the returned task.
korv::Task<void> AddFakeUserToLeaderboards::Process(Cheat&, Inventory::RewardsResponse&) {
    Cheat::AssertCheater();
    auto scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
    GameEventProgress* progress = nullptr;
    const auto startup =
        leaderboards ? std::dynamic_pointer_cast<CalendarGameEventStartup>(leaderboards->GetCurrentStartup(progress)) : nullptr;
    // Null covers three cases: no leaderboards in the request, no current start-up, or one of
    // another kind than calendar. Past this line leaderboards is known to be set, which the calls
    // below rely on.
    if (!startup) throw korv::InvalidOperationException("The leaderboard's event is not running from a calendar start-up");
    auto instance =
        co_await scheduler->GetTLEInstance(leaderboards->GetLeaderboardId(startup->launchIdByStartDate()), korv::CancellationToken());
    // Here the start-up itself tells whether grouping is over, so the instance's properties aren't
    // fetched.
    const bool groupingFinished = leaderboards->config && leaderboards->config->GroupingFinished(*startup);
    co_await instance->RegisterPlayer(FakePlayerRegistration(score, groupingFinished), korv::CancellationToken());
}

// The score is copied into the coroutine, so the task doesn't read this request after Process has
// returned.
void AddFakeUserToRating::Process(Cheat&) {
    // Not awaited: the request is answered at once and the registration finishes by itself; its
    // failures are dropped with its task.
    (void)RegisterFakeUserToRating(score);
}

void RegisterRatingCheats(korv::TypeRegistrar& registrar) {
    // With cheats off none of the four types is registered, neither with the registrar nor for
    // serialization. A new cheat request needs both registrations below this line.
    if (!korv::BuildVersion::Cheats) return;
    // The request base lets the server create each request from its route.
    registrar.Type<CheatRatingScore>("CheatRatingScore", "tamrows::Cheat::CheatRatingScore")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    registrar.Type<CheatGameEventScore>("CheatGameEventScore", "tamrows::Cheat::CheatGameEventScore")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    registrar.Type<AddFakeUserToLeaderboards>("AddFakeUserToLeaderboards", "tamrows::Cheat::AddFakeUserToLeaderboards")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<CheatRatingScore>();
    korv::Serialization::RegisterType<CheatGameEventScore>();
    registrar.Type<AddFakeUserToRating>("AddFakeUserToRating", "tamrows::Cheat::AddFakeUserToRating")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<AddFakeUserToLeaderboards>();
    korv::Serialization::RegisterType<AddFakeUserToRating>();
}

}  // namespace tamrows::configs
