/*
 * Describes a fixed link for the static paths and, when restricted, decides from which cloud cells
 * fog may be lifted. Both answers are computed from the warp points on each call, so they follow
 * the object if it moves, and nothing is cached.
 */
#include "client/features/expeditions/map_objects/expedition_link_behaviour.h"

#include "client/visuals/math/world_utils.h"
#include "client/world/clouds/cloud_topology.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"

namespace tamrows::client {

void ExpeditionLinkBehaviour::GetGatewayData(engine::math::Vector3& p0, engine::math::Vector3& p1, SceneId& id,
                                             bool& clearRequired) const {
    p0 = Owner().ToWorldPoint(warp0);
    p1 = Owner().ToWorldPoint(warp1);
    const EntityController* entity = FindInParents<EntityController>(true);
    id = entity != nullptr ? entity->id : SceneId::None;
    clearRequired = false;
}

std::shared_ptr<IRoutine> ExpeditionLinkBehaviour::ControlCharacter(IEntityActionScope&, bool) { return nullptr; }

bool ExpeditionLinkBehaviour::CanUncoverFrom(const GameScene& scene, const ClientCloud*, engine::math::Vector2Int logicPos,
                                             engine::math::Vector3) const {
    if (!canOnlyBeUncoveredFromWarps) return true;
    const CloudTopology& topology = scene.topology();
    for (const engine::math::Vector3 warp : {warp0, warp1}) {
        // The warp is converted from local to world, then to view space, then to a cell, because
        // logicPos is a cell. With warps in cells (2,3) and (5,3), a request from (4,3) is refused
        // although it lies between them.
        const engine::math::Vector2Int cell = topology.ViewToCloudPos(WorldUtils::WorldToViewPos(Owner().ToWorldPoint(warp)));
        if (cell == logicPos) return true;
    }
    return false;
}

}  // namespace tamrows::client
