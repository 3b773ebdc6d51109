#include "client/characters/clothing/clothing_shop_screen.h"

namespace tamrows::client {

GUIPromise<ClothingShopScreen> ClothingShopScreen::Show() { return {}; }

bool ClothingShopScreen::HasNewShopSet() { return false; }

}  // namespace tamrows::client
