/*
 * Registers the craft and farm production modules, their building records and their requests with
 * the type registrar and the serialization registry. Each module follows the same order: the
 * module itself, its record type, then its requests. Fuel and animal types are handed to a
 * separate helper at the end, and the macro lines below generate serializers for the craft and
 * farm types only.
 */
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/detail/production_registration_parts.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/home_registration.h"

namespace tamrows::modules {

// Unlike the player map's registration, two modules share this function, so each request call
// names its module explicitly.
void RegisterProductionTypes(korv::TypeRegistrar& registrar) {
    using detail::RegisterRequest;
    registrar.Type<CraftRecipes>("CraftRecipes", "tamrows::modules::CraftRecipes");
    korv::Serialization::RegisterType<CraftRecipes>();
    // The building record is registered for serialization alone; it is stored inside the module's
    // collection and gets no registrar name here.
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
    // Craft and farm both have a request with the short name Collect. The module type argument and
    // the full name tell them apart, so both must match the module when a call is copied.
    RegisterRequest<FarmRecipes, FarmRecipes::Collect>(registrar, "Collect", "tamrows::modules::FarmRecipes::Collect");

    // Runs last and takes the same registrar, so one call to this function covers those types as
    // well.
    detail::RegisterFuelAndAnimalTypes(registrar);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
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
