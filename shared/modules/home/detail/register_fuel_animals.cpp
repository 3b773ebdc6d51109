/*
 * Makes the fuel and animal modules known to the type registrar and the serialization, and
 * installs the rules object that the fuel building config uses. Each module is registered ahead of
 * the requests nested in it, and the serializer instances at the end cover the same types.
 */
#include <memory>

#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/detail/production_registration_parts.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/fuel_recipes.h"

namespace tamrows::modules::detail {

void RegisterFuelAndAnimalTypes(korv::TypeRegistrar& registrar) {
    registrar.Type<FuelRecipes>("FuelRecipes", "tamrows::modules::FuelRecipes");
    korv::Serialization::RegisterType<FuelRecipes>();
    RegisterRequest<FuelRecipes, FuelRecipes::AddFuel>(registrar, "AddFuel", "tamrows::modules::FuelRecipes::AddFuel");
    RegisterRequest<FuelRecipes, FuelRecipes::Speedup>(registrar, "Speedup", "tamrows::modules::FuelRecipes::Speedup");
    // The config class receives its rules as a shared object created here, so this call has to run
    // before anything relies on them.
    configs::FuelProductionBuilding::SetRules(std::make_shared<FuelProductionRules>());

    registrar.Type<Animals>("Animals", "tamrows::modules::Animals");
    korv::Serialization::RegisterType<Animals>();
    // The animal record goes to the serialization alone; it gets no name in the registrar.
    korv::Serialization::RegisterType<AnimalEntity>();
    // Short names such as Collect recur in other modules, so the module type and the full name
    // tell the requests apart.
    RegisterRequest<Animals, Animals::Collect>(registrar, "Collect", "tamrows::modules::Animals::Collect");
    RegisterRequest<Animals, Animals::RechargeAnimal>(registrar, "RechargeAnimal", "tamrows::modules::Animals::RechargeAnimal");
    RegisterRequest<Animals, Animals::RestartAnimals>(registrar, "RestartAnimals", "tamrows::modules::Animals::RestartAnimals");
}

}  // namespace tamrows::modules::detail

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::AnimalEntity)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals::Collect)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals::RechargeAnimal)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals::RestartAnimals)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FuelRecipes)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FuelRecipes::AddFuel)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FuelRecipes::Speedup)
