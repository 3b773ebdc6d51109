#include "client/features/tutorials/configs/tutorial_config_types.h"

#include "client/features/tutorials/configs/clothing_scenarios.h"
#include "client/features/tutorials/configs/daily_bonus_scenario.h"
#include "client/features/tutorials/configs/early_game_scenarios.h"
#include "client/features/tutorials/configs/feature_intro_scenarios.h"
#include "client/features/tutorials/configs/home_building_scenarios.h"
#include "client/features/tutorials/configs/first_order_scenario.h"
#include "client/features/tutorials/configs/mailbox_scenarios.h"
#include "client/features/tutorials/configs/mansion_scenarios.h"
#include "client/features/tutorials/configs/node_feature_scenarios.h"
#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

void RegisterScenarioTypes(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, kTutorialConfigLibrary, "tamrows::client");
    configs.Type<TutorialScenario>("TutorialScenario").Abstract();
    // The scenario groups, one line each, under the comment naming the group.
    // The mailbox, cut-scene and point-on-object scenarios.
    RegisterMailboxScenarioTypes(configs);
    // The early-game and production scenarios.
    RegisterEarlyGameScenarioTypes(configs);
    RegisterFirstOrderScenarioTypes(configs);
    // The home-building scenarios.
    RegisterHomeBuildingScenarioTypes(configs);
    // The mansion scenarios.
    RegisterMansionScenarioTypes(configs);
    // The clothing scenarios.
    RegisterClothingScenarioTypes(configs);
    // The node-bound feature scenarios.
    RegisterDailyBonusScenarioTypes(configs);
    // The puzzle and node-bound feature scenarios.
    RegisterNodeFeatureScenarioTypes(configs);
    // The feature introduction scenarios.
    RegisterFeatureIntroScenarioTypes(configs);
}

}  // namespace

void RegisterTutorialConfigTypes() {
    korv::ReflectionInitialization::RegisterLibrary(kTutorialConfigLibrary, {"Korv.Core", "Korv.Localization", "Tamrows.Shared"},
                                                    RegisterScenarioTypes);
}

korv::localization::StaticKeyClass TutorialKeyClass(std::string className, std::vector<korv::localization::StaticKeyField> fields) {
    korv::localization::StaticKeyClass type;
    type.name = std::move(className);
    // The namespace the key prefix "Tutorial." comes from.
    type.nameSpace = "Tutorial";
    type.fields = std::move(fields);
    return type;
}

}  // namespace tamrows::client
