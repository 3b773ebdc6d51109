#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// Blows up obstacles with a fixed dynamite charge: two cut-scenes and two forced taps on it; ends
// at once when the dynamite is no longer spawned.
class FixedDynamiteTutorial : public TutorialScenario {
public:
    // The fixed dynamite object.
    configs::SceneIdRef dynamite;
    // Played before the first and the second tap.
    configs::Cutscene first;
    configs::Cutscene second;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(FixedDynamiteTutorial, (TutorialScenario), (dynamite, first, second), (), ())
};

// Feeds a fuel production building: its screen, then the fuel the player holds; ends at once when
// the building is not on the current scene.
class FuelProductionTutorial : public TutorialScenario {
public:
    // The fuel production building.
    configs::SceneIdRef forestFuel;
    configs::Cutscene cutscene;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(FuelProductionTutorial, (TutorialScenario), (forestFuel, cutscene), (), ())
};

// Places the sawmill from the build shop at a map object's position.
class PlaceSawmillTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> PlaceText = "Ставь лесопилку";
    static korv::localization::StaticKeyClass KeyClass();

    // The map object at whose position the sawmill is to stand.
    configs::SceneIdRef focus;
    // The building to place.
    std::shared_ptr<configs::EntityData> sawmill;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(PlaceSawmillTutorial, (TutorialScenario), (focus, sawmill), (), ())
};

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::FixedDynamiteTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::FuelProductionTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::PlaceSawmillTutorial)
