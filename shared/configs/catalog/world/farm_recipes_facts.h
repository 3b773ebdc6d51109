#pragma once

#include <vector>

#include "shared/framework/core/config_ids.h"

namespace tamrows::configs {

class RecipesBuildingData;

// One of the player's farm fields as the rules read it: its building's config and the file id of
// the recipe growing on it (None while it is empty).
struct FarmFieldFacts {
    const RecipesBuildingData* building = nullptr;
    korv::FileId recipe = korv::FileId::None;
};

// What the new-player setup asks of the player's FarmRecipes module: seeding the initial fields
// so they are ready to harvest. The module sits above the configuration model and implements this
// interface; rules find it by the module's name "FarmRecipes". The profile's thread.
class IFarmRecipesFacts {
public:
    virtual ~IFarmRecipesFacts() = default;

    // Gives every owned field its collection's first recipe, ready at once.
    virtual void FillInitialFields() = 0;
    // The player's farm fields, in the module's order.
    virtual std::vector<FarmFieldFacts> fields() const = 0;

    // The current profile's "FarmRecipes" module taken for writing, as these facts; null without a
    // current profile, without a module of that name, or when it does not provide them (the
    // player then has no fields to fill).
    static IFarmRecipesFacts* CurrentForUpdate();
    // The same taken read-only; null in the same cases (the player then has no fields).
    static const IFarmRecipesFacts* Current();
};

}  // namespace tamrows::configs
