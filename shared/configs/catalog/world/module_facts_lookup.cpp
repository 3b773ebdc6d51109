// The lookups of the small module facts the world rules read, each by its module's name.

#include "shared/configs/catalog/world/advertisement_facts.h"
#include "shared/configs/catalog/world/farm_recipes_facts.h"
#include "shared/configs/catalog/world/production_records_facts.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

namespace {

// The current profile's module of that name as the facts, or null (see the interfaces).
template <class Facts>
Facts* CurrentFacts(std::string_view moduleName, bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists(moduleName)) return nullptr;
    return dynamic_cast<Facts*>(&profile->GetModule(moduleName, readOnly));
}

}  // namespace

const IAdvertisementFacts* IAdvertisementFacts::Current() { return CurrentFacts<const IAdvertisementFacts>("Advertisement", true); }

IFarmRecipesFacts* IFarmRecipesFacts::CurrentForUpdate() { return CurrentFacts<IFarmRecipesFacts>("FarmRecipes", false); }

const IFarmRecipesFacts* IFarmRecipesFacts::Current() { return CurrentFacts<IFarmRecipesFacts>("FarmRecipes", true); }

IProductionRecordsFacts* IProductionRecordsFacts::CurrentForUpdate(std::string_view moduleName) {
    return CurrentFacts<IProductionRecordsFacts>(moduleName, false);
}

}  // namespace tamrows::configs
