/*
 * Looks up the loaded exercise container and extends the base purchase name with the ticket's
 * tier, which depends on isGolden alone.
 */
#include "shared/configs/catalog/progression/battle_pass_configs.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<BattlePassExercisesData> BattlePassExercisesData::Instance() {
    return detail::LastLoaded<BattlePassExercisesData>();
}

std::string BattlePassPurchaseData::displayName() const {
    return PurchaseData::displayName() + (isGolden ? " Golden" : " Silver");
}

}  // namespace tamrows::configs
