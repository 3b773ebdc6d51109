/*
 * Adds six tutorials tied to node features to the config types and lists the static texts of the
 * four that declare some. Each KeyClass names its fields by hand, so a text added to the header
 * needs an entry here as well to be listed.
 */
#include "client/features/tutorials/configs/node_feature_scenarios.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

using korv::localization::StaticKeyField;

// The puzzle texts are shared pointers to LkeyStory, so they are dereferenced here: Key receives
// the text object itself, not the pointer.
korv::localization::StaticKeyClass PuzzleMinigameTutorial::KeyClass() {
    return TutorialKeyClass("PuzzleMinigameTutorial", {StaticKeyField::Key("PuzzleFirstText", *PuzzleFirstText),
                                                       StaticKeyField::Key("PuzzleSecondText", *PuzzleSecondText),
                                                       StaticKeyField::Key("PuzzleThirdText", *PuzzleThirdText)});
}

korv::localization::StaticKeyClass SpecialOrderTutorial::KeyClass() {
    return TutorialKeyClass("SpecialOrderTutorial",
                            {StaticKeyField::Key("NeedCompleteSpecialOrder", *NeedCompleteSpecialOrder)});
}

// Text1 is a plain Lkey held by value, so it needs no dereference, unlike the story texts above.
korv::localization::StaticKeyClass TimerGiftTutorial::KeyClass() {
    return TutorialKeyClass("TimerGiftTutorial", {StaticKeyField::Key("Text1", Text1)});
}

// TimerGiftTutorial has a Text1 too; the class name keeps the two keys apart, as
// Tutorial.TraderTutorial.Text1 and Tutorial.TimerGiftTutorial.Text1.
korv::localization::StaticKeyClass TraderTutorial::KeyClass() {
    return TutorialKeyClass("TraderTutorial", {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2),
                                               StaticKeyField::Key("Text3", Text3), StaticKeyField::Key("Text4", Text4)});
}

void RegisterNodeFeatureScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<PuzzleMinigameTutorial>(configs, "PuzzleMinigameTutorial");
    ScenarioType<SpecialOrderTutorial>(configs, "SpecialOrderTutorial");
    ScenarioType<SwampMinigameTutorial>(configs, "SwampMinigameTutorial");
    ScenarioType<TimerGiftTutorial>(configs, "TimerGiftTutorial");
    ScenarioType<TraderTutorial>(configs, "TraderTutorial");
    ScenarioType<GreenhouseTutorial>(configs, "GreenhouseTutorial");
}

}  // namespace tamrows::client

KORV_CONFIG_TYPE_INSTANCE(tamrows::client::PuzzleMinigameTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::SpecialOrderTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::SwampMinigameTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::TimerGiftTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::TraderTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::GreenhouseTutorial)
