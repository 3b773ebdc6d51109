/*
 * Names the obstacle guarding a border that a straight path crosses, while still letting the path
 * through.
 */
#include "client/world/clouds/cloud_grid_blocker.h"

#include "client/visuals/geometry/polygon_utils.h"
#include "client/world/entity/entity_behaviour.h"

namespace tamrows::client {

bool CloudSceneRegion::IsPathBlocked(engine::math::Vector3 from, engine::math::Vector3 to, SceneId& id) const {
    // Cleared first, so an id left from an earlier query cannot pass for a crossing.
    id = SceneId::None;
    const EntityBehaviour* guard = obstacle.Get();
    if (guard != nullptr && PolygonUtils::Intersects(border, {from.x, from.z}, {to.x, to.z}, false)) id = guard->id();
    return false;
}

}  // namespace tamrows::client
