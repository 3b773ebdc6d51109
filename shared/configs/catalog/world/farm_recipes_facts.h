#pragma once

namespace tamrows::configs {

// What the new-player setup asks of the player's FarmRecipes module: seeding the initial fields
// so they are ready to harvest. The module sits above the configuration model and implements this
// interface; rules find it by the module's name "FarmRecipes". The profile's thread.
class IFarmRecipesFacts {
public:
    virtual ~IFarmRecipesFacts() = default;

    // Gives every owned field its collection's first recipe, ready at once.
    virtual void FillInitialFields() = 0;

    // The current profile's "FarmRecipes" module taken for writing, as these facts; null without a
    // current profile, without a module of that name, or when it does not provide them (the
    // player then has no fields to fill).
    static IFarmRecipesFacts* CurrentForUpdate();
};

}  // namespace tamrows::configs
