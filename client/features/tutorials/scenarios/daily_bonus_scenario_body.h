#pragma once

namespace tamrows::client {

// Files the body of ShowDailyBonusTutorial (called by InstallTutorialScenarios).
void InstallDailyBonusScenario();

}  // namespace tamrows::client
