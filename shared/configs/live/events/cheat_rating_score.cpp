#include "shared/configs/live/events/cheat_rating_score.h"

#include "shared/configs/live/events/ratings.h"
#include "shared/framework/extended/build_version.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {

void CheatRatingScore::Process(Cheat&) {
    Cheat::AssertCheater();
    if (score < 0) return;
    if (const RatingsGlobalConfig* ratings = RatingsGlobalConfig::Instance()) ratings->AddScore(score, false);
}

void RegisterRatingCheats(korv::TypeRegistrar& registrar) {
    if (!korv::BuildVersion::Cheats) return;
    registrar.Type<CheatRatingScore>("CheatRatingScore", "tamrows::Cheat::CheatRatingScore")
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<CheatRatingScore>();
}

}  // namespace tamrows::configs
