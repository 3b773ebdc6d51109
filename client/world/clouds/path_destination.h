#pragma once

#include "engine/math/vector.h"

namespace tamrows::client {

class EntityController;
class TerrainComponent;

// Where a walking character looks when it arrives.
enum class MoveCommandLookDirection : int { Target = 0, Camera = 1, None = 2 };

// Where a character is sent: a point on a floor plane, optionally an entity, and the arrival
// radius. A plain value; the entity and plane pointers are valid while their objects live.
struct PathDestination {
    EntityController* entity = nullptr;
    engine::math::Vector3 point{};
    MoveCommandLookDirection lookDirection = MoveCommandLookDirection::Target;
    const TerrainComponent* plane = nullptr;
    float radius = 0;
};

}  // namespace tamrows::client
