/*
 * Builds movement destinations from a plain point or an entity and works out the angle to face on
 * arrival. The entity's position is read into the destination at construction, while the look
 * angle reads it again when asked, so the two differ once the entity moves.
 */
#include "client/world/clouds/path_destination.h"

#include <cmath>
#include <numbers>

#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/terrain/terrain_component.h"

namespace tamrows::client {

namespace {

const TerrainComponent* PlaneOf(const EntityController& entity) {
    const engine::core::SceneObject* plane = entity.plane();
    return plane != nullptr ? plane->Get<TerrainComponent>() : nullptr;
}

}  // namespace

float HeadingOf(engine::math::Vector3 offset, float defaultAngle) {
    // Below 0.1 units of ground distance the direction means little, so the default is kept;
    // height plays no part.
    if (offset.x * offset.x + offset.z * offset.z < 0.01f) return defaultAngle;
    // With x as the first argument, 0 degrees points along +z and 90 along +x; an offset of (0, 0,
    // −1) gives 180.
    return std::atan2(offset.x, offset.z) * 180.0f / std::numbers::pi_v<float>;
}

PathDestination::PathDestination(engine::math::Vector3 point, float radius, const TerrainComponent* plane)
    : point(point), plane(plane), radius(radius) {}

PathDestination::PathDestination(EntityController& entity, const std::string& interactionPoint, float extraRadius)
    : entity(&entity), plane(PlaneOf(entity)) {
    EntityInteractionPoint found;
    // A found interaction point must be reached exactly, so `extraRadius` applies only to the
    // fallback around the entity.
    if (entity.GetInteractionPoint(interactionPoint, found)) {
        point = found.Resolve(entity);
        radius = 0;
    } else {
        point = entity.position();
        radius = entity.safeRadius() + extraRadius;
    }
}

PathDestination::PathDestination(EntityController& entity, float extraDistance)
    : entity(&entity), point(entity.position()), plane(PlaneOf(entity)), radius(entity.safeRadius() + extraDistance) {}

float PathDestination::GetLookAngle(engine::math::Vector3 fromPosition, float defaultAngle) const {
    switch (lookDirection) {
        case MoveCommandLookDirection::Camera:
            return 180;
        case MoveCommandLookDirection::None:
            return defaultAngle;
        case MoveCommandLookDirection::Target:
            break;
    }
    // The entity itself is faced even when `point` is one of its interaction points.
    const engine::math::Vector3 target = entity != nullptr ? entity->position() : point;
    return HeadingOf(target - fromPosition, defaultAngle);
}

}  // namespace tamrows::client
