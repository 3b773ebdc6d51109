#pragma once

namespace tamrows::client {

// Files the body of every scenario class (each scenario group's install function, one line each)
// and fills the slots that start scenarios: the scenario base's start (TutorialSystem::StartTutorial
// without a scenario), the in-game action "tutorial" (IngameActionSeams::runTutorial: GetTutorial of
// no node), and the expeditions' scenario slots (showScenarioScreen, nodeTutorialScenario,
// swampMinigameTutorial; a reference that is no scenario gives none). The client start calls it
// once, after the step library's slots, before the first scene.
void InstallTutorialScenarios();

}  // namespace tamrows::client
