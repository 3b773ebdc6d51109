#include "client/characters/clothing/clothing_set_screen.h"

namespace tamrows::client {

GUIPromise<ClothingSetScreen> ClothingSetScreen::Show() { return {}; }

modules::ClothesCollectionState ClothingSetScreen::GetCurrentSetState() { return modules::ClothesCollectionState::None; }

}  // namespace tamrows::client
