/*
 * Registers the classes for objects that can be cleared, opened or tapped on a map, together with
 * the respawn and dynamite settings, and then makes one type description for each of them. The
 * order of the calls matters: the abstract classes stand ahead of the concrete ones that follow
 * them, so a new class belongs below its base. A class needs both its Type call and its line in
 * the closing list.
 */
#include "shared/configs/catalog/world/detail/world_registration_parts.h"

#include "shared/configs/catalog/world/clearables.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

void RegisterClearables(korv::ConfigTypes& configs) {
    configs.Type<ClearableObjectData>("ClearableObjectData").Abstract();
    configs.Type<ObstacleData>("ObstacleData");
    configs.Type<RespawnableObstacleData>("RespawnableObstacleData");
    // The second abstract class of this family; like ClearableObjectData it is entered before the
    // concrete chest, gate and restoration classes.
    configs.Type<CommonClearableObjectData>("CommonClearableObjectData")
        .Abstract();
    configs.Type<MapChestData>("MapChestData");
    configs.Type<RespawnableChestData>("RespawnableChestData");
    configs.Type<MapGateData>("MapGateData");
    configs.Type<MapRestorationObject>("MapRestorationObject");
    configs.Type<MapTapRewardData>("MapTapRewardData");
    configs.Type<ExpansionObstacleData>("ExpansionObstacleData");
    // The short name drops the outer class, while the full name keeps it. ExpansionObstacleData is
    // registered first, so the type named in NestedIn is already known here.
    configs.Type<ExpansionObstacleData::ExpansionPrice>("ExpansionPrice", "tamrows::configs::ExpansionObstacleData::ExpansionPrice")
        .NestedIn<ExpansionObstacleData>();
    configs.Type<RouletteChestData>("RouletteChestData");
    configs.Type<RespawnGroup>("RespawnGroup");
    configs.Type<HomeSceneObjectsRespawn>("HomeSceneObjectsRespawn");
    // The generic closed over DynamiteConfig is a type of its own, with its own description in the
    // list below. Keep it ahead of DynamiteConfig to hold the base-first order.
    configs.Type<GameItemSingleton<DynamiteConfig>>("GameItemSingleton<DynamiteConfig>",
                                                    "tamrows::configs::GameItemSingleton<tamrows::configs::DynamiteConfig>")
        .Abstract();
    configs.Type<DynamiteConfig>("DynamiteConfig");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClearableObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CommonClearableObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DynamiteConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpansionObstacleData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpansionObstacleData::ExpansionPrice)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::DynamiteConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeSceneObjectsRespawn)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapChestData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapGateData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapRestorationObject)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MapTapRewardData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ObstacleData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RespawnGroup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RespawnableChestData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RespawnableObstacleData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RouletteChestData)
