#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "client/world/clouds/cloud_topology.h"
#include "client/world/clouds/path_destination.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "shared/configs/catalog/world/cloud_grid.h"

namespace tamrows::client {

class SceneClouds;

// The client state of one fog cloud of a scene's cloud map: its links to its neighbours, whether
// the player opened it (unlocked), whether it is uncovered (accessible) and drawn, and where and
// how large it is drawn. Refresh is the rule that uncovers clouds around opened ground; the map
// calls it from its queue. Created, loaded and owned by its SceneClouds; lives as long as the
// scene. `unlocked`, `accessible` and `partiallyVisible` only ever turn true, `biggerCloudCenter`
// only false, and `cloudHeight` only decreases. Main thread.
class ClientCloud {
public:
    // The most path or visibility neighbours a cloud keeps.
    static constexpr std::size_t kMaxNeighbours = 10;
    static constexpr std::int32_t kFar = 1000000000;

    explicit ClientCloud(SceneClouds& clouds);
    ClientCloud(const ClientCloud&) = delete;
    ClientCloud& operator=(const ClientCloud&) = delete;
    ClientCloud(ClientCloud&&) = default;

    // Reads the config cloud (activation, in id order): cell, floor, obstacle cost, path and
    // visibility neighbours, flags, draw position. Broken grid data (an object id outside the
    // scene's object table, a neighbour outside the grid, more than kMaxNeighbours neighbours) is
    // skipped with one warning naming the scene and the cloud.
    void Load(configs::CloudCursor cursor);
    // After every cloud is loaded: bigger-cloud centres (hexagonal OnPlane clouds, one in five by
    // the engine's global random), plane-critical clouds, and the meshes of the map's view.
    void PostLoad();
    // Brings the cloud up to date with its neighbours; true when anything about it changed (the
    // map then queues its visibility neighbours).
    bool Refresh();
    // Turns a bigger-cloud centre into a regular cloud; its old look fades out.
    void SplitBiggerCloud();
    // Draw position: the cell's view position at min(cloudHeight, 20); scale 1 + 0.004 × the rise.
    void UpdateWorldPosition();
    // Whether an obstacle of the cloud has a scene prerequisite that is not completed yet.
    bool HasBlockingObstacle() const;
    // Accessible, playable and next to an unlocked path neighbour.
    bool IsPotentiallyPassable() const;
    // Labyrinth scenes: whether the cloud opens with the fog around the play area regardless of
    // distance (a non-playable cloud over ground or over nothing); playable clouds keep their mark.
    bool InitLabyrinth(const CloudTopology& topology);
    // The destination of a character walking to the cloud: its centre, on its floor, radius 0.5.
    PathDestination ToDestination() const;

    // Traversal marks of the searches.
    static void NextOperation() { ++opId; }
    void SetVisited(ClientCloud* from) {
        pfFrom = from;
        processId = opId;
    }
    ClientCloud* GetVisited() const { return visited() ? pfFrom : nullptr; }
    bool visited() const { return processId == opId; }

    CloudId index() const { return source.index(); }
    float minHeight() const { return source.data().h; }
    std::span<ClientCloud* const> pathNeighbours() const { return {pathNeighbours_.data(), pathCount_}; }
    std::span<ClientCloud* const> visNeighbours() const { return {visNeighbours_.data(), visCount_}; }

    SceneClouds* clouds;
    configs::CloudCursor source;
    float cloudHeight = std::numeric_limits<float>::infinity();
    engine::math::Vector3 worldPosition{};
    engine::math::Vector3 cloudPosition{};
    float scale = 1;
    // The floor plane the cloud lies on; none for the ground.
    const TerrainComponent* plane = nullptr;
    engine::math::Vector2Int cloudPos{};
    bool playable = false;
    bool unlocked = false;
    bool accessible = false;
    bool biggerCloudCenter = false;
    bool planeCritical = false;
    bool partiallyVisible = false;
    bool containsObject = false;
    bool refreshQueued = false;
    bool cloudVisible = false;
    bool cloudOnPlane = false;
    bool alwaysOpened = false;
    bool navigationBlocked = false;
    bool propagatePartialVisibility = false;
    bool squareTopology = false;
    float neighbourMinHeight = 0;
    std::int32_t distanceToNearestOpened = kFar;
    std::int32_t distanceToNearestPassable = kFar;
    std::int32_t adjacentBiggerClouds = 0;
    std::int32_t cost = 0;
    std::int32_t processId = 0;
    ClientCloud* pfFrom = nullptr;
    // The mesh the cloud is drawn with (the view's regular or bigger cloud mesh); none without a view.
    const engine::render::Mesh* mesh = nullptr;

    static inline std::int32_t opId = 0;

private:
    // Hands the current look to the view as a fading cloud.
    void Fade();
    void SetNavigationBlocked(bool blocked);

    // The scene's topology, taken at load.
    const CloudTopology* topology_ = &CloudUtils::hex;
    std::array<ClientCloud*, kMaxNeighbours> pathNeighbours_{};
    std::array<ClientCloud*, kMaxNeighbours> visNeighbours_{};
    std::size_t pathCount_ = 0;
    std::size_t visCount_ = 0;
};

}  // namespace tamrows::client
