#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/math/vector.h"

namespace tamrows::client::testing {

// The obstacle world over a row of hexagonal cloud cells 0..cells-1 (each next to its left and right
// neighbour), of which only `open` are unlocked; each rock stands in a cell of the test's choosing.
// Requests are recorded; PlayLocally hands them to the shared modules.
class ExplosionWorld : public ObstacleWorld {
public:
    ExplosionWorld(std::int32_t cells, std::vector<std::int32_t> open);

    // Rock `id` (energy `cost`, entity radius `radius`) at `at`, in cloud cell `cell`; the scene's
    // cloud map learns it at once.
    ObstacleBehaviour& Rock(std::int32_t id, std::int32_t cost, std::int32_t cell, engine::math::Vector3 at, float radius = 1);
    // Marks cell `cell` not playable (its obstacles then have no playable group).
    void Unplayable(std::int32_t cell);
};

}  // namespace tamrows::client::testing
