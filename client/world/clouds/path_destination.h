#pragma once

#include <string>

#include "engine/math/vector.h"

namespace tamrows::client {

class EntityController;
class TerrainComponent;

// Where a walking character looks when it arrives.
enum class MoveCommandLookDirection : int { Target = 0, Camera = 1, None = 2 };

// The heading (degrees about the vertical axis: atan2(dx, dz), 0 along +z, 90 along +x, 180
// facing the camera) of the horizontal part of `offset`; `defaultAngle` when dx² + dz² < 0.01.
float HeadingOf(engine::math::Vector3 offset, float defaultAngle);

// Where a character is sent: a point on a floor plane, optionally an entity, and the arrival
// radius. A plain value; the entity and plane pointers are valid while their objects live.
struct PathDestination {
    EntityController* entity = nullptr;
    engine::math::Vector3 point{};
    MoveCommandLookDirection lookDirection = MoveCommandLookDirection::Target;
    const TerrainComponent* plane = nullptr;
    float radius = 0;

    PathDestination() = default;
    // A bare point: no entity, look Target.
    PathDestination(engine::math::Vector3 point, float radius, const TerrainComponent* plane);
    // The entity's interaction point `interactionPoint` (radius 0; among several of the name a
    // random one) when it has one, else its position with its safe radius + `extraRadius`; on the
    // entity's floor plane, look Target.
    PathDestination(EntityController& entity, const std::string& interactionPoint, float extraRadius);
    // The entity's position and plane, radius = its safe radius + `extraDistance`, look Target.
    PathDestination(EntityController& entity, float extraDistance);

    // The heading to face on arrival from `fromPosition`: Camera 180, None `defaultAngle`, Target
    // the heading toward the entity's current position (when set) or the point, `defaultAngle` for
    // a too short offset.
    float GetLookAngle(engine::math::Vector3 fromPosition, float defaultAngle) const;
};

}  // namespace tamrows::client
