/*
 * Reports tutorial steps to the profile side and files the early scenarios as config types.
 * Sending a step is independent of the registration: it builds a request, fills it and runs it at
 * once. PlaceSawmillTutorial is the one class here whose text is listed for localization.
 */
#include "client/features/tutorials/configs/early_game_scenarios.h"

#include "client/features/tutorials/configs/production_scenarios.h"
#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/profile/profile_extra.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

void StartingTutorial::SendTutorialStat(std::int32_t index, std::int32_t ulmoIndex, std::optional<std::string> ulmoName) {
    auto request = std::make_shared<ProfileExtra::SendTutorialStat>();
    request->trwId = index;
    request->ulmoId = ulmoIndex;
    // An empty optional stays empty through the move, so a step without a name sends none. All
    // three fields must be set before Run takes the request.
    request->ulmoName = std::move(ulmoName);
    korv::RequestClientExtensions::Run(*request);
}

korv::localization::StaticKeyClass PlaceSawmillTutorial::KeyClass() {
    return TutorialKeyClass("PlaceSawmillTutorial", {korv::localization::StaticKeyField::Key("PlaceText", PlaceText)});
}

void RegisterEarlyGameScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<StartingTutorial>(configs, "StartingTutorial");
    ScenarioType<SawmillTutorial>(configs, "SawmillTutorial");
    ScenarioType<ProductionTutorial>(configs, "ProductionTutorial");
    ScenarioType<SecondGateTutorial>(configs, "SecondGateTutorial");
    ScenarioType<MoveToLocationTutorial>(configs, "MoveToLocationTutorial");
    // This class and the next two come from production_scenarios.h, yet are filed here with the
    // rest, so a scenario added to that header needs a line here too.
    ScenarioType<FixedDynamiteTutorial>(configs, "FixedDynamiteTutorial");
    ScenarioType<FuelProductionTutorial>(configs, "FuelProductionTutorial");
    ScenarioType<PlaceSawmillTutorial>(configs, "PlaceSawmillTutorial");
}

}  // namespace tamrows::client

// Stands at global scope, after the namespace closes, hence the fully qualified names.
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::StartingTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::SawmillTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::ProductionTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::SecondGateTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::MoveToLocationTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::FixedDynamiteTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::FuelProductionTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::PlaceSawmillTutorial)
