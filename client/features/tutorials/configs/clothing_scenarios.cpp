/*
 * Ties the two atelier tours to the config and localization systems. Each KeyClass pairs a
 * scenario's static texts with their key names under the class name, and the register function
 * files both classes under the same names. The steps of the tours are not built here.
 */
#include "client/features/tutorials/configs/clothing_scenarios.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

using korv::localization::StaticKeyField;

// There is no Text6, so the keys go from Text5 to Text7. Text7 is a shared pointer to a story text
// and is dereferenced, while the plain keys are passed directly.
korv::localization::StaticKeyClass ClothesCraftTutorial::KeyClass() {
    return TutorialKeyClass("ClothesCraftTutorial",
                            {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2), StaticKeyField::Key("Text3", Text3),
                             StaticKeyField::Key("Text4", Text4), StaticKeyField::Key("Text5", Text5),
                             StaticKeyField::Key("Text7", *Text7)});
}

korv::localization::StaticKeyClass ClothesShopTutorial::KeyClass() {
    return TutorialKeyClass("ClothesShopTutorial",
                            {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2), StaticKeyField::Key("Text3", Text3),
                             StaticKeyField::Key("Text4", Text4), StaticKeyField::Key("Text5", Text5), StaticKeyField::Key("Text6", Text6),
                             StaticKeyField::Key("Text7", Text7)});
}

void RegisterClothingScenarioTypes(korv::ConfigTypes& configs) {
    // The compiler does not check the string against the template argument, so renaming a class
    // means changing both.
    ScenarioType<ClothesCraftTutorial>(configs, "ClothesCraftTutorial");
    ScenarioType<ClothesShopTutorial>(configs, "ClothesShopTutorial");
}

}  // namespace tamrows::client

KORV_CONFIG_TYPE_INSTANCE(tamrows::client::ClothesCraftTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::ClothesShopTutorial)
