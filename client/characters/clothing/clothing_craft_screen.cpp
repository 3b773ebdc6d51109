#include "client/characters/clothing/clothing_craft_screen.h"

#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/player_entities.h"

namespace tamrows::client {

bool ClothingCraftScreen::ClothingCraftAvailable() {
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    if (shop == nullptr || !shop->craftBuilding) return false;
    const configs::IPlayerMapFacts* map = configs::IPlayerMapFacts::Current();
    return map != nullptr && map->CountOfType(shop->craftBuilding->itemId) > 0;
}

GUIPromise<ClothingCraftScreen> ClothingCraftScreen::Show() { return ShowRaw<ClothingCraftScreen>(); }

void ClothingCraftScreen::Select(const configs::ClothingData&) {}

LocalStorageSet<std::shared_ptr<configs::ClothingData>>& ClothingCraftScreen::patternKnownSet() { return KnownClothesSet::Get(); }

std::vector<std::shared_ptr<configs::ClothingData>> ClothingCraftScreen::AllPatternsForNotification(int, bool) { return {}; }

bool ClothingCraftScreen::HasNewPatterns(int) { return false; }

}  // namespace tamrows::client
