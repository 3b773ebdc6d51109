#include "shared/configs/live/events/cheat_rating_score.h"

#include <string>

#include "shared/configs/live/events/detail/leaderboard_records.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/contracts/leaderboards.h"
#include "shared/framework/extended/game_time.h"
#include "shared/framework/extended/shared_logic_base.h"
#include "shared/profile/rng.h"
#include "shared/framework/extended/build_version.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {

void CheatRatingScore::Process(Cheat&) {
    Cheat::AssertCheater();
    if (score < 0) return;
    if (const RatingsGlobalConfig* ratings = RatingsGlobalConfig::Instance()) ratings->AddScore(score, false);
}

void CheatGameEventScore::Process(Cheat&) {
    Cheat::AssertCheater();
    if (score < 0 || !evt) return;
    evt->AddScore(score, true);
}

korv::Task<void> AddFakeUserToLeaderboards::Process(Cheat&, Inventory::RewardsResponse&) {
    Cheat::AssertCheater();
    auto scheduler = korv::SharedLogicBase::ContextService<quarnel::tle::ITLEScheduler>();
    GameEventProgress* progress = nullptr;
    const auto startup =
        leaderboards ? std::dynamic_pointer_cast<CalendarGameEventStartup>(leaderboards->GetCurrentStartup(progress)) : nullptr;
    if (!startup) throw korv::InvalidOperationException("The leaderboard's event is not running from a calendar start-up");
    auto instance =
        co_await scheduler->GetTLEInstance(leaderboards->GetLeaderboardId(startup->launchIdByStartDate()), korv::CancellationToken());
    const IGameEventsFacts* events = IGameEventsFacts::Current();
    quarnel::tle::PlayerRegistrationRequest request;
    request.Tier = static_cast<std::uint32_t>(events ? events->leaderboardTier() : 0);
    request.BinaryPayload = LeaderboardUserInfoSource::CurrentPlayer();
    request.PivotTime = detail::ToPivotTime(korv::GameTime::time());
    request.PlayerScore = detail::PlayerScore("fake-" + std::to_string(RNG::AsyncRandom().Next()), score);
    request.Strategy = leaderboards->config && leaderboards->config->GroupingFinished(*startup)
                           ? quarnel::tle::RegistrationStrategy::FillExistingBasket
                           : quarnel::tle::RegistrationStrategy::FillOrCreateNewBasket;
    co_await instance->RegisterPlayer(std::move(request), korv::CancellationToken());
}

void RegisterRatingCheats(korv::TypeRegistrar& registrar) {
    if (!korv::BuildVersion::Cheats) return;
    registrar.Type<CheatRatingScore>("CheatRatingScore", "tamrows::Cheat::CheatRatingScore")
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    registrar.Type<CheatGameEventScore>("CheatGameEventScore", "tamrows::Cheat::CheatGameEventScore")
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    registrar.Type<AddFakeUserToLeaderboards>("AddFakeUserToLeaderboards", "tamrows::Cheat::AddFakeUserToLeaderboards")
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<CheatRatingScore>();
    korv::Serialization::RegisterType<CheatGameEventScore>();
    korv::Serialization::RegisterType<AddFakeUserToLeaderboards>();
}

}  // namespace tamrows::configs
