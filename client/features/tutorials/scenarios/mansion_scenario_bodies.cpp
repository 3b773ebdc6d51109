#include "client/features/tutorials/scenarios/mansion_scenario_bodies.h"

#include <memory>

#include "client/features/tutorials/configs/mansion_scenarios.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/mansion_screen.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/upgrade_building_screen.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/expeditions/quest_nodes.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;

// The camera size the repair and the first upgrade scenario zoom to while moving to the building;
// -1 keeps the current zoom.
constexpr float kBuildingZoom = 8;
constexpr float kKeepZoom = -1;

// The forced tap on the building: arrow at 0 degrees, other taps blocked, the tap reaching the
// building, no text and no spotlight. "No entity" when it does not resolve.
DelayedTask TapBuilding(EntityController* building, float size) {
    return TutorialSteps::ForceClickEntity(building, {}, 0, false, true, nullptr, 7, nullptr, false, {}, {},
                                           size);
}

// The entity of the upgrade node's building on the loaded scene; none without a node.
EntityController* UpgradeBuilding(const std::shared_ptr<configs::ENodeUpgradeBuilding>& upgradeNode) {
    return upgradeNode != nullptr ? SceneUtils::TryResolve(upgradeNode->sceneRef) : nullptr;
}

// Every mansion scenario plays its cut-scene over the main screen.
korv::Task<void> CutsceneOverMainScreen(const configs::Cutscene& cutscene) {
    (void)co_await TutorialSteps::CloseAllScreens();
    co_await TutorialSteps::Cutscene(&cutscene);
}

DelayedTask RepairMansion(std::shared_ptr<const RepairMansionTutorial> scenario, Node node) {
    co_await CutsceneOverMainScreen(scenario->cutscene);
    // Outside a node there is no quest to hint at: the hint aborts with "Quest is not active".
    if (node != nullptr) {
        co_await TutorialSteps::QuestHint(*node);
    } else {
        co_await TutorialSteps::QuestHint(nullptr, nullptr);
    }
    co_await TapBuilding(SceneUtils::TryResolve(scenario->mansion), kBuildingZoom);
    NeedResourcesBuildScreen* construction =
        co_await TutorialSteps::WaitForScreen<NeedResourcesBuildScreen>();
    // The click reaches the button and starts the construction.
    co_await *TutorialSteps::ForceClickUI(construction->buildButton.Get(), TutorialFocusMode::Arrow, 0, true);
}

DelayedTask UpgradeMansion1(std::shared_ptr<const UpgradeMansionTutorial1> scenario, Node) {
    co_await CutsceneOverMainScreen(scenario->cutscene);
    co_await TapBuilding(UpgradeBuilding(scenario->upgradeNode), kBuildingZoom);
    UpgradeBuildingScreen* upgrade = co_await TutorialSteps::WaitForScreen<UpgradeBuildingScreen>();
    // The second exercise's go button: the click finishes the step without reaching the button,
    // so its hint does not run. A list of fewer rows fails the tutorial (std::out_of_range).
    UpgradeBuildingExercise* second = upgrade->exercises.GetElement(1);
    engine::core::SceneObject* go = second != nullptr ? second->goButton.Get() : nullptr;
    co_await *TutorialSteps::ForceClickUI(go, TutorialFocusMode::Arrow, -30, false);
    (void)co_await TutorialSteps::CloseAllScreens();
    // An obstacle that does not resolve has nothing to look at: the camera stays, and the clearing
    // below completes at once.
    if (EntityController* obstacle = SceneUtils::TryResolve(scenario->obstacleHelp))
        co_await TutorialSteps::MoveCamera(*obstacle);
    co_await TutorialSteps::ForceClearObstacle(scenario->obstacleHelp, -30, false, {}, {}, nullptr, true);
}

DelayedTask UpgradeMansion2(std::shared_ptr<const UpgradeMansionTutorial2> scenario, Node) {
    co_await CutsceneOverMainScreen(scenario->cutscene);
    co_await TapBuilding(UpgradeBuilding(scenario->upgradeNode), kKeepZoom);
    UpgradeBuildingScreen* upgrade = co_await TutorialSteps::WaitForScreen<UpgradeBuildingScreen>();
    // Without what the upgrade needs the button is not interactable: the tutorial ends here.
    engine::core::SceneObject* button = upgrade->upgradeButton.Get();
    const engine::ui::Button* control = button != nullptr ? button->Get<engine::ui::Button>() : nullptr;
    if (control == nullptr || !control->interactable) co_return;
    // The click reaches the button, which completes the upgrade node.
    co_await *TutorialSteps::ForceClickUI(button, TutorialFocusMode::Arrow, 0, true);
}

DelayedTask MansionRestoration(std::shared_ptr<const MansionRestorationTutorial> scenario, Node) {
    co_await TutorialSteps::Cutscene(&scenario->initial);
    // Resolved before the await: g++ 12 mishandles a conditional inside a co_await expression.
    EntityController* mansion = nullptr;
    if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance())
        mansion = SceneUtils::TryResolve(global->GetMansion());
    co_await TutorialSteps::ForceClickEntity(mansion);
    // The player then uses the mansion screen freely.
    (void)co_await TutorialSteps::WaitForScreen<MansionScreen>();
}

}  // namespace

void InstallMansionScenarios() {
    TutorialScenarioBodies::File<RepairMansionTutorial>({.getTutorial = RepairMansion});
    TutorialScenarioBodies::File<UpgradeMansionTutorial1>({.getTutorial = UpgradeMansion1});
    TutorialScenarioBodies::File<UpgradeMansionTutorial2>({.getTutorial = UpgradeMansion2});
    TutorialScenarioBodies::File<MansionRestorationTutorial>({.getTutorial = MansionRestoration});
}

}  // namespace tamrows::client
