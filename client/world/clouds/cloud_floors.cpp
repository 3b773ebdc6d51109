/*
 * Answers floor queries by passing them to the scene's terrain view or to TerrainUtility, fetching
 * the view afresh for each query that needs it.
 */
#include "client/world/clouds/cloud_floors.h"

#include "client/world/terrain/terrain_utility.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/game_scene.h"

namespace tamrows::client {

float CloudFloors::PlaneHeight(const TerrainComponent* plane) { return TerrainUtility::Height(plane); }

const TerrainComponent* CloudFloors::FloorOf(const GameScene& scene, configs::PlaneId id) {
    const TerrainView* view = scene.terrain.Get();
    return view != nullptr ? view->GetFloor(static_cast<std::int32_t>(id)) : nullptr;
}

float CloudFloors::FloorHeight(const GameScene& scene, configs::PlaneId id) {
    const TerrainView* view = scene.terrain.Get();
    return view != nullptr ? view->GetFloorHeight(static_cast<std::int32_t>(id)) : 0.0f;
}

bool CloudFloors::Raycast(const GameScene& scene, const engine::math::Ray& ray, const TerrainComponent*& floor) {
    TerrainComponent* hit = nullptr;
    engine::math::Vector3 position{};
    const bool met = TerrainUtility::Raycast(scene.terrain.Get(), ray, hit, position);
    // Written on a miss as well, so a null floor alone does not tell the ground from a miss; only
    // the result does.
    floor = hit;
    return met;
}

}  // namespace tamrows::client
