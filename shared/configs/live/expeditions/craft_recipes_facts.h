#pragma once

#include <cstdint>
#include <vector>

#include "shared/framework/core/config_ids.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class RecipesBuildingData;

// One of the player's craft buildings as the rules read it: its building's config and its queue
// (the file ids of the queued recipes in queue order; None marks an empty slot).
struct CraftQueueFacts {
    const RecipesBuildingData* building = nullptr;
    std::vector<korv::FileId> queue;
};

// What the expedition rules read of the player's "CraftRecipes" module: the labour capacity, the
// current mansion restoration stage and the craft queues. The module sits above the configuration
// model and implements this interface; rules find it through the profile by the module's name, so
// they never depend on the module. Read-only; the profile's thread.
class ICraftRecipesFacts {
public:
    virtual ~ICraftRecipesFacts() = default;
    // The player's labour capacity.
    virtual std::int32_t maxLabor() const = 0;
    // The file id of the current mansion restoration stage; None when there is none.
    virtual korv::FileId mansionStage() const = 0;
    // The player's craft buildings, in the module's order.
    virtual std::vector<CraftQueueFacts> craftBuildings() const = 0;

    // The profile's module as these facts; null when no module of that name is registered or the
    // registered one does not provide them (a profile without them answers as a fresh player).
    static const ICraftRecipesFacts* Of(korv::Profile& profile);
    // The same for the current profile; null without one.
    static const ICraftRecipesFacts* Current();
};

}  // namespace tamrows::configs
