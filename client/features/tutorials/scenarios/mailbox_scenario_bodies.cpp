#include "client/features/tutorials/scenarios/mailbox_scenario_bodies.h"

#include <memory>

#include "client/features/tutorials/configs/mailbox_scenarios.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/scene/scene_utils.h"
#include "shared/configs/live/expeditions/quest_nodes.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;

DelayedTask MailBox(std::shared_ptr<const MailBoxTutorial> scenario, Node node) {
    // The quest is named before the await: g++ 12 destroys a conditional's shared_ptr temporary
    // inside a co_await operand twice, which frees the quest under the expedition's configs.
    std::shared_ptr<configs::ENodeQuest> quest = node != nullptr ? node->activeQuest : nullptr;
    (void)co_await TutorialSteps::OpenQuest(std::move(quest));
    co_await TutorialSteps::ForceClickEntity(SceneUtils::TryResolve(scenario->mailbox));
    co_await TutorialSteps::Cutscene(&scenario->cutscene);
}

// An empty cut-scene reference plays nothing, so the tutorial finishes at once.
DelayedTask PlayCutscene(std::shared_ptr<const CutsceneTutor> scenario, Node) { co_await TutorialSteps::Cutscene(&scenario->cutscene); }

DelayedTask PointOnObject(std::shared_ptr<const PointOnObjectTutorial> scenario, Node node) {
    if (node != nullptr && node->activeQuest != nullptr) (void)co_await TutorialSteps::OpenQuest(node->activeQuest);
    co_await TutorialSteps::PointOnEntity(SceneUtils::TryResolve(scenario->target));
}

}  // namespace

void InstallMailboxScenarios() {
    TutorialScenarioBodies::File<MailBoxTutorial>({.getTutorial = MailBox});
    TutorialScenarioBodies::File<CutsceneTutor>({.getTutorial = PlayCutscene});
    TutorialScenarioBodies::File<PointOnObjectTutorial>({.getTutorial = PointOnObject});
}

}  // namespace tamrows::client
