#include "shared/configs/catalog/progression/daily_quests.h"

#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<DailyQuestsData> DailyQuestsData::Instance() { return detail::LastLoaded<DailyQuestsData>(); }

std::vector<std::shared_ptr<RecipeCollection>> RecipeCollectionsOf(bool (*isBuilding)(const RecipesBuildingData&)) {
    std::vector<std::shared_ptr<RecipeCollection>> collections;
    korv::SharedLogicBase* logic = korv::SharedLogicBase::Instance();
    if (logic == nullptr) return collections;
    for (const auto& building : logic->configs.All<RecipesBuildingData>()) {
        if (building && isBuilding(*building) && building->GetBaseRecipes()) collections.push_back(building->GetBaseRecipes());
    }
    for (const auto& npe : logic->configs.All<NewPlayerExperienceConfig>()) {
        if (!npe) continue;
        for (const auto& entry : npe->recipesOverrides) {
            if (entry.building && entry.recipes && isBuilding(*entry.building)) collections.push_back(entry.recipes);
        }
    }
    return collections;
}

}  // namespace tamrows::configs
