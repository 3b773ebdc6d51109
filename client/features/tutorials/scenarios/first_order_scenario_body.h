#pragma once

namespace tamrows::client {

// Files the body of FirstOrderTutorial (called by InstallTutorialScenarios).
void InstallFirstOrderScenario();

}  // namespace tamrows::client
