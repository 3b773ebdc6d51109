#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the PlayerMap module, its requests and its tileable record.
void RegisterPlayerMapTypes(korv::TypeRegistrar& registrar);
// Registers the production modules (CraftRecipes, FarmRecipes, FuelRecipes, Animals) with their
// records and requests, and installs the fuel building rules.
void RegisterProductionTypes(korv::TypeRegistrar& registrar);
// Registers the timed home modules (ResearchStation, Trader, Plane) with their requests.
void RegisterHomeTimerTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
