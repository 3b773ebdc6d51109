#pragma once

namespace tamrows::client {

// Files the bodies of ClothesCraftTutorial and ClothesShopTutorial (called by
// InstallTutorialScenarios).
void InstallClothingScenarios();

}  // namespace tamrows::client
