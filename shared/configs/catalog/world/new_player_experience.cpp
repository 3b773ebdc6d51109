#include "shared/configs/catalog/world/new_player_experience.h"

#include "shared/configs/catalog/world/scenes_facts.h"

namespace tamrows::configs {

std::shared_ptr<RecipeCollection> NewPlayerExperienceConfig::GetRecipesOverride(const RecipesBuildingData* building,
                                                                                std::shared_ptr<RecipeCollection> def) const {
    const auto it = recipeOverridesMap.find(ToItemId(building));
    return it == recipeOverridesMap.end() ? def : it->second;
}

std::shared_ptr<PlayerEntityShopConfig> NewPlayerExperienceConfig::GetShopOverride(
    const PlayerEntityData* building, std::shared_ptr<PlayerEntityShopConfig> def) const {
    const auto it = shopOverrideMap.find(ToItemId(building));
    return it == shopOverrideMap.end() ? def : it->second;
}

std::int32_t NewPlayerExperienceConfig::GetItemLevel(const ItemData* item, std::int32_t def) const {
    const auto it = itemlevelOverridesMap.find(ToItemId(item));
    return it == itemlevelOverridesMap.end() ? def : it->second;
}

bool NewPlayerExperienceConfig::IsGameEventValid(const GameEventData& eventData,
                                                 std::shared_ptr<ExpeditionNode>& activatesAfter) const {
    for (const NewPlayerExperienceValidGameEvent& entry : validGameEvents) {
        if (entry.eventData.get() == &eventData) {
            activatesAfter = entry.activatesAfter;
            return true;
        }
    }
    activatesAfter = nullptr;
    return false;
}

bool NewPlayerExperienceConfig::IsNewPlayerExperienceActive(std::shared_ptr<NewPlayerExperienceConfig>& config) {
    const IScenesFacts* scenes = IScenesFacts::Current();
    config = scenes ? scenes->currentNpe() : nullptr;
    return config != nullptr;
}

void NewPlayerExperienceConfig::Init() {
    itemlevelOverridesMap.clear();
    recipeOverridesMap.clear();
    shopOverrideMap.clear();
    // An entry without its key config names nothing and is left out (it cannot be looked up).
    for (const auto& entry : itemLevelOverrides) {
        if (entry.item) itemlevelOverridesMap[entry.item->itemId] = entry.level;
    }
    for (const auto& entry : recipesOverrides) {
        if (entry.building) recipeOverridesMap[entry.building->itemId] = entry.recipes;
    }
    for (const auto& entry : shopOverrides) {
        if (entry.building) shopOverrideMap[entry.building->itemId] = entry.shop;
    }
    GameItem::Init();
}

}  // namespace tamrows::configs
