#pragma once

#include <cstdint>

#include "client/world/terrain/terrain_component.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace tamrows::client {

class TerrainView;

// The ground queries the rest of the client asks, with or without a terrain view (a scene without
// one has the plane y = 0 as its ground). Main thread.
struct TerrainUtility {
    // The ground plane of scenes without a terrain view: through the origin, facing up.
    static engine::math::Plane fallbackPlane();

    // Where a ray meets a plane, behind its origin too; a ray parallel to the plane (the facing
    // below max(|facing| × 1e-6, 8 × the smallest positive float)) gives its own origin.
    static engine::math::Vector3 PlaneHit(const engine::math::Plane& plane, const engine::math::Ray& ray);
    // With a view: its ray cast, true exactly for Hit (a Block still reports its component and
    // point). Without one: no floor, the fallback plane's point, true.
    static bool Raycast(TerrainView* view, const engine::math::Ray& ray, TerrainComponent*& floor, engine::math::Vector3& pos);
    // The floor over a ground point (world x, world z) and its height; without a view floor 0 and
    // height 0.
    static float GetFloorHeight(TerrainView* view, engine::math::Vector2 xy, std::int32_t& floorIndex);
    // A component's world height, or 0 for none.
    static float Height(const TerrainComponent* component);
};

}  // namespace tamrows::client
