#pragma once

#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/world/cloud_grid.h"

namespace tamrows::client {

class GameScene;
class TerrainComponent;

// What the cloud map asks of the scene's terrain floors, in one place: the height of a floor
// plane, the floor of a config plane id, and a ray cast against the terrain (the scene's
// `terrain`; without one every cloud lies on the ground: heights are 0, no cloud has a floor and a
// cast meets the fallback ground plane). Main thread.
struct CloudFloors {
    // The height of `plane`; 0 for none (the ground).
    static float PlaneHeight(const TerrainComponent* plane);
    // The floor component of the config plane `id` in `scene`; none for the ground.
    static const TerrainComponent* FloorOf(const GameScene& scene, configs::PlaneId id);
    // The height of the config plane `id` in `scene`; 0 without a terrain view.
    static float FloorHeight(const GameScene& scene, configs::PlaneId id);
    // Casts `ray` against the scene's terrain (TerrainUtility::Raycast): true with the floor hit
    // (none: the ground) when it hits, false when it misses or a wall blocks it.
    static bool Raycast(const GameScene& scene, const engine::math::Ray& ray, const TerrainComponent*& floor);
};

}  // namespace tamrows::client
