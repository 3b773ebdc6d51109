/*
 * Connects the presentation's terrain slots to the game scene and the polygon helpers, and can put
 * their defaults back.
 */
#include "client/world/terrain/terrain_services.h"

#include "client/visuals/geometry/polygon_utils.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/game_scene.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

void InstallTerrainServices(PresentationServices& services) {
    services.sceneTerrain = [](engine::core::SceneObject& object) -> ISceneTerrain* {
        const GameScene* scene = object.FindInParents<GameScene>(true);
        return scene != nullptr ? scene->terrain.Get() : nullptr;
    };
    services.clampToPolygon = [](const std::vector<Vector3>& polygon, Vector3 point) {
        // An empty outline has no first point to take a height from, so the point comes back with
        // its own.
        if (polygon.empty()) return point;
        std::vector<Vector2> outline;
        outline.reserve(polygon.size());
        for (const Vector3& p : polygon) outline.push_back({p.x, p.z});
        const Vector2 clamped = PolygonUtils::Clamp(outline, {point.x, point.z});
        return Vector3{clamped.x, polygon.front().y, clamped.y};
    };
}

void ResetTerrainServices(PresentationServices& services) {
    // Only the two slots set by InstallTerrainServices are copied back, so everything else in
    // services stays as it is.
    const PresentationServices defaults;
    services.sceneTerrain = defaults.sceneTerrain;
    services.clampToPolygon = defaults.clampToPolygon;
}

}  // namespace tamrows::client
