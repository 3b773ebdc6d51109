/*
 * Answers ground queries through the terrain view when there is one and from the plane y = 0
 * otherwise, so callers need no branch of their own.
 */
#include "client/world/terrain/terrain_utility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/world/terrain/terrain_view.h"

namespace tamrows::client {

using engine::math::Vector3;

engine::math::Plane TerrainUtility::fallbackPlane() { return engine::math::Plane({0, 1, 0}, Vector3{}); }

Vector3 TerrainUtility::PlaneHit(const engine::math::Plane& plane, const engine::math::Ray& ray) {
    const float facing = engine::math::Dot(plane.normal(), ray.direction());
    const float threshold = std::max(std::abs(facing) * 0.000001f, 8 * std::numeric_limits<float>::denorm_min());
    float distance = 0;
    // A ray from height 10 straight down onto y = 0 has facing -1 and distance -(10 + 0) / -1 =
    // 10. A parallel ray skips the division and keeps distance 0.
    if (!(std::abs(facing) < threshold)) distance = -(engine::math::Dot(plane.normal(), ray.origin()) + plane.distance()) / facing;
    return ray.PointAt(distance);
}

bool TerrainUtility::Raycast(TerrainView* view, const engine::math::Ray& ray, TerrainComponent*& floor, Vector3& pos) {
    if (view != nullptr) return view->RaycastInternal(ray, pos, floor) == TerrainRaycastResult::Hit;
    floor = nullptr;
    pos = PlaneHit(fallbackPlane(), ray);
    return true;
}

float TerrainUtility::GetFloorHeight(TerrainView* view, engine::math::Vector2 xy, std::int32_t& floorIndex) {
    if (view == nullptr) {
        floorIndex = 0;
        return 0;
    }
    float height = 0;
    // With a view the index can be -1, when no floor lies under the point; the height is then 0.
    floorIndex = view->FindFloor(xy, height);
    return height;
}

float TerrainUtility::Height(const TerrainComponent* component) {
    return component != nullptr ? component->Owner().Position().y : 0.0f;
}

}  // namespace tamrows::client
