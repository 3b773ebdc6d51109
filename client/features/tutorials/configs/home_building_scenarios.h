#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::client {

// Plays the cut-scene, shows the node's quest hint, then leads the player through buying the farm
// in the build shop and placing it.
class BuildFarmTutorial : public TutorialScenario {
public:
    // Played first.
    configs::Cutscene cutscene;
    // The map entity to buy in the build shop and place.
    std::shared_ptr<configs::EntityData> farm;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(BuildFarmTutorial, (TutorialScenario), (cutscene, farm), (), ())
};

// Buying and placing a chicken through the build shop; the extended flow fixes the position, puts
// the quest highlight on the bought chicken and points at the confirm button after a delay.
class BuyChickenTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 = "Нажми что бы купить";
    static inline korv::localization::Lkey<> Text2 = "Выбери курицу";
    static inline korv::localization::Lkey<> Text3 = "Поставь курицу";
    static korv::localization::StaticKeyClass KeyClass();

    // Played first.
    configs::Cutscene firstCutscene;
    // The map entity to buy in the build shop and place.
    std::shared_ptr<configs::EntityData> farm;
    // Run the extended flow (forced position, highlight, delayed arrow).
    bool extended = false;
    // Extended flow: the scene object whose centre becomes the forced placement position.
    configs::SceneIdRef targetPos;
    // Extended flow: the scene object that gets the quest highlight after the purchase.
    configs::SceneIdRef boughtChicken;
    // Extended flow: seconds before pointing at the placement confirm button.
    float delayBeforeArrow = 5;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(BuyChickenTutorial, (TutorialScenario), (firstCutscene, farm, extended, targetPos, boughtChicken, delayBeforeArrow),
                         (), ())
};

// Placing dynamite on a marked spot: the camera to the focus, the dynamite button, the drag onto
// the target, the confirm button, with a cut-scene before, amid and after.
class DynamiteTutorial : public TutorialScenario {
public:
    // The object the camera moves to first.
    configs::SceneIdRef dynamiteFocus;
    // The object onto which the dynamite must be dragged.
    configs::SceneIdRef dynamiteTarget;
    // Played before the dynamite button, before the drag, after the confirmed placement.
    configs::Cutscene initial;
    configs::Cutscene placing;
    configs::Cutscene final;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(DynamiteTutorial, (TutorialScenario), (dynamiteFocus, dynamiteTarget, initial, placing, final), (), ())
};

// The secondary energy of the current scene: the obstacle nearest the avatar's spawn point, its
// tooltip and the secondary-energy widget. Starts only on a scene that runs on the secondary energy.
class AltEnergyTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 = "text1";
    static inline korv::localization::Lkey<> Text2 = "text2";
    static inline korv::localization::Lkey<> Text3 = "text3";
    static korv::localization::StaticKeyClass KeyClass();

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(AltEnergyTutorial, (TutorialScenario), (), (), ())
};

// A tutorial without steps: it finishes at once, and its node completes.
class EmptyTutorial : public TutorialScenario {
public:
    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(EmptyTutorial, (TutorialScenario), (), (), ())
};

// Files the five classes as config types (called by RegisterTutorialConfigTypes).
void RegisterHomeBuildingScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::BuildFarmTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::BuyChickenTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::DynamiteTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::AltEnergyTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::EmptyTutorial)
