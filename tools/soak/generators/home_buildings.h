#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::soak {

// The buildings of the normal home scene's initial objects whose entity is a TBuilding, with their
// scene ids. Reads the loaded configs.
template <class TBuilding>
std::vector<std::pair<SceneId, std::shared_ptr<TBuilding>>> HomeBuildings() {
    std::vector<std::pair<SceneId, std::shared_ptr<TBuilding>>> buildings;
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::NormalHomeScene();
    if (!home) return buildings;
    for (const configs::HomeInitialObjectData& object : home->initial) {
        if (auto building = std::dynamic_pointer_cast<TBuilding>(object.entity)) buildings.emplace_back(object.id, std::move(building));
    }
    return buildings;
}

// The stored record of the building in a production module's recipes, or null before the player
// used it.
template <class TRecord, class TModule>
std::shared_ptr<TRecord> BuildingRecord(const TModule& module, SceneId building) {
    std::shared_ptr<TRecord> record;
    module.recipes.TryGetValue(building, record);
    return record;
}

}  // namespace tamrows::soak
