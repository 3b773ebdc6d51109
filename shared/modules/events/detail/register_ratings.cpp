/*
 * Makes the ratings module, its requests and the leaderboard types known to the framework, and
 * connects the leaderboard code to three hooks owned by other parts of the program.
 * RegisterEventModuleTypes calls the two functions one after the other during start-up.
 */
#include "shared/modules/events/detail/events_registration_parts.h"

#include "shared/configs/live/events/ratings_facts.h"
#include "shared/economy/level_up_hook.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/events/leaderboard_user_info.h"
#include "shared/modules/events/leaderboard_utilities.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::modules {

// Each request is bound to Ratings under a short name and a full name. GameEvents registers
// requests with the short names GetLeaderboardPlace and GetLeaderboards too, so the module type
// and the full name are what keep the two pairs apart.
void detail::RegisterRatings(korv::TypeRegistrar& registrar) {
    registrar.Type<Ratings>("Ratings", "tamrows::modules::Ratings");
    korv::Serialization::RegisterType<Ratings>();
    korv::Serialization::RegisterType<RatingCompletionResponse>();
    RegisterRequest<Ratings, Ratings::StartRating>(registrar, "StartRating",
                                                   "tamrows::modules::Ratings::StartRating");
    RegisterRequest<Ratings, Ratings::FinishRating>(registrar, "FinishRating",
                                                    "tamrows::modules::Ratings::FinishRating");
    RegisterRequest<Ratings, Ratings::GetLeaderboardPlace>(registrar, "GetLeaderboardPlace",
                                                           "tamrows::modules::Ratings::GetLeaderboardPlace");
    RegisterRequest<Ratings, Ratings::GetLeaderboards>(registrar, "GetLeaderboards",
                                                       "tamrows::modules::Ratings::GetLeaderboards");
}

void detail::RegisterLeaderboards() {
    korv::Serialization::RegisterType<LeaderboardUtilities::LeaderboardBinaryInfo>();
    korv::Serialization::RegisterType<LeaderboardUserInfo>();
    // The callback hands out bytes, so the config side needs no knowledge of LeaderboardUserInfo.
    // CurrentPlayer is evaluated inside the lambda, at each call, so the bytes describe the player
    // who is current then and not the one at registration.
    configs::LeaderboardUserInfoSource::Set(
        [] { return LeaderboardUserInfo::CurrentPlayer().ToByteArray(); });
    // Passes the function's address rather than calling it here.
    TamrowsSharedLogic::SetInitStep(TamrowsSharedLogic::InitStep::Leaderboards,
                                    &LeaderboardUtilities::CreateLeaderboards);
    LevelUpHook::Set(&LeaderboardUtilities::UpdateUserInfoInLeaderboards);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::LeaderboardUserInfo)
KORV_SERIALIZER_INSTANCE(tamrows::modules::LeaderboardUtilities::LeaderboardBinaryInfo)
KORV_SERIALIZER_INSTANCE(tamrows::modules::RatingCompletionResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::FinishRating)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::GetLeaderboardPlace)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::GetLeaderboards)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Ratings::StartRating)
