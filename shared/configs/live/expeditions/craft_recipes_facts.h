#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class RecipeData;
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
    // Empties every craft slot holding a recipe that `selected` picks, building by building in the
    // module's order, each over its queue and then its additional slot; emptying slot 0 sets the
    // building's start to `slotZeroStart`; a building that changed is validated again. Answers the
    // emptied slots' recipes in that order. A module that keeps no queues empties nothing.
    virtual std::vector<std::shared_ptr<RecipeData>> TakeQueuedRecipes(const std::function<bool(const RecipeData&)>& selected,
                                                                       korv::Timestamp slotZeroStart) {
        (void)selected;
        (void)slotZeroStart;
        return {};
    }

    // The profile's module as these facts; null when no module of that name is registered or the
    // registered one does not provide them (a profile without them answers as a fresh player).
    static const ICraftRecipesFacts* Of(korv::Profile& profile);
    // The same for the current profile; null without one.
    static const ICraftRecipesFacts* Current();
    // The current profile's module as these facts, taken for writing; null as above.
    static ICraftRecipesFacts* CurrentForUpdate();
};

}  // namespace tamrows::configs
