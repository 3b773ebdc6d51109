#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/quest_nodes.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::client {

// Closes the screens, plays the cut-scene, shows the node's quest hint, then makes the player tap
// the mansion (the camera zooming to size 8) and press the build button of its construction screen.
class RepairMansionTutorial : public TutorialScenario {
public:
    // Played once the screens are closed.
    configs::Cutscene cutscene;
    // The mansion on the home map.
    configs::SceneIdRef mansion;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(RepairMansionTutorial, (TutorialScenario), (cutscene, mansion), (), ())
};

// Closes the screens, plays the cut-scene, opens the upgrade screen of the node's building (the
// camera zooming to size 8) and points at the go button of its second exercise, which the click
// does not reach; then closes the screens and leads the player to clear the helping obstacle.
class UpgradeMansionTutorial1 : public TutorialScenario {
public:
    configs::Cutscene cutscene;
    // The upgrade node whose sceneRef names the building.
    std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeNode;
    // The obstacle the player clears after the upgrade screen.
    configs::SceneIdRef obstacleHelp;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(UpgradeMansionTutorial1, (TutorialScenario), (cutscene, upgradeNode, obstacleHelp),
                         (), ())
};

// Closes the screens, plays the cut-scene, opens the upgrade screen of the node's building (the
// current zoom kept) and, when the upgrade can be done, makes the player press the upgrade button.
class UpgradeMansionTutorial2 : public TutorialScenario {
public:
    configs::Cutscene cutscene;
    std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeNode;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(UpgradeMansionTutorial2, (TutorialScenario), (cutscene, upgradeNode), (), ())
};

// Plays the cut-scene, then makes the player tap the mansion of the global balance
// (GlobalConfigs::GetMansion) and ends once its screen is on top.
class MansionRestorationTutorial : public TutorialScenario {
public:
    configs::Cutscene initial;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(MansionRestorationTutorial, (TutorialScenario), (initial), (), ())
};

// Files the four classes as config types (called by RegisterTutorialConfigTypes).
void RegisterMansionScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::RepairMansionTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::UpgradeMansionTutorial1)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::UpgradeMansionTutorial2)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::MansionRestorationTutorial)
