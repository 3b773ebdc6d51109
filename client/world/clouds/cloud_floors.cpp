#include "client/world/clouds/cloud_floors.h"

#include <cmath>

namespace tamrows::client {

float CloudFloors::PlaneHeight(const TerrainComponent*) { return 0; }

const TerrainComponent* CloudFloors::FloorOf(const GameScene&, configs::PlaneId) { return nullptr; }

float CloudFloors::FloorHeight(const GameScene&, configs::PlaneId) { return 0; }

bool CloudFloors::Raycast(const GameScene&, const engine::math::Ray& ray, const TerrainComponent*& floor) {
    floor = nullptr;
    // The fallback plane: the ground at height 0, met by a ray pointing down to it.
    const float dy = ray.direction().y;
    if (!(std::abs(dy) > 1e-6f)) return false;
    const float t = -ray.origin().y / dy;
    return t >= 0;
}

}  // namespace tamrows::client
