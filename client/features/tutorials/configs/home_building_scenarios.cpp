/*
 * Gives the config types their home-building tutorials: the registration function passes each
 * scenario class with its name to ScenarioType, and the KeyClass of the two classes that have
 * static texts pairs each text field with its name.
 */
#include "client/features/tutorials/configs/home_building_scenarios.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

using korv::localization::StaticKeyField;

korv::localization::StaticKeyClass BuyChickenTutorial::KeyClass() {
    return TutorialKeyClass("BuyChickenTutorial",
                            {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2), StaticKeyField::Key("Text3", Text3)});
}

// Class and field name together make the key, here Tutorial.AltEnergyTutorial.Text1, so changing
// either string changes the key of that text.
korv::localization::StaticKeyClass AltEnergyTutorial::KeyClass() {
    return TutorialKeyClass("AltEnergyTutorial",
                            {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2), StaticKeyField::Key("Text3", Text3)});
}

void RegisterHomeBuildingScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<BuildFarmTutorial>(configs, "BuildFarmTutorial");
    ScenarioType<BuyChickenTutorial>(configs, "BuyChickenTutorial");
    ScenarioType<DynamiteTutorial>(configs, "DynamiteTutorial");
    ScenarioType<AltEnergyTutorial>(configs, "AltEnergyTutorial");
    ScenarioType<EmptyTutorial>(configs, "EmptyTutorial");
}

}  // namespace tamrows::client

// These lines stand outside the namespace and use full names, one for each KORV_EXTERN_CONFIG_TYPE
// line of the header.
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::BuildFarmTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::BuyChickenTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::DynamiteTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::AltEnergyTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::EmptyTutorial)
