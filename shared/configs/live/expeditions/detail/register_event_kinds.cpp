/*
 * Enters the obstacle, search and collection node kinds, with the types nested in them, in the
 * config type table, then passes the same table on for the event-counted kinds. Each entry ties a
 * C++ type to a text name that the compiler does not check against it, so renaming a type leaves
 * its text behind. The macro lines at the end cover each type named in a Type<> call here.
 */
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Obstacle and search kinds, then the kinds that count module events.
void RegisterExpeditionEventKinds(korv::ConfigTypes& configs) {
    configs.Type<NeedResourcesLogic>("NeedResourcesLogic");
    configs.Type<ENodeClearObstacle>("ENodeClearObstacle");
    configs.Type<ENodeClearObstacleByType>("ENodeClearObstacleByType");
    // A nested type gives its short name, its full C++ name and its owner, since CountMode alone
    // would not say which kind it belongs to.
    configs
        .Type<ENodeClearObstacleByType::CountMode>("CountMode", "tamrows::configs::ENodeClearObstacleByType::CountMode")
        .NestedIn<ENodeClearObstacleByType>();
    // The event itself lives in tamrows, not tamrows::configs, so its full name has one level less
    // than the others here.
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, SceneClearEvent, "SceneClearEvent", "tamrows::SceneClearEvent");
    configs.Type<ENodeClearObstacleEvents>("ENodeClearObstacleEvents");
    configs.Type<ENodeFindInChests>("ENodeFindInChests");
    configs.Type<ENodeFindObjects>("ENodeFindObjects");
    configs
        .Type<ENodeFindObjects::CutsceneSelectionStrategy>(
            "CutsceneSelectionStrategy", "tamrows::configs::ENodeFindObjects::CutsceneSelectionStrategy")
        .NestedIn<ENodeFindObjects>();
    configs.Type<ENodeCollection>("ENodeCollection");
    configs
        .Type<ENodeCollection::CollectionChestWrapper>("CollectionChestWrapper",
                                                       "tamrows::configs::ENodeCollection::CollectionChestWrapper")
        .NestedIn<ENodeCollection>();

    // Whoever calls this function gets the counted kinds too; calling both with one table would
    // enter those kinds twice.
    RegisterExpeditionEventCountedKinds(configs);
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacle)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacleByType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacleByType::CountMode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacleEvents)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollection::CollectionChestWrapper)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFindInChests)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFindObjects)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFindObjects::CutsceneSelectionStrategy)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NeedResourcesLogic)
