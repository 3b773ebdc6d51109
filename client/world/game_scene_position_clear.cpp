/*
 * Decides whether a position may be used, running its tests in order and stopping at the first
 * that fails. The cloud group found there must be playable and accessible, then flat and solid
 * colliders along the camera's line of view must let the point through, and last no spawned
 * blocking entity may stand too near. Colliders and entities are both judged through
 * IPositionClearBlocker, but by different questions: blocksPath for a collider, clearRadiusBlocks
 * for an entity.
 */
#include <array>
#include <cmath>

#include "client/visuals/rendering/render_sorting.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/world/position_clear_blocker.h"
#include "client/world/world_controller.h"
#include "engine/physics/shapes.h"
#include "engine/view/camera.h"

namespace tamrows::client {

namespace {

// A hit collider's nearest blocker in itself or its parents lets the position be used.
bool LetsThrough(const engine::physics::Hit& hit) {
    // A collider with no blocker above it stops the position; only a blocker that answers false to
    // blocksPath lets it through.
    const IPositionClearBlocker* blocker = hit.shape->FindInParents<IPositionClearBlocker>(true);
    return blocker != nullptr && !blocker->blocksPath();
}

}  // namespace

bool GameScene::PositionClear(engine::math::Vector3 position, const TerrainComponent* plane, float radius, ClientCloud*& cloud) const {
    // Written before any test, so the caller gets the group found, or null, even when the answer
    // is false.
    cloud = clouds_->FindGroup(position, plane);
    if (cloud == nullptr || !cloud->playable || !cloud->accessible) return false;

    // Stays zero without a world, a camera or a measurable forward; the ray then starts at the
    // position itself.
    engine::math::Vector3 d{};
    const WorldController* world = WorldController::Instance();
    if (const engine::view::Camera* camera = world != nullptr ? world->mainCamera() : nullptr) {
        const engine::math::Vector3 forward = camera->Owner().Rotation() * engine::math::Vector3{0, 0, 1};
        const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
        if (length >= 1e-5f) d = {forward.x / length, forward.y / length, forward.z / length};
    }
    // Starting 5 units back along the view puts the position in the middle of the 10-unit cast.
    const engine::math::Ray ray({position.x - 5 * d.x, position.y - 5 * d.y, position.z - 5 * d.z}, d);
    const engine::content::LayerSet layers = RenderSorting::Get().RenderMaskNoCharacters;
    std::array<engine::physics::Hit, 10> flat{};
    const int flatCount = engine::physics::RayQueries::CastFlat(ray, 10, layers, flat);
    for (int i = 0; i < flatCount; ++i) {
        if (!LetsThrough(flat[static_cast<std::size_t>(i)])) return false;
    }
    std::array<engine::physics::Hit, 1> solid{};
    if (engine::physics::RayQueries::Cast(ray, 10, layers, solid) > 0 && !LetsThrough(solid[0])) return false;

    for (const auto& [id, ref] : currentEntities_) {
        const EntityController* entity = ref.Get();
        if (entity == nullptr || !entity->spawned()) continue;
        const auto* obstacle = entity->GetHandler<IPositionClearBlocker>();
        if (obstacle == nullptr || !obstacle->clearRadiusBlocks()) continue;
        const engine::math::Vector3 delta = entity->position() - position;
        const float reach = entity->radius + radius;
        // Squared lengths avoid a root. Touching is still clear: radii 0.5 and 0.5 at distance 1
        // give 1 < 1, which is false.
        if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < reach * reach) return false;
    }
    return true;
}

}  // namespace tamrows::client
