#pragma once

namespace tamrows::client {

// Files the bodies of PuzzleMinigameTutorial, SpecialOrderTutorial, SwampMinigameTutorial,
// TimerGiftTutorial, TraderTutorial and GreenhouseTutorial (called by InstallTutorialScenarios).
void InstallNodeFeatureScenarios();

}  // namespace tamrows::client
