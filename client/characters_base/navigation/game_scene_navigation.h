#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/clouds/path_destination.h"
#include "engine/content/asset_reference.h"
#include "engine/content/content_types.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/math/quaternion.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/nav/nav.h"
#include "engine/render/mesh.h"

namespace tamrows::client {

class ClientCloud;
class EntityBehaviour;
class EntityController;
class GameScene;

// What a path-find move does: nothing, a teleport, or a walk along a path.
enum class PathType : int { DoNothing = 0, Teleport = 1, Path = 2 };

// The answer of GameSceneNavigation::FindPathTo: the requested destination, what to do, where the
// move ends (the path's end point or the teleport location) and, for a walk, the path.
struct PathData {
    PathDestination destination;
    PathType type = PathType::DoNothing;
    engine::math::Vector3 position{};
    std::optional<engine::nav::NavPath> path;

    PathData() = default;
    // A walk along `path` ending at `endPoint`.
    PathData(const PathDestination& destination, engine::nav::NavPath path, engine::math::Vector3 endPoint);
    // A teleport to `location`, without a path.
    PathData(const PathDestination& destination, engine::math::Vector3 location);
    PathData(const PathDestination& destination, PathType type, engine::math::Vector3 position,
             std::optional<engine::nav::NavPath> path);
};

// A scene's run-time navigation mesh: built from the authored walkable mesh, minus the boxes world
// objects register as blockers, minus extra source lists (tile fences), minus the blocked cloud
// cells; source changes are coalesced into at most one synchronous rebuild per frame, run at the
// end of that frame by a routine on the scene object. On top of it the queries of the movement
// routines. A component on the scene's root (Of); the world starts and disposes it through
// WorldServices (InstallNavigationServices). Main thread.
class GameSceneNavigation : public engine::core::Component {
public:
    // Area of the walkable base mesh; of blockers and blocked clouds.
    static constexpr int PASSABLE = 0;
    static constexpr int IMPASSABLE = 1;
    static constexpr int OBSTACLE = 1;
    // The area mask of every query (walkable area only).
    static constexpr engine::nav::AreaMask PASSABLE_MASK = 1;
    static constexpr engine::nav::AreaMask DEFAULT_MASK = 1;
    // Agent radius 0.2, height 2, slope 45 degrees, step 0.2, voxel 0.2, tile 1024.
    static const engine::nav::BuildSettings defaultSettings;
    // 45 degrees about the vertical axis: the turn of every rectangle blocker.
    static const engine::math::Quaternion boxRotation;
    // The size of a blocked cloud's box: it reaches 2000 above the cloud's height.
    static constexpr engine::math::Vector3 kCloudBlockSize{1.53f, 2000.0f, 1.1475f};

    // Authored: the walkable surface (a "render.mesh" asset; the mesh is loaded with the scene)
    // and the build volume; nothing outside it is built.
    engine::content::AssetReference staticMeshAsset;
    engine::math::Box bounds{{0, 0, 0}, {50, 20, 50}};

    // Run time: the authored mesh, and the surface actually built (Start sets it to staticMesh
    // when unset). The meshes must outlive the navigation.
    std::shared_ptr<const engine::render::Mesh> staticMesh;
    const engine::render::Mesh* useMesh = nullptr;

    GameSceneNavigation();
    GameSceneNavigation(const GameSceneNavigation& other);
    ~GameSceneNavigation() override;

    // The navigation on the scene's root object, or null.
    static GameSceneNavigation* Of(const GameScene& scene);
    // Fills WorldServices' startNavigation, disposeNavigation and setCloudBlock with the scene
    // root's navigation (a scene without one: nothing). The client program calls it once.
    static void InstallNavigationServices();

    // --- Life cycle (called by the scene) ---
    // Binds the scene, defaults useMesh, builds at once (RebuildNow) and registers the data in the
    // host's navigation. Called when the scene has finished loading.
    void Start(GameScene& scene);
    // Unregisters the data. Called when the scene object is destroyed; a second call does nothing.
    void Dispose();

    // --- Build sources (called by world objects) ---
    // A box blocker for `blocker`: its object's box collision shape when it has one, else a
    // rectangle of 1.3 × its controller's safe radius around its position.
    void AddNavigationBlocker(EntityBehaviour& blocker);
    // A rectangle blocker (CreateRectangle) for `blocker`.
    void AddNavigationBlocker(EntityBehaviour& blocker, engine::math::Vector3 center, float sizeX, float sizeY);
    // Stores `source` under `blocker` (replacing an earlier one) and requests a rebuild.
    void AddNavigationBlocker(EntityBehaviour& blocker, const engine::nav::BuildSource& source);
    // The source of a rectangle blocker, not registered: a box of (sizeX + 0.2, 1, sizeY + 0.2),
    // area 1, at `center` turned by boxRotation, owned by the blocker's object.
    static engine::nav::BuildSource CreateRectangle(EntityBehaviour& blocker, engine::math::Vector3 center, float sizeX,
                                                    float sizeY);
    // Appends a whole source list (kept by the caller, read at every rebuild) and requests a
    // rebuild; the same list added again is kept once.
    void AddNavigationBlockerList(std::shared_ptr<const std::vector<engine::nav::BuildSource>> list);
    // Takes a list added with AddNavigationBlockerList out again (rebuilding when it was there).
    void RemoveNavigationBlockerList(const std::shared_ptr<const std::vector<engine::nav::BuildSource>>& list);
    // Removes the behaviour's blocker; rebuilds only when one was registered.
    void RemoveNavigationBlocker(EntityBehaviour& blocker);
    // The source registered for the behaviour, or null.
    const engine::nav::BuildSource* BlockerOf(const EntityBehaviour& blocker) const;
    // Blocks (true) or frees the walking over a cloud cell and requests a rebuild.
    void SetCloudBlock(ClientCloud& cloud, bool blocked);
    // Requests a coalesced rebuild: at most one per frame, at the end of the frame. Before Start or
    // while the scene object is inactive the request is folded into the next RebuildNow; a request
    // whose routine was stopped (the scene object deactivated) is taken up by the next request.
    void Rebuild();
    // Rebuilds at once from every source (nothing without a scene). A refused update (NavError) is
    // logged and the previous mesh stays.
    void RebuildNow();
    // Whether a rebuild is pending.
    bool rebuildRequested() const { return rebuildRequested_; }
    // How many rebuilds have run (for tests and the benchmark).
    std::int32_t rebuildCount() const { return rebuildCount_; }
    // The sources of the last rebuild.
    const std::vector<engine::nav::BuildSource>& sourceList() const { return sourceList_; }

