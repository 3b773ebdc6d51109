#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::configs {
class ENodeSceneAccess;
}

namespace tamrows::client {

// Names the new player: sends the default nickname (the name template over the first and the last
// name, in the current language) and suppresses the skip button. Ignores its node.
class StartingTutorial : public TutorialScenario {
public:
    // Sends ProfileExtra.SendTutorialStat (trwId = `index`, ulmoId = `ulmoIndex`, ulmoName =
    // `ulmoName`) without waiting for the answer. A step without an analytics name leaves the
    // request's name unset, so its processing reports no marketing step. Main thread.
    static void SendTutorialStat(std::int32_t index, std::int32_t ulmoIndex, std::optional<std::string> ulmoName);

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(StartingTutorial, (TutorialScenario), (), (), ())
};

// Leads the player to build the sawmill, clearing an obstacle first when the building resources
// are missing. Reads its node's active quest.
class SawmillTutorial : public TutorialScenario {
public:
    // The obstacle whose clearing yields the missing building resources.
    configs::SceneIdRef obstacle;
    // Played first.
    configs::Cutscene firstCutscene;
    // The sawmill construction site.
    configs::SceneIdRef sawmill;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(SawmillTutorial, (TutorialScenario), (obstacle, firstCutscene, sawmill), (), ())
};

// Leads the player through one production building's screen. Reads its node's active quest.
class ProductionTutorial : public TutorialScenario {
public:
    // The production building to use.
    configs::SceneIdRef production;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(ProductionTutorial, (TutorialScenario), (production), (), ())
};

// Two cut-scenes, then the second gate to clear. Reads its node's active quest and active node.
class SecondGateTutorial : public TutorialScenario {
public:
    configs::Cutscene firstCutscene;
    configs::Cutscene secondCutscene;
    // The gate obstacle to clear.
    configs::SceneIdRef gate;
    // Shows the quest hint before the gate.
    bool showNotifStep = true;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(SecondGateTutorial, (TutorialScenario), (firstCutscene, secondCutscene, gate, showNotifStep), (), ())
};

// Leads the player through the world map to a new location. Reads its node's active quest.
class MoveToLocationTutorial : public TutorialScenario {
public:
    // The scene-access node whose location the player is to travel to.
    std::shared_ptr<configs::ENodeSceneAccess> access;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(MoveToLocationTutorial, (TutorialScenario), (access), (), ())
};

// Files the early-game scenario classes and the production ones of production_scenarios.h as
// config types (called by RegisterTutorialConfigTypes).
void RegisterEarlyGameScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::StartingTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::SawmillTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::ProductionTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::SecondGateTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::MoveToLocationTutorial)
