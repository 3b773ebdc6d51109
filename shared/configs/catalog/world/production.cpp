#include "shared/configs/catalog/world/production.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/new_player_experience.h"

namespace tamrows::configs {

void RecipeCollection::Init() {
    GameItemContainer<RecipeData>::Init();
    source_ = nullptr;
    korv::SharedLogicBase* logic = korv::SharedLogicBase::Instance();
    if (logic == nullptr) return;
    for (const auto& candidate : logic->configs.All<RecipesBuildingData>()) {
        if (candidate && candidate->GetBaseRecipes().get() == this) {
            source_ = candidate.get();
            return;
        }
    }
    for (const auto& npe : logic->configs.All<NewPlayerExperienceConfig>()) {
        if (!npe) continue;
        for (const auto& entry : npe->recipesOverrides) {
            if (entry.recipes.get() == this) {
                source_ = entry.building.get();
                return;
            }
        }
    }
}

std::shared_ptr<ResearchStationData> ResearchStationData::Instance() { return detail::LastLoaded<ResearchStationData>(); }

}  // namespace tamrows::configs
