#pragma once

#include "shared/runtime/reflection_initialization.h"

// The production modules' registration, in two sources: the craft and farm recipes in
// production_registration.cpp, which calls the fuel recipes and the animals next.
namespace tamrows::modules::detail {

// FuelRecipes and Animals with their records and requests, and the fuel building rules
// (register_fuel_animals.cpp).
void RegisterFuelAndAnimalTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules::detail
