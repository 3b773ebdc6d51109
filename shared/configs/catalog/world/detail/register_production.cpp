/*
 * Registers recipes, the buildings that use them, animals, fuel, research, the power station and
 * the mansion restoration, and makes their type descriptions. The power station and mansion groups
 * each run from the element class through two abstract generic forms to the concrete data class,
 * and that order should be kept when a line is moved. Two of the generic forms are reached through
 * short C++ names in the function but written out in full in the closing list.
 */
#include "shared/configs/catalog/world/detail/world_registration_parts.h"

#include "shared/configs/catalog/world/production.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

void RegisterProduction(korv::ConfigTypes& configs) {
    configs.Type<RecipeData>("RecipeData");
    // Closed over RecipeData, which is registered just before, and placed ahead of
    // RecipeCollection so that the general form comes first.
    configs.Type<GameItemContainer<RecipeData>>("GameItemContainer<RecipeData>",
                                                "tamrows::configs::GameItemContainer<tamrows::configs::RecipeData>")
        .Abstract();
    configs.Type<RecipeCollection>("RecipeCollection");
    // Abstract, and entered before the craft and farm buildings to keep a base ahead of its
    // derived classes.
    configs.Type<RecipesBuildingData>("RecipesBuildingData").Abstract();
    configs.Type<CraftBuildingData>("CraftBuildingData");
    configs.Type<FarmBuildingData>("FarmBuildingData");
    configs.Type<AnimalInstanceData>("AnimalInstanceData");
    configs.Type<AnimalData>("AnimalData");
    configs.Type<FuelProductionData>("FuelProductionData");
    // The full name repeats the outer class because FuelData alone does not show that it belongs
    // to FuelProductionData.
    configs.Type<FuelProductionData::FuelData>("FuelData", "tamrows::configs::FuelProductionData::FuelData")
        .NestedIn<FuelProductionData>();
    configs.Type<SimpleProduction>("SimpleProduction");
    configs.Type<ResearchStationData>("ResearchStationData");
    configs.Type<ResearchStationData::ResearchItem>("ResearchItem", "tamrows::configs::ResearchStationData::ResearchItem")
        .NestedIn<ResearchStationData>();

    configs.Type<PowerStationRecipe>("PowerStationRecipe");
    // First of the two generic steps for the power station: a container over the recipe alone. The
    // next call adds the data class as a second argument.
    configs.Type<GameItemContainer<PowerStationRecipe>>("GameItemContainer<PowerStationRecipe>",
                                                        "tamrows::configs::GameItemContainer<tamrows::configs::PowerStationRecipe>")
        .Abstract();
    // The registered name is the written-out generic with both arguments, not
    // PowerStationContainer, which exists only in the C++ code. The arguments are separated by a
    // comma and one space in both strings, and the data class comes before the element class.
    configs.Type<PowerStationContainer>(
               "GameItemContainerSingleton<PowerStationData, PowerStationRecipe>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::PowerStationData, tamrows::configs::PowerStationRecipe>")
        .Abstract();
    configs.Type<PowerStationData>("PowerStationData");

    configs.Type<MansionRestorationStep>("MansionRestorationStep");
    configs.Type<MansionRestorationStage>("MansionRestorationStage");
    // Repeats the power station pattern with MansionRestorationStage as the element;
    // MansionRestorationStep and the stage class are registered before it.
    configs.Type<GameItemContainer<MansionRestorationStage>>(
               "GameItemContainer<MansionRestorationStage>",
               "tamrows::configs::GameItemContainer<tamrows::configs::MansionRestorationStage>")
        .Abstract();
    // The last two string literals are one argument: the compiler joins them with nothing in
    // between, so the first must end in tamrows::configs:: and the second must start with
    // MansionRestorationData. A comma added between them would turn them into two arguments.
    configs.Type<MansionRestorationContainer>("GameItemContainerSingleton<MansionRestorationData, MansionRestorationStage>",
                                              "tamrows::configs::GameItemContainerSingleton<tamrows::configs::"
                                              "MansionRestorationData, tamrows::configs::MansionRestorationStage>")
        .Abstract();
    configs.Type<MansionRestorationData>("MansionRestorationData");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnimalData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnimalInstanceData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CraftBuildingData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FarmBuildingData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FuelProductionData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FuelProductionData::FuelData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::MansionRestorationStage>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::PowerStationRecipe>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::RecipeData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::MansionRestorationData, tamrows::configs::MansionRestorationStage>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::PowerStationData, tamrows::configs::PowerStationRecipe>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MansionRestorationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MansionRestorationStage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MansionRestorationStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PowerStationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PowerStationRecipe)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RecipeCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RecipeData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RecipesBuildingData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ResearchStationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ResearchStationData::ResearchItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimpleProduction)
