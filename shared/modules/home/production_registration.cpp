#include <memory>

#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/home_registration.h"

namespace tamrows::modules {

void RegisterProductionTypes(korv::TypeRegistrar& registrar) {
    using detail::RegisterRequest;
    registrar.Type<CraftRecipes>("CraftRecipes", "tamrows::modules::CraftRecipes");
    korv::Serialization::RegisterType<CraftRecipes>();
    korv::Serialization::RegisterType<CraftBuilding>();
    RegisterRequest<CraftRecipes, CraftRecipes::AddToQueue>(registrar, "AddToQueue", "tamrows::modules::CraftRecipes::AddToQueue");
    RegisterRequest<CraftRecipes, CraftRecipes::Collect>(registrar, "Collect", "tamrows::modules::CraftRecipes::Collect");
    RegisterRequest<CraftRecipes, CraftRecipes::UpgradeQueue>(registrar, "UpgradeQueue", "tamrows::modules::CraftRecipes::UpgradeQueue");
    RegisterRequest<CraftRecipes, CraftRecipes::UpgradeMansion>(registrar, "UpgradeMansion",
                                                                "tamrows::modules::CraftRecipes::UpgradeMansion");
    RegisterRequest<CraftRecipes, CraftRecipes::CompletePowerStationRecipe>(
        registrar, "CompletePowerStationRecipe", "tamrows::modules::CraftRecipes::CompletePowerStationRecipe");

    registrar.Type<FarmRecipes>("FarmRecipes", "tamrows::modules::FarmRecipes");
    korv::Serialization::RegisterType<FarmRecipes>();
    korv::Serialization::RegisterType<FarmBuilding>();
    RegisterRequest<FarmRecipes, FarmRecipes::Seed>(registrar, "Seed", "tamrows::modules::FarmRecipes::Seed");
    RegisterRequest<FarmRecipes, FarmRecipes::Collect>(registrar, "Collect", "tamrows::modules::FarmRecipes::Collect");

    registrar.Type<FuelRecipes>("FuelRecipes", "tamrows::modules::FuelRecipes");
    korv::Serialization::RegisterType<FuelRecipes>();
    RegisterRequest<FuelRecipes, FuelRecipes::AddFuel>(registrar, "AddFuel", "tamrows::modules::FuelRecipes::AddFuel");
    RegisterRequest<FuelRecipes, FuelRecipes::Speedup>(registrar, "Speedup", "tamrows::modules::FuelRecipes::Speedup");
    configs::FuelProductionBuilding::SetRules(std::make_shared<FuelProductionRules>());

    registrar.Type<Animals>("Animals", "tamrows::modules::Animals");
    korv::Serialization::RegisterType<Animals>();
    korv::Serialization::RegisterType<AnimalEntity>();
    RegisterRequest<Animals, Animals::Collect>(registrar, "Collect", "tamrows::modules::Animals::Collect");
    RegisterRequest<Animals, Animals::RechargeAnimal>(registrar, "RechargeAnimal", "tamrows::modules::Animals::RechargeAnimal");
    RegisterRequest<Animals, Animals::RestartAnimals>(registrar, "RestartAnimals", "tamrows::modules::Animals::RestartAnimals");
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::AnimalEntity)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals::Collect)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals::RechargeAnimal)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Animals::RestartAnimals)
KORV_SERIALIZER_INSTANCE(tamrows::modules::CraftBuilding)
KORV_SERIALIZER_INSTANCE(tamrows::modules::CraftRecipes)
KORV_SERIALIZER_INSTANCE(tamrows::modules::CraftRecipes::AddToQueue)
KORV_SERIALIZER_INSTANCE(tamrows::modules::CraftRecipes::Collect)
KORV_SERIALIZER_INSTANCE(tamrows::modules::CraftRecipes::CompletePowerStationRecipe)
KORV_SERIALIZER_INSTANCE(tamrows::modules::CraftRecipes::UpgradeMansion)
KORV_SERIALIZER_INSTANCE(tamrows::modules::CraftRecipes::UpgradeQueue)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FarmBuilding)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FarmRecipes)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FarmRecipes::Collect)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FarmRecipes::Seed)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FuelRecipes)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FuelRecipes::AddFuel)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FuelRecipes::Speedup)
