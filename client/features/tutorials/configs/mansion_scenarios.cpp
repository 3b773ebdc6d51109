/*
 * Adds the four mansion tutorials to the config types; their steps are not held here, as each
 * GetTutorial only hands the node to FiledTutorial.
 */
#include "client/features/tutorials/configs/mansion_scenarios.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

// The name passed beside each class is plain text, so renaming a class does not change it.
void RegisterMansionScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<RepairMansionTutorial>(configs, "RepairMansionTutorial");
    ScenarioType<UpgradeMansionTutorial1>(configs, "UpgradeMansionTutorial1");
    ScenarioType<UpgradeMansionTutorial2>(configs, "UpgradeMansionTutorial2");
    ScenarioType<MansionRestorationTutorial>(configs, "MansionRestorationTutorial");
}

}  // namespace tamrows::client

KORV_CONFIG_TYPE_INSTANCE(tamrows::client::RepairMansionTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::UpgradeMansionTutorial1)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::UpgradeMansionTutorial2)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::MansionRestorationTutorial)
