#pragma once

#include <string_view>

#include "shared/profile/scene_id.h"

namespace tamrows::configs {

// What the production building configs' spawn hooks ask of the player's production modules
// ("CraftRecipes", "FarmRecipes", "FuelRecipes", "Animals"): a fresh record for a building placed
// under a scene id. The modules sit above the configuration model and implement this interface;
// the configs find them by module name. Inside requests, on the profile's thread.
class IProductionRecordsFacts {
public:
    virtual ~IProductionRecordsFacts() = default;

    // Stores a fresh record under the scene id, replacing one there.
    virtual void AddFreshRecord(SceneId sceneId) = 0;

    // The current profile's module of that name taken for writing, as these facts; null without a
    // current profile, without a module of that name, or when it does not provide them (the
    // building then has no record until its module creates one on first use).
    static IProductionRecordsFacts* CurrentForUpdate(std::string_view moduleName);
};

}  // namespace tamrows::configs
