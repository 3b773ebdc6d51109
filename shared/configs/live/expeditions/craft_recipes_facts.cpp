/*
 * Finds the player's craft module by its registered name and hands it out as the facts interface,
 * for reading or for writing.
 */
#include "shared/configs/live/expeditions/craft_recipes_facts.h"

#include "shared/configs/catalog/core/module_facts.h"

namespace tamrows::configs {

const ICraftRecipesFacts* ICraftRecipesFacts::Of(korv::Profile& profile) {
    return ModuleFactsOf<ICraftRecipesFacts>(profile, "CraftRecipes");
}

const ICraftRecipesFacts* ICraftRecipesFacts::Current() { return CurrentModuleFacts<ICraftRecipesFacts>("CraftRecipes"); }

ICraftRecipesFacts* ICraftRecipesFacts::CurrentForUpdate() {
    korv::Profile* profile = korv::Profile::current();
    // The name is checked before GetModule is called; a registered module of another type then
    // yields null from the pointer cast.
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("CraftRecipes")) return nullptr;
    return dynamic_cast<ICraftRecipesFacts*>(&profile->GetModule("CraftRecipes", false));
}

}  // namespace tamrows::configs
