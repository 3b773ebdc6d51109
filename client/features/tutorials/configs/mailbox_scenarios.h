#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::client {

// Opens the node's active quest, makes the player tap the mailbox, then plays the cut-scene.
class MailBoxTutorial : public TutorialScenario {
public:
    // The mailbox object of the scene.
    configs::SceneIdRef mailbox;
    // Played after the tap.
    configs::Cutscene cutscene;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(MailBoxTutorial, (TutorialScenario), (mailbox, cutscene), (), ())
};

// Plays one cut-scene through the tutorial layer; runs with or without a node.
class CutsceneTutor : public TutorialScenario {
public:
    configs::Cutscene cutscene;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(CutsceneTutor, (TutorialScenario), (cutscene), (), ())
};

// Opens the node's active quest (when it names one) and points at one map object.
class PointOnObjectTutorial : public TutorialScenario {
public:
    // The object to point at.
    configs::SceneIdRef target;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(PointOnObjectTutorial, (TutorialScenario), (target), (), ())
};

// Files the three classes as config types (called by RegisterTutorialConfigTypes).
void RegisterMailboxScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::MailBoxTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::CutsceneTutor)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::PointOnObjectTutorial)
