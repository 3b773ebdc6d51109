#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/game_scene.h"
#include "engine/core/object_ref.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace tamrows::client {

// One point of a trail: a world position and the cloud it lies in (none for the target's own).
struct GhostPathPoint {
    engine::math::Vector3 position{};
    ClientCloud* cloud = nullptr;
};

// The way to a quest target hidden under the fog: a dotted trail of hopping points that comes into
// view cloud by cloud from the open area towards the target, ending in a bobbing marker with a
// shadow over the target (and over the step's other hidden targets). One instance holds the look
// and timing (the global content's `ghostPath`); the active path and the one drawing at a time are
// shared. The clouds the trail crosses are kept as the active ghost path for the obstacle queries.
// Main thread.
class GhostPath {
public:
    // The spacing of the trail's dots in world units.
    static constexpr float kPointSpacing = 1.53f;

    // The hop height of a dot over its appear progress (0 to 1).
    engine::math::Curve pointY;
    std::shared_ptr<engine::render::Material> material;
    std::shared_ptr<engine::render::Sprite> intermediatePoint, finalPoint, shadow;
    // How long the trail stays before fading (the stagger is added to it).
    float duration = 5;
    // Fade-in and fade-out time of each point, and the delay between consecutive points.
    float appearTime = 0.4f;
    float offsetTime = 0.2f;
    // A dot's hop, a marker's bob speed and height.
    float intermediateOffsetY = 0.5f;
    float finalFrequencyScale = 0.6f;
    float finalOffsetY = 0.5f;

    // Made on the first drawing: meshes of the three sprites and the material drawn with (a copy of
    // `material` with the dot's texture as its main texture).
    std::unique_ptr<engine::render::Mesh> intermediatePointMesh, finalPointMesh, shadowMesh;
    std::unique_ptr<engine::render::Material> texturedMaterial;

    // Shows the trail from the edge of the open area to `entity`: `path` runs from the target's
    // cloud to the first cloud on the player's side; `endTime` is the engine time at which the
    // camera arrives at the target. Becomes the active ghost path; a trail still being drawn is
    // stopped. Drawn with the global content's look (nothing is drawn without one).
    static void ShowGhostPath(const std::vector<ClientCloud*>& path, EntityController& entity,
                              std::span<EntityController* const> otherEntities, float endTime);
    // The same with a given look (tests, tools).
    static void ShowGhostPath(std::shared_ptr<GhostPath> look, const std::vector<ClientCloud*>& path, EntityController& entity,
                              std::span<EntityController* const> otherEntities, float endTime);
    // The clouds of the last trail shown, from the target's cloud to the player's side; empty
    // before any trail and once the trail's scene is gone.
    static std::vector<ClientCloud*> activeGhostPath();
    // Makes `path` (target's cloud first) the active ghost path without drawing a trail; its scene
    // is the clouds' scene, else `fallbackScene`.
    static void SetActiveGhostPath(const std::vector<ClientCloud*>& path, GameScene* fallbackScene = nullptr);
    // Scans the active path from its last cloud down to its second: the first cloud that holds the
    // obstacle (among its playable groups), or none once a cloud that is not unlocked was passed.
    // None without an active path.
    static ClientCloud* GetActiveGhostPathCloud(const EntityController& obstacle);
    // The nearby search from `fromCloud` through the visible-neighbour links: fromCloud and its
    // neighbours first, then ring by ring up to autoShowNearestObstacleRadius + 1 links; a cloud
    // holding an obstacle with an unmet prerequisite is passed through but not examined. The
    // candidates (obstacle ids when `onlyBlockingObstacles`, else all object ids) count when
    // their entity exists, is spawned and not locked, and its current tap handler is a T. Without
    // `valueFunc` the first found; with it the highest value of the first ring holding any (ties
    // keep the first found). None when `fromCloud` is none or nothing is found.
    template <class T>
    static T* GetObjectNearby(ClientCloud* fromCloud, bool onlyBlockingObstacles, const std::function<int(T&)>& valueFunc = {});

    // The points of a trail: the entity's position, then each cloud border's segment filled with
    // points of the cloud before it (the last cloud gets none).
    static std::vector<GhostPathPoint> BuildTrail(const std::vector<ClientCloud*>& path, engine::math::Vector3 entityPosition);
    // Adds round-half-even(|mid − prev| / kPointSpacing) evenly spaced points ending at `mid`.
    static void BuildGhostPathNodeSegment(std::vector<GhostPathPoint>& points, engine::math::Vector3 prev,
                                          engine::math::Vector3 mid, ClientCloud* cloud);
    // Whether a trail is being drawn; stopping it ends the drawing at once.
    static bool drawing();
    static void StopDrawing();
    // Forgets the active path and stops the drawing (re-initialisation, tests).
    static void Reset();

    // The block of the n-th point drawn in a frame (draws read their block when rendered, so each
    // point of a frame has its own).
    engine::render::PropertyBlock& PointBlock(std::size_t n);

private:
    // The search radius of the game-feel settings (0 without them).
    static std::int32_t NearbyRadius();
    std::vector<std::unique_ptr<engine::render::PropertyBlock>> blocks_;
};

template <class T>
T* GhostPath::GetObjectNearby(ClientCloud* fromCloud, bool onlyBlockingObstacles, const std::function<int(T&)>& valueFunc) {
    if (fromCloud == nullptr || fromCloud->clouds == nullptr || fromCloud->clouds->scene == nullptr) return nullptr;
    const GameScene& scene = *fromCloud->clouds->scene;
    const std::int32_t radius = NearbyRadius();
    std::unordered_set<const ClientCloud*> reached{fromCloud};
    std::vector<ClientCloud*> ring{fromCloud};
    T* best = nullptr;
    int bestValue = 0;
    for (std::int32_t k = 0;; ++k) {
        std::vector<ClientCloud*> next;
        for (const ClientCloud* cloud : ring) {
            for (ClientCloud* neighbour : cloud->visNeighbours()) {
                if (neighbour != nullptr && reached.insert(neighbour).second) next.push_back(neighbour);
            }
        }
        std::vector<ClientCloud*> examined = k == 0 ? ring : std::vector<ClientCloud*>{};
        examined.insert(examined.end(), next.begin(), next.end());
        for (const ClientCloud* cloud : examined) {
            if (cloud->HasBlockingObstacle()) continue;
            const std::span<const SceneId> candidates =
                onlyBlockingObstacles ? cloud->source.obstacles() : std::span<const SceneId>(cloud->source.objects());
            for (const SceneId id : candidates) {
                EntityController* entity = scene.GetEntity(id);
                if (entity == nullptr || !entity->spawned() || entity->locked()) continue;
                T* found = dynamic_cast<T*>(entity->GetHandler<IEntityTapHandler>());
                if (found == nullptr) continue;
                if (!valueFunc) return found;
                const int value = valueFunc(*found);
                if (best == nullptr || value > bestValue) {
                    best = found;
                    bestValue = value;
                }
            }
        }
        if (best != nullptr || k >= radius || next.empty()) return best;
        ring = std::move(next);
    }
}

}  // namespace tamrows::client
