/*
 * Holds two registration steps: one for value types and closed generics shared by the world
 * configs, one for clouds, scene objects and scenes. RegisterGenericValues is called first, and
 * RegisterScenes next. The closing list of type descriptions covers only the classes of
 * RegisterScenes; none of the shared values has a line there.
 */
#include "shared/configs/catalog/world/detail/world_registration_parts.h"

#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The value types and closed generic value forms the world configs use. Built-in type arguments are written with
// their listing names, which carry no namespace.
void RegisterGenericValues(korv::ConfigTypes& configs) {
    // These types live in tamrows rather than tamrows::configs, so each gives its full name
    // explicitly.
    configs.Type<FloatRange>("FloatRange", "tamrows::FloatRange");
    configs.Type<SceneId>("SceneId", "tamrows::SceneId");
    configs.Type<CloudId>("CloudId", "tamrows::CloudId");
    configs.Type<WeightedItem<std::int32_t>>("WeightedItem<Int32>");
    // The C++ argument and the listed one differ: std::int32_t is written Int32, float is Single
    // and std::string is String.
    configs.Type<Dependency<std::int32_t>>("Dependency<Int32>", "tamrows::Dependency<Int32>");
    configs.Type<Dependency<float>>("Dependency<Single>", "tamrows::Dependency<Single>");
    configs.Type<Dependency<std::string>>("Dependency<String>", "tamrows::Dependency<String>");
    configs.Type<Dependency<IntRange>>("Dependency<IntRange>", "tamrows::Dependency<tamrows::IntRange>");
    // ItemStack is in tamrows::configs while IntRange above is in tamrows, so the two full names
    // qualify their arguments differently although both generics are tamrows::Dependency.
    configs.Type<Dependency<ItemStack>>("Dependency<ItemStack>", "tamrows::Dependency<tamrows::configs::ItemStack>");
}

void RegisterScenes(korv::ConfigTypes& configs) {
    configs.Type<BasicCloudFlags>("BasicCloudFlags");
    configs.Type<PlaneId>("PlaneId");
    configs.Type<BasicCloudData>("BasicCloudData");
    configs.Type<CloudLinkData>("CloudLinkData");
    configs.Type<CloudGrid>("CloudGrid");

    configs.Type<EntityData>("EntityData");
    configs.Type<SceneIdRef>("SceneIdRef");
    // Abstract, and registered before the obstacle, dynamite and home object classes that follow.
    configs.Type<SceneObjectData>("SceneObjectData").Abstract();
    configs.Type<SceneObstacleExtraData>("SceneObstacleExtraData");
    configs.Type<SceneDynamiteData>("SceneDynamiteData");
    configs.Type<HomeInitialObjectData>("HomeInitialObjectData");
    configs.Type<HomeExpansionBlocker>("HomeExpansionBlocker");
    // The abstract scene class goes ahead of RegularSceneData and HomeSceneData; a new kind of
    // scene belongs after it and also needs a line in the list below.
    configs.Type<SceneData>("SceneData").Abstract();
    configs.Type<RegularSceneData>("RegularSceneData");
    configs.Type<HomeSceneData>("HomeSceneData");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BasicCloudData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BasicCloudFlags)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CloudGrid)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CloudLinkData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EntityData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeExpansionBlocker)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeInitialObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HomeSceneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaneId)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RegularSceneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneDynamiteData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneIdRef)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneObjectData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SceneObstacleExtraData)
