/*
 * Lists the texts of six feature introductions and files those scenarios as config types. Each
 * KeyClass hands its texts to TutorialKeyClass under the scenario's class name, the same name that
 * the register function passes to ScenarioType. Cut-scenes, scene objects and speakers are absent
 * from these lists, since they are described members of each scenario and not static texts.
 */
#include "client/features/tutorials/configs/feature_intro_scenarios.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

using korv::localization::StaticKeyField;

// The texts are static and not part of the class's BOOST_DESCRIBE_CLASS list, so a new text has to
// be added here by hand as well as declared in the header.
korv::localization::StaticKeyClass FountainOfTimeTutorial::KeyClass() {
    return TutorialKeyClass("FountainOfTimeTutorial", {StaticKeyField::Key("FountainText1", FountainText1),
                                                       StaticKeyField::Key("FountainText2", FountainText2)});
}

// FountainInvitationText2 takes a string parameter, the nick, while the other four take none; all
// five are still passed to Key in the same way.
korv::localization::StaticKeyClass FountainOfTimeInvitationTutorial::KeyClass() {
    return TutorialKeyClass("FountainOfTimeInvitationTutorial",
                            {StaticKeyField::Key("FountainInvitationText1", FountainInvitationText1),
                             StaticKeyField::Key("FountainInvitationText2", FountainInvitationText2),
                             StaticKeyField::Key("FountainInvitationText3", FountainInvitationText3),
                             StaticKeyField::Key("FountainInvitationText4", FountainInvitationText4),
                             StaticKeyField::Key("FountainInvitationText5", FountainInvitationText5)});
}

// The three messages are shared pointers created during static initialization and dereferenced
// without a null check, so this must not be called before that initialization has run.
korv::localization::StaticKeyClass GiftsTutorial::KeyClass() {
    return TutorialKeyClass("GiftsTutorial", {StaticKeyField::Key("FirstStepMessage", *FirstStepMessage),
                                              StaticKeyField::Key("HomeLocationMessage", *HomeLocationMessage),
                                              StaticKeyField::Key("NonHomeLocationMessage", *NonHomeLocationMessage)});
}

korv::localization::StaticKeyClass MerchantTutorial::KeyClass() {
    return TutorialKeyClass("MerchantTutorial", {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2),
                                                 StaticKeyField::Key("Text3", Text3)});
}

korv::localization::StaticKeyClass PlaneTutorial::KeyClass() {
    return TutorialKeyClass("PlaneTutorial", {StaticKeyField::Key("FirstText", FirstText), StaticKeyField::Key("SecondText", SecondText),
                                              StaticKeyField::Key("ThirdText", ThirdText)});
}

// The numbering starts at 2, as the class has no ResearchText1. All four are story texts held by
// pointer, hence the dereference on each.
korv::localization::StaticKeyClass ResearchStationTutorial::KeyClass() {
    return TutorialKeyClass("ResearchStationTutorial", {StaticKeyField::Key("ResearchText2", *ResearchText2),
                                                        StaticKeyField::Key("ResearchText3", *ResearchText3),
                                                        StaticKeyField::Key("ResearchText4", *ResearchText4),
                                                        StaticKeyField::Key("ResearchText5", *ResearchText5)});
}

// Each string repeats its class name and matches the name given in that class's KeyClass; a rename
// has to reach both places and the template argument.
void RegisterFeatureIntroScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<FountainOfTimeTutorial>(configs, "FountainOfTimeTutorial");
    ScenarioType<FountainOfTimeInvitationTutorial>(configs, "FountainOfTimeInvitationTutorial");
    ScenarioType<GiftsTutorial>(configs, "GiftsTutorial");
    ScenarioType<MerchantTutorial>(configs, "MerchantTutorial");
    ScenarioType<PlaneTutorial>(configs, "PlaneTutorial");
    ScenarioType<ResearchStationTutorial>(configs, "ResearchStationTutorial");
}

}  // namespace tamrows::client

// Each line here has a matching KORV_EXTERN_CONFIG_TYPE in the header, so a new scenario needs
// both.
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::FountainOfTimeTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::FountainOfTimeInvitationTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::GiftsTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::MerchantTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::PlaneTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::ResearchStationTutorial)
