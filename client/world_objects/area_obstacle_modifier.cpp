/*
 * Selects the obstacles inside a ground polygon and hands each of them the modifier's prerequisite
 * and extra rewards.
 */
#include "client/world_objects/area_obstacle_modifier.h"

#include "client/world_objects/obstacle_behaviour.h"

namespace tamrows::client {

bool PolygonContains(const std::vector<engine::math::Vector2>& polygon, engine::math::Vector2 point) {
    if (polygon.size() < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const engine::math::Vector2 a = polygon[i];
        const engine::math::Vector2 b = polygon[j];
        // The first test is true just for an edge whose ends lie on different sides of the point's
        // height, so the divisor is never zero and a shared corner is not counted twice. For a
        // square from (0,0) to (4,4) and the point (1,1), the right edge flips inside and the left
        // one does not, giving true.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool AreaObstacleModifier::IsAffected(const EntityBehaviour& entity) const {
    if (dynamic_cast<const ObstacleBehaviour*>(&entity) == nullptr) return false;
    const engine::math::Vector3 offset = entity.position() - Owner().Position();
    // Height is dropped, and the modifier's rotation does not turn the polygon.
    return PolygonContains(polygon, {offset.x, offset.z});
}

configs::SceneObstacleExtraData AreaObstacleModifier::GetEntityModifier(const EntityBehaviour&) const {
    configs::SceneObstacleExtraData record;
    record.prerequisite = prerequisite;
    record.rewards = extraAwardsForClear;
    return record;
}

}  // namespace tamrows::client
