#pragma once

namespace tamrows::client {

// Files the bodies of RepairMansionTutorial, UpgradeMansionTutorial1, UpgradeMansionTutorial2 and
// MansionRestorationTutorial (called by InstallTutorialScenarios).
void InstallMansionScenarios();

}  // namespace tamrows::client
