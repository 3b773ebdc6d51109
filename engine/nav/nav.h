#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/core/subscription.h"
#include "engine/loop/frame_loop.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

class dtNavMeshQuery;

namespace engine::nav {

// Area masks: bit i admits area i.
using AreaMask = std::uint32_t;
inline constexpr AreaMask kAllAreas = 0xFFFFFFFFu;

// Thrown when an update refuses its sources or bounds; the message names the owner or the bounds.
class NavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One build input. A mesh source's walkable triangles (world space through `placement`)
// get `area`; a box source (`mesh` null) of `size`, centred on its placement's origin, marks the
// volume it encloses with `area`: its footprint, the hull of its corners in x–z, between its
// lowest and highest corner. A box of zero size adds nothing.
struct BuildSource {
    const render::Mesh* mesh = nullptr;
    math::Vector3 size{};
    math::Matrix4x4 placement = math::Matrix4x4::Identity();
    // 0 to 31.
    int area = 0;
    core::ObjectRef<core::SceneObject> owner;
};

struct BuildSettings {
    float agentRadius = 0.2f;
    float agentHeight = 2.0f;
    // Degrees.
    float maxSlope = 45.0f;
    float stepHeight = 0.2f;
    float voxelSize = 0.2f;
    // Stored only: one untiled mesh covers the bounds.
    int tileSize = 1024;
};

// A path's outcome: to the end, to the nearest reachable point, or none.
enum class PathStatus { Complete, Partial, Invalid };

struct NavPath {
    PathStatus status = PathStatus::Invalid;
    // From the start to the end, both included.
    std::vector<math::Vector3> corners;
    // The mask the path was found with (agents walk with it).
    AreaMask mask = kAllAreas;
};

struct SampleHit {
    bool hit = false;
    math::Vector3 position{};
    float distance = 0;
};

struct SurfaceRay {
    // Whether an edge stopped the cast before `to`.
    bool stopped = false;
    math::Vector3 point{};
};

struct NavState;

// Navigation data: a mesh rebuilt in place from sources. Main thread.
class NavData {
public:
    NavData();
    ~NavData();
    NavData(const NavData&) = delete;
    NavData& operator=(const NavData&) = delete;

    // Rebuilds the whole mesh, synchronously, from `sources` inside `bounds`. Throws NavError
    // naming the owner for a mesh source with a non-finite vertex or an index out of range or an
    // area outside 0 to 31, and naming the bounds when they are empty or over 8,192 voxels a side
    // (or more than 16 different areas are walkable); the previous mesh then stays. Without a mesh
    // source nothing is walkable.
    void UpdateSync(const std::vector<BuildSource>& sources, const BuildSettings& settings, const math::Box& bounds);
    // The number of polygons built.
    int PolygonCount() const;
    // The Detour query over the mesh (null while nothing is walkable) and the polygon flags `mask`
    // admits, for measuring against Detour's own calls.
    dtNavMeshQuery* DetourQuery() const;
    unsigned short DetourFlags(AreaMask mask) const;

private:
    friend class NavWorld;
    std::shared_ptr<NavState> state_;
};

class NavigationAgent;

// The navigation of one host: registered data, queries over them, and the agents, stepped in the
// animation phase before its other work (attach it before the animation module). Main thread.
class NavWorld {
public:
    explicit NavWorld(loop::FrameLoop& loop);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The world of `table`'s loop, or nullptr.
    static NavWorld* Of(const core::ObjectTable& table);

    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        ~Registration() { Remove(); }
        // Takes the data out (again: nothing).
        void Remove();
        bool registered() const { return !entries_.expired(); }

    private:
        friend class NavWorld;
        struct Entries;
        // Empty once removed, or once the world is gone (a registration may outlive its world).
        std::weak_ptr<Entries> entries_;
        std::uint64_t id_ = 0;
    };
    // Registers `data` (it stays registered through its updates) until the registration is removed.
    [[nodiscard]] Registration Add(const NavData& data);

    // The nearest surface point within `maxDistance` (3-D) over `mask`; no hit for a point that is
    // not finite or nothing near.
    SampleHit SampleNearest(math::Vector3 point, float maxDistance, AreaMask mask) const;
    // Finds a path between the surface points nearest `from` and `to`: Complete, Partial (ending at
    // the nearest reachable point) or Invalid (either end off every mesh, or not finite; no corners).
    // Returns whether a path was found.
    bool FindPath(math::Vector3 from, math::Vector3 to, AreaMask mask, NavPath& path) const;
    // Casts along the surface from the point nearest `from` towards `to`; stopped at the first edge
    // of polygons outside `mask`. Off every mesh (or not finite): stopped at `from`.
    SurfaceRay SurfaceRaycast(math::Vector3 from, math::Vector3 to, AreaMask mask) const;

private:
    friend class NavigationAgent;
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<NavState> state;
    };
    const std::vector<Entry>& Registered() const;
    // The registered state whose surface is nearest `point` over `mask`, with the polygon.
    const NavState* Locate(math::Vector3 point, math::Vector3 extents, AreaMask mask, std::uint32_t& polygon,
                           math::Vector3& nearest) const;
    void Step();

    loop::FrameLoop& loop_;
    std::shared_ptr<Registration::Entries> entries_;
    std::uint64_t nextId_ = 1;
    std::vector<NavigationAgent*> agents_;
    // Scratch: an agent's neighbours in a step.
    std::vector<const NavigationAgent*> near_;
    core::Signal<>::Gate step_;
};

enum class AvoidanceQuality { Off, Medium, Good };

// An agent walking a path on its host's navigation. It never moves its object: the walk keeps its
// own position (nextPosition), which the object's code follows. Main thread.
class NavigationAgent final : public core::Component {
public:
    float speed = 3.5f;
    float stoppingDistance = 0;
    // 0 to 99; larger numbers give way.
    int avoidancePriority = 50;
    AvoidanceQuality avoidanceQuality = AvoidanceQuality::Good;
    float radius = 0.5f;
    float acceleration = 8;
    // Stored only.
    float angularSpeed = 120;
    float baseOffset = 0;
    bool autoRepath = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool updateUpAxis = true;

    // Puts the agent on the surface point nearest `position` (within 5) and clears its path;
    // false (nothing changed) when there is none.
    bool Warp(math::Vector3 position);
    // Follows `path`; false for an Invalid path or one without corners (nothing changed).
    bool SetPath(const NavPath& path);
    void ResetPath();
    bool hasPath() const { return hasPath_; }

    math::Vector3 velocity() const { return velocity_; }
    // Kept as the velocity of the next step, which then accelerates from it.
    void SetVelocity(math::Vector3 value) {
        velocity_ = value;
        velocityWritten_ = true;
    }
    math::Vector3 desiredVelocity() const { return desired_; }
    math::Vector3 nextPosition() const { return position_; }
    // Along the path's remaining corners; 0 without a path.
    float remainingDistance() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class NavWorld;
    void Plan();
    void Move(const NavWorld& world, float step);

    NavWorld* world_ = nullptr;
    math::Vector3 position_{};
    math::Vector3 velocity_{};
    math::Vector3 desired_{};
    math::Vector3 chosen_{};
    bool velocityWritten_ = false;
    bool hasPath_ = false;
    NavPath path_;
    std::size_t corner_ = 0;
};

}  // namespace engine::nav