    // --- Characters ---
    // (Un)registers a character for NudgePosition; registering twice keeps one entry.
    void AddCharacter(EntityController& controller);
    void RemoveCharacter(EntityController& controller);
    // `position` moved out of the way of the other registered characters' predicted positions
    // (at most 3 passes, minDist apart); a destroyed character is skipped.
    engine::math::Vector3 NudgePosition(const EntityController* entity, engine::math::Vector3 position, float minDist) const;

    // --- Queries (over PASSABLE_MASK) ---
    // Where a character at `from` walks or teleports for `destination`: Path within
    // `maxPathLength` (+ 1), else Teleport; never DoNothing. Without a built mesh: Teleport to the
    // fallback location.
    PathData FindPathTo(const PathDestination& destination, EntityController* entity, engine::math::Vector3 from,
                        float maxPathLength);
    // A random walk of two points [from, p] where a random heading meets the edge of the walkable
    // area within `distance` (p nudged by `nudgeSize`, and `region`(p) must hold), else null.
    // `plane` is not used.
    std::optional<std::vector<engine::math::Vector3>> GenerateRandomPath(engine::math::Vector3 from,
                                                                         const engine::core::SceneObject* plane,
                                                                         const std::function<bool(engine::math::Vector3)>& region,
                                                                         float distance, const EntityController* entity,
                                                                         float nudgeSize);
    // True when a walkable point lies within radius + 0.5 of `point`.
    bool IsOnNavigation(engine::math::Vector3 point, float radius) const;
    // The nearest walkable point within `distance`, else `worldPos`.
    engine::math::Vector3 FindClosestPoint(engine::math::Vector3 worldPos, float distance) const;
    // The potentially passable cloud of the entity's playable groups nearest `from`, or null.
    ClientCloud* FindNearestCloud(const EntityController& entity, engine::math::Vector3 from) const;
    // The point `distance` − 0.1 from `to` toward `from` (beyond `to` when negative); `from`
    // itself when it equals `to` or already lies that close.
    static engine::math::Vector3 GetFallbackTeleportLocation(engine::math::Vector3 to, engine::math::Vector3 from,
                                                             float distance);
    // Trims `path` (corners) to end where it first enters the horizontal circle of `distance`
    // around `target`; null when the budget distance + maxPathLength runs out first.
    static void FilterNavigationPath(engine::math::Vector3 target, float distance, float maxPathLength,
                                     std::optional<std::vector<engine::math::Vector3>>& path);
    // The last path FilterNavigationPath trimmed.
    static const std::vector<engine::math::Vector3>& lastPathfinding();

    // The owning scene (set by Start), the cloud cells blocked, the built data.
    GameScene* scene() const;
    const std::vector<const ClientCloud*>& cloudBlocks() const { return cloudBlocks_; }
    const engine::nav::NavData& data() const { return *data_; }
    bool started() const { return activeNavigation_.registered(); }

    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(GameSceneNavigation, (), (staticMeshAsset, bounds), (), ())

private:
    struct Blocker {
        engine::core::ObjectRef<EntityBehaviour> behaviour;
        engine::nav::BuildSource source;
    };
    struct Character {
        engine::core::ObjectRef<EntityController> controller;
    };

    Blocker* FindBlocker(const EntityBehaviour& blocker);
    engine::nav::NavWorld* World() const;
    // Whether the data has a walkable surface to ask.
    bool HasSurface() const;

    engine::core::ObjectRef<engine::core::Component> scene_;
    std::unique_ptr<engine::nav::NavData> data_;
    engine::nav::NavWorld::Registration activeNavigation_;
    std::vector<engine::nav::BuildSource> sourceList_;
    std::vector<Blocker> navigationBlockers_;
    std::vector<std::shared_ptr<const std::vector<engine::nav::BuildSource>>> lists_;
    std::vector<const ClientCloud*> cloudBlocks_;
    std::vector<Character> characters_;
    engine::loop::RoutineHandle rebuildRoutine_{};
    std::int32_t rebuildCount_ = 0;
    bool rebuildRequested_ = true;
    // A rebuild routine waits for the end of the frame.
    bool rebuildScheduled_ = false;
};

}  // namespace tamrows::client

namespace engine::content {
// The navigation's file form: {"staticMeshAsset": {"guid", "sub"} (a "render.mesh" asset),
// "bounds": {"centre", "extents"}}. Read in a scene load, the mesh is loaded from the open bundles
// into staticMesh.
template <>
struct FieldCodec<tamrows::client::GameSceneNavigation> {
    static void Read(const boost::json::value& json, tamrows::client::GameSceneNavigation& out, ReadContext& context);
};
}  // namespace engine::content
