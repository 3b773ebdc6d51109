#include "shared/configs/catalog/progression/season_pass_advantages.h"

#include "shared/framework/extended/module.h"
#include "shared/framework/extended/profile.h"

namespace tamrows::configs {

namespace {
constexpr const char* kSeasonPassModule = "SeasonPass";
}

const ISeasonPassAdvantages* ISeasonPassAdvantages::Of(korv::Profile& profile) {
    if (korv::ModuleBase::GetModuleType(kSeasonPassModule) == nullptr) return nullptr;
    return dynamic_cast<const ISeasonPassAdvantages*>(&profile.GetModule(kSeasonPassModule, true));
}

bool AdvantageUtils::IsAvailable(const BattlePassAdvantage* advantage) {
    if (advantage == nullptr) return false;
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) return false;
    const ISeasonPassAdvantages* seasonPass = ISeasonPassAdvantages::Of(*profile);
    return seasonPass != nullptr && seasonPass->IsActive() && seasonPass->HasAdvantage(*advantage);
}

}  // namespace tamrows::configs
