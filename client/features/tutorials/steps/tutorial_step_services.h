#pragma once

namespace tamrows::client {

// Fills the expedition slots the step library serves: the tutorial system's start of a cold
// tutorial (startTutorial) and the scripted tutorials' UI steps (closeAllScreens, forceClickUI,
// point, waitForScreen, waitForScreenUntimed, condition, addText) and a mini-game level's own
// steps (minigameTutorialStep: the forced click, arrow, spotlight and text). The client start calls it
// once, before the first scene.
void InstallTutorialStepServices();

}  // namespace tamrows::client
