/*
 * Lists the first order scenario's three texts for localization and files the class as a config
 * type, both under the same name.
 */
#include "client/features/tutorials/configs/first_order_scenario.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

korv::localization::StaticKeyClass FirstOrderTutorial::KeyClass() {
    using korv::localization::StaticKeyField;
    // SecondOrderClickHint is dereferenced, unlike the two plain keys, so it must already be set
    // when this runs.
    return TutorialKeyClass("FirstOrderTutorial",
                            {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2),
                             StaticKeyField::Key("SecondOrderClickHint", *SecondOrderClickHint)});
}

void RegisterFirstOrderScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<FirstOrderTutorial>(configs, "FirstOrderTutorial");
}

}  // namespace tamrows::client

KORV_CONFIG_TYPE_INSTANCE(tamrows::client::FirstOrderTutorial)
