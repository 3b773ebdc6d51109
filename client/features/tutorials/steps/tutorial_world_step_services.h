#pragma once

namespace tamrows::client {

// Fills the expedition slots of the guidance hints' world steps with the step library's
// (pointOnEntity, forceClickEntity, ghostPathTutorial). The client start calls it once, next to
// the step library's other slots, before the first scene.
void InstallTutorialWorldStepServices();

}  // namespace tamrows::client
