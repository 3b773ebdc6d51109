/*
 * Files the daily bonus scenario as a config type; it declares no texts of its own, so it needs no
 * KeyClass.
 */
#include "client/features/tutorials/configs/daily_bonus_scenario.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

void RegisterDailyBonusScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<ShowDailyBonusTutorial>(configs, "ShowDailyBonusTutorial");
}

}  // namespace tamrows::client

KORV_CONFIG_TYPE_INSTANCE(tamrows::client::ShowDailyBonusTutorial)
