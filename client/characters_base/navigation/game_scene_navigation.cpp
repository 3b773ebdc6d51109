/*
 * Keeps a scene's walkable surface up to date and decides where characters walk or teleport on it.
 * World objects leave their blockers, source lists and blocked clouds in stores that RebuildNow
 * gathers into one source list; changes to them go through Rebuild, which puts the work off to the
 * end of the frame. Start has to come first, since it binds the scene, builds and registers the
 * mesh; until then the queries give fallback answers. FindPathTo ties the queries together: it
 * samples the surface, nudges the spot away from other characters, tries a path and otherwise
 * picks a teleport spot.
 */
#include "client/characters_base/navigation/game_scene_navigation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "client/characters_base/navigation/nav_geometry.h"
#include "client/gui/core/gui_context.h"
#include "client/scene/scene_utils.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "engine/content/asset_source.h"
#include "engine/content/field_reader.h"
#include "engine/loop/routine_task.h"
#include "engine/math/global_random.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/shapes.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/versioning/version_errors.h"

namespace tamrows::client {

using engine::math::Matrix4x4;
using engine::math::Quaternion;
using engine::math::Vector3;
using engine::nav::BuildSource;
using engine::nav::NavPath;
namespace geometry = nav_geometry;

namespace {

// The spacing FindPathTo asks of NudgePosition for every end point, walked or teleported;
// GenerateRandomPath takes its own from the caller.
constexpr float kNudgeDistance = 1.0f;

// The authored fields as the file holds them.
struct BoxForm {
    Vector3 centre{};
    Vector3 extents{};
    BOOST_DESCRIBE_CLASS(BoxForm, (), (centre, extents), (), ())
};
// A plain stand-alone target for ReadValue, so that the component itself is written to after the
// whole value has been read.
struct NavigationForm {
    engine::content::AssetReference staticMeshAsset;
    BoxForm bounds;
    BOOST_DESCRIBE_CLASS(NavigationForm, (), (staticMeshAsset, bounds), (), ())
};

// Sum of the 3-D lengths between consecutive corners.
float PathLength(const std::vector<Vector3>& corners) {
    // Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. The loop starts at the second corner, so
    // an empty or one-corner path has length 0.
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += engine::math::Distance(corners[i - 1], corners[i]);
    return length;
}

// One store for the whole process, created on first use and shared by all scenes. It is handed out
// by reference, so a caller of lastPathfinding sees the contents change with the next trimmed path
// and must copy what it wants to keep.
std::vector<Vector3>& LastPathfindingStore() {
    static std::vector<Vector3> last;
    return last;
}

}  // namespace

const engine::nav::BuildSettings GameSceneNavigation::defaultSettings{0.2f, 2.0f, 45.0f, 0.2f, 0.2f, 1024};
const Quaternion GameSceneNavigation::boxRotation = Quaternion::FromEuler(0, 45, 0);

PathData::PathData(const PathDestination& destination, NavPath path, Vector3 endPoint)
    : destination(destination), type(PathType::Path), position(endPoint), path(std::move(path)) {}

PathData::PathData(const PathDestination& destination, Vector3 location)
    : destination(destination), type(PathType::Teleport), position(location) {}

PathData::PathData(const PathDestination& destination, PathType type, Vector3 position, std::optional<NavPath> path)
    : destination(destination), type(type), position(position), path(std::move(path)) {}

GameSceneNavigation::GameSceneNavigation() : data_(std::make_unique<engine::nav::NavData>()) {}

// A copy takes over the authored fields and shares the loaded mesh, but gets its own empty
// NavData. Blockers, lists, cloud blocks, characters, the scene and the registration are not
// copied, and useMesh stays null, so the copy needs its own Start, which then picks staticMesh.
GameSceneNavigation::GameSceneNavigation(const GameSceneNavigation& other)
    : Component(other),
      staticMeshAsset(other.staticMeshAsset),
      bounds(other.bounds),
      staticMesh(other.staticMesh),
      data_(std::make_unique<engine::nav::NavData>()) {}

GameSceneNavigation::~GameSceneNavigation() = default;

GameSceneNavigation* GameSceneNavigation::Of(const GameScene& scene) { return scene.Owner().Get<GameSceneNavigation>(); }

// The callbacks capture nothing and look the navigation up on each call, so they hold no pointer
// that could outlive a scene, and installing them again just overwrites them.
void GameSceneNavigation::InstallNavigationServices() {
    WorldServices& services = WorldServices::Current();
    services.startNavigation = [](GameScene& scene) {
        if (GameSceneNavigation* navigation = Of(scene)) navigation->Start(scene);
    };
    services.disposeNavigation = [](GameScene& scene) {
        if (GameSceneNavigation* navigation = Of(scene)) navigation->Dispose();
    };
    services.setCloudBlock = [](ClientCloud& cloud, bool blocked) {
        // A cloud that belongs to no cloud collection, or to one without a scene, has no
        // navigation to change and is ignored.
        GameScene* scene = cloud.clouds != nullptr ? cloud.clouds->scene : nullptr;
        if (scene == nullptr) return;
        if (GameSceneNavigation* navigation = Of(*scene)) navigation->SetCloudBlock(cloud, blocked);
    };
}

// Null before Start and once the scene is destroyed; the cast passes null through. Rebuild,
// RebuildNow and FindNearestCloud rely on this to do nothing without a scene.
GameScene* GameSceneNavigation::scene() const { return dynamic_cast<GameScene*>(scene_.Get()); }

engine::nav::NavWorld* GameSceneNavigation::World() const { return engine::nav::NavWorld::Of(Owner().Table()); }

bool GameSceneNavigation::HasSurface() const { return started() && data_->PolygonCount() > 0; }

// --- Life cycle ---

void GameSceneNavigation::Start(GameScene& scene) {
    // Must be set before RebuildNow, which returns at once without a scene. The build in turn
    // precedes Add, so the data is already filled when the world gets it.
    scene_ = &scene;
    if (useMesh == nullptr) useMesh = staticMesh.get();
    RebuildNow();
    if (engine::nav::NavWorld* world = World()) {
        activeNavigation_ = world->Add(*data_);
    } else {
        // Without a world started() stays false: rebuilds still run, but the queries behave as if
        // there were no mesh.
        korv::Logger::Current().LogError("[GameSceneNavigation] The host has no navigation; the scene's mesh is not registered");
    }
}

// Ends the registration and the waiting rebuild, but keeps the stored sources and the scene
// binding.
void GameSceneNavigation::Dispose() {
    activeNavigation_.Remove();
    if (rebuildRoutine_) {
        if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(rebuildRoutine_);
        rebuildRoutine_ = {};
    }
}

void GameSceneNavigation::OnDestroying() { Dispose(); }

// --- Build sources ---

GameSceneNavigation::Blocker* GameSceneNavigation::FindBlocker(const EntityBehaviour& blocker) {
    for (Blocker& entry : navigationBlockers_) {
        if (entry.behaviour.Get() == &blocker) return &entry;
    }
    return nullptr;
}

// As with FindBlocker, the pointer goes stale with the next change to the blockers, including the
// sweep in RebuildNow.
const BuildSource* GameSceneNavigation::BlockerOf(const EntityBehaviour& blocker) const {
    for (const Blocker& entry : navigationBlockers_) {
        if (entry.behaviour.Get() == &blocker) return &entry.source;
    }
    return nullptr;
}

void GameSceneNavigation::AddNavigationBlocker(EntityBehaviour& blocker) {
    if (const auto* box = blocker.Owner().Get<engine::physics::SolidBox>()) {
        BuildSource source;
        source.size = box->size;
        // The box's centre is an offset in its object's own space, so it is applied inside
        // LocalToWorld and follows the object's turn and scale. The result is a snapshot: a
        // blocker that moves later has to be added again.
        source.placement = box->Owner().LocalToWorld() * Matrix4x4::Compose(box->centre, Quaternion::Identity(), {1, 1, 1});
        source.area = IMPASSABLE;
        source.owner = &blocker.Owner();
        AddNavigationBlocker(blocker, source);
        return;
    }
    const EntityController* controller = blocker.controller();
    // A safe radius of 0.5 gives 0.65, which CreateRectangle widens to a side of 0.85. Without a
    // controller the size is 0 and a square of 0.2 remains.
    const float size = 1.3f * (controller != nullptr ? controller->safeRadius() : 0.0f);
    AddNavigationBlocker(blocker, blocker.position(), size, size);
}

void GameSceneNavigation::AddNavigationBlocker(EntityBehaviour& blocker, Vector3 center, float sizeX, float sizeY) {
    AddNavigationBlocker(blocker, CreateRectangle(blocker, center, sizeX, sizeY));
}

void GameSceneNavigation::AddNavigationBlocker(EntityBehaviour& blocker, const BuildSource& source) {
    if (Blocker* existing = FindBlocker(blocker)) {
        existing->source = source;
    } else {
        navigationBlockers_.push_back({&blocker, source});
    }
    Rebuild();
}

BuildSource GameSceneNavigation::CreateRectangle(EntityBehaviour& blocker, Vector3 center, float sizeX, float sizeY) {
    BuildSource source;
    // The sizes lie in the ground plane, so sizeY becomes the box's z side; y is the height, fixed
    // at 1.
    source.size = {sizeX + 0.2f, 1.0f, sizeY + 0.2f};
    source.placement = Matrix4x4::Compose(center, boxRotation, {1, 1, 1});
    source.area = IMPASSABLE;
    source.owner = &blocker.Owner();
    return source;
}

void GameSceneNavigation::AddNavigationBlockerList(std::shared_ptr<const std::vector<BuildSource>> list) {
    if (list == nullptr) return;
    // Lists are compared by pointer, so two lists with equal contents count as two. Adding a known
    // list still requests a rebuild, which picks up contents changed since the last one.
    if (std::find(lists_.begin(), lists_.end(), list) == lists_.end()) lists_.push_back(std::move(list));
    Rebuild();
}

void GameSceneNavigation::RemoveNavigationBlockerList(const std::shared_ptr<const std::vector<BuildSource>>& list) {
    const auto found = std::find(lists_.begin(), lists_.end(), list);
    if (found == lists_.end()) return;
    lists_.erase(found);
    Rebuild();
}

void GameSceneNavigation::RemoveNavigationBlocker(EntityBehaviour& blocker) {
    const auto found = std::find_if(navigationBlockers_.begin(), navigationBlockers_.end(),
                                    [&](const Blocker& entry) { return entry.behaviour.Get() == &blocker; });
    if (found == navigationBlockers_.end()) return;
    navigationBlockers_.erase(found);
    Rebuild();
}

// The clouds are kept as plain pointers that RebuildNow reads, so a blocked cloud must be freed
// here before it goes away. A call that changes nothing still requests a rebuild.
void GameSceneNavigation::SetCloudBlock(ClientCloud& cloud, bool blocked) {
    const auto found = std::find(cloudBlocks_.begin(), cloudBlocks_.end(), &cloud);
    if (blocked && found == cloudBlocks_.end()) cloudBlocks_.push_back(&cloud);
    if (!blocked && found != cloudBlocks_.end()) cloudBlocks_.erase(found);
    Rebuild();
}

void GameSceneNavigation::Rebuild() {
    GameScene* owner = scene();
    // A routine stopped before it ran (the scene object was deactivated meanwhile) leaves the
    // request pending; the next request then starts one, so the change is not lost. A scene being
    // torn down (its objects' blockers go with it) schedules nothing: no routine may start there.
    if (!rebuildScheduled_ && owner != nullptr && owner->ActiveAndEnabled() && !owner->IsBeingDestroyed() &&
        !owner->Owner().IsBeingDestroyed() && !IsBeingDestroyed()) {
        if (GuiContext* context = GuiContext::Existing()) {
            // The navigation is passed as a parameter, not captured: a coroutine copies its
            // parameters into its frame, while captures would live in this local lambda, which is
            // gone by the time the routine resumes. The ObjectRef lets the routine notice that the
            // navigation was destroyed while it waited.
            auto routine = [](engine::core::ObjectRef<GameSceneNavigation> navigation) -> engine::loop::RoutineTask {
                const auto unscheduled = [navigation] {
                    if (GameSceneNavigation* live = navigation.Get()) {
                        live->rebuildScheduled_ = false;
                        live->rebuildRoutine_ = {};
                    }
                };
                // Runs when the coroutine frame goes, also when the routine is stopped while
                // waiting. Without it rebuildScheduled_ would stay true and no later request could
                // start a routine. It refers to unscheduled, so it must be declared after it.
                struct Guard {
                    decltype(unscheduled)& action;
                    ~Guard() { action(); }
                } guard{unscheduled};
                co_yield SceneUtils::EndOfFrameWait();
                unscheduled();
                // A direct RebuildNow during the frame clears the request, and the routine then
                // has nothing left to do.
                if (GameSceneNavigation* live = navigation.Get(); live != nullptr && live->rebuildRequested_) live->RebuildNow();
            };
            // Set before the routine is started: should the routine end within that call, its
            // guard clears the flag, and setting it afterwards would leave it stuck.
            rebuildScheduled_ = true;
            rebuildRoutine_ =
                context->routines().Start(*owner, std::make_shared<engine::loop::RoutineTask>(routine(engine::core::ObjectRef<GameSceneNavigation>(this))));
        }
    }
    // Set in every case, even when a routine already waits or none may start; the flag is what the
    // waiting routine checks, and many requests in one frame collapse into it.
    rebuildRequested_ = true;
}

void GameSceneNavigation::RebuildNow() {
    if (scene() == nullptr) return;
    sourceList_.clear();
    // An empty or missing mesh adds no walkable source, but the update still runs with the
    // blockers.
    if (useMesh != nullptr && useMesh->VertexCount() > 0) {
        BuildSource base;
        base.mesh = useMesh;
        base.area = PASSABLE;
        base.owner = &Owner();
        sourceList_.push_back(base);
    }
    // Destroyed blockers never come back: their entries go; inactive ones stay for later builds.
    std::erase_if(navigationBlockers_, [](const Blocker& entry) { return entry.behaviour.Get() == nullptr; });
    // Entries can be dereferenced without a check here because the sweep above has just dropped
    // the destroyed ones.
    for (const Blocker& entry : navigationBlockers_) {
        if (entry.behaviour->ActiveAndEnabled()) sourceList_.push_back(entry.source);
    }
    for (const auto& list : lists_) sourceList_.insert(sourceList_.end(), list->begin(), list->end());
    for (const ClientCloud* cloud : cloudBlocks_) {
        BuildSource box;
        box.size = kCloudBlockSize;
        // The 1000 is half the height in kCloudBlockSize and must change with it: a cloud at
        // height 3 gets a box centred at 1003, spanning 3 to 2003.
        box.placement = Matrix4x4::Compose(cloud->worldPosition + Vector3{0, 1000, 0}, Quaternion::Identity(), {1, 1, 1});
        box.area = IMPASSABLE;
        box.owner = &Owner();
        sourceList_.push_back(box);
    }
    // Cleared before the update, so a refused build is not retried until the next request. The
    // count below includes refused builds too.
    rebuildRequested_ = false;
    ++rebuildCount_;
    try {
        data_->UpdateSync(sourceList_, defaultSettings, bounds);
    } catch (const engine::nav::NavError& error) {
        korv::Logger::Current().LogError(std::string("[GameSceneNavigation] The rebuild was refused: ") + error.what());
    }
}

// --- Characters ---

void GameSceneNavigation::AddCharacter(EntityController& controller) {
    for (const Character& entry : characters_) {
        if (entry.controller.Get() == &controller) return;
    }
    characters_.push_back({&controller});
}

// Also sweeps out destroyed characters, which NudgePosition merely skips.
void GameSceneNavigation::RemoveCharacter(EntityController& controller) {
    std::erase_if(characters_, [&](const Character& entry) {
        EntityController* live = entry.controller.Get();
        return live == nullptr || live == &controller;
    });
}

Vector3 GameSceneNavigation::NudgePosition(const EntityController* entity, Vector3 position, float minDist) const {
    const float minSquared = minDist * minDist;
    // Moving away from one character can bring the position close to another, so the list is
    // walked again until a pass changes nothing. After the third pass the position is returned as
    // it is, even if it is still too close to someone.
    for (int pass = 0; pass < 3; ++pass) {
        bool changed = false;
        for (const Character& entry : characters_) {
            EntityController* other = entry.controller.Get();
            // The moving entity is left out, or it would be pushed away from its own predicted
            // position.
            if (other == nullptr || other == entity) continue;
            const Vector3 predicted = other->predictedPosition();
            const float d2 = engine::math::SquaredLength(position - predicted);
            if (d2 >= minSquared) continue;
            // Closer than 0.1 there is no dependable direction to push in, so a random one is
            // taken: angle 0 gives a point minDist away along +z.
            if (d2 < 0.01f) {
                const float angle = engine::math::GlobalRandom::Value() * 2.0f * std::numbers::pi_v<float>;
                position = predicted + Vector3{std::sin(angle) * minDist, 0, std::cos(angle) * minDist};
            } else {
                const Vector3 own = entity != nullptr ? entity->position() : position;
                // An entity already within minDist of the other stays where it is. Otherwise the
                // position goes on the circle around the other, on the entity's side: with minDist
                // 1, the other at x = 0 and the entity at x = 4, it becomes x = 1. The check also
                // keeps Normalized from getting a zero vector.
                if (engine::math::SquaredLength(own - predicted) <= minSquared) {
                    position = own;
                } else {
                    position = predicted + engine::math::Normalized(own - predicted) * minDist;
                }
            }
            changed = true;
        }
        if (!changed) break;
    }
    return position;
}

// --- Queries ---

PathData GameSceneNavigation::FindPathTo(const PathDestination& destination, EntityController* entity, Vector3 from,
                                         float maxPathLength) {
    // Checked first, because a NaN makes distance comparisons false and would travel on into the
    // returned position.
    if (!geometry::Finite(destination.point) || !std::isfinite(destination.radius)) {
        throw korv::ArgumentException("destination", "The destination is not a finite point");
    }
    const Vector3 point = destination.point;
    Vector3 samplingTarget = engine::math::Distance(from, point) <= 0.2f ? from : geometry::Toward(point, from, 0.2f);
    // The destination is another entity's, yet the point is where the moving entity already stands
    // (within 0.00001). The nearest passable cloud of the destination entity then serves as the
    // sampling target.
    if (destination.entity != nullptr && entity != nullptr &&
        engine::math::SquaredLength(point - entity->position()) < 1e-10f) {
        if (const ClientCloud* cloud = FindNearestCloud(*destination.entity, from)) samplingTarget = cloud->worldPosition;
    }
    const engine::nav::NavWorld* world = started() ? World() : nullptr;
    const engine::nav::SampleHit sample =
        world != nullptr ? world->SampleNearest(samplingTarget, destination.radius + 1.0f, PASSABLE_MASK) : engine::nav::SampleHit{};
    // Taken without a registered mesh and when no walkable point is near. Past this point world is
    // used unchecked, which relies on a default SampleHit reporting no hit.
    if (!sample.hit) {
        return PathData(destination,
                        NudgePosition(entity, GetFallbackTeleportLocation(point, from, destination.radius), kNudgeDistance));
    }
    const Vector3 h = sample.position;
    const Vector3 end = NudgePosition(entity, h, kNudgeDistance);
    // Skips the path search when even the straight line is too long: with radius 2 and
    // maxPathLength 5, a point 8 away goes straight to the teleport.
    if (engine::math::Distance(point, from) <= destination.radius + maxPathLength) {
        NavPath path;
        // The path has to be Complete, since a partial one would stop short of end. Its length is
        // measured along the corners, so a detour around blockers can still turn the walk into a
        // teleport.
        if (world->FindPath(from, end, PASSABLE_MASK, path) && path.status == engine::nav::PathStatus::Complete &&
            PathLength(path.corners) <= maxPathLength + 1.0f) {
            return PathData(destination, std::move(path), end);
        }
    }
    // Looks from the sampled point back toward the character, to find a landing spot nearer to it
    // that is still on the surface.
    const engine::nav::SurfaceRay ray = world->SurfaceRaycast(h, from, engine::nav::kAllAreas);
    if (ray.stopped) {
        float entry = 0;
        float exit = 0;
        // entry and exit are fractions of the segment from h to the ray's stop; entry <= 0 <= exit
        // means h itself lies inside the destination circle.
        if (geometry::CircleCrossing(h, ray.point - h, point, destination.radius, entry, exit) && entry <= 0 && exit >= 0) {
            // Goes as far toward the character as circle and surface allow: exit 0.6 lands at 60 %
            // of the segment, exit 1.8 is held at 1, the point where the ray stopped.
            const float t = std::clamp(exit, 0.0f, 1.0f);
            return PathData(destination, NudgePosition(entity, h + (ray.point - h) * t, kNudgeDistance));
        }
    }
    return PathData(destination, end);
}

std::optional<std::vector<Vector3>> GameSceneNavigation::GenerateRandomPath(Vector3 from, const engine::core::SceneObject*,
                                                                            const std::function<bool(Vector3)>& region,
                                                                            float distance, const EntityController* entity,
                                                                            float nudgeSize) {
    // Also covers the unchecked World() below, as a registration exists only if Start found a
    // world.
    if (!HasSurface()) return std::nullopt;
    const float heading = engine::math::GlobalRandom::Value() * 360.0f;
    const float radians = heading * std::numbers::pi_v<float> / 180.0f;
    // Heading 0 points along +z and heading 90 along +x; the height stays that of from.
    const Vector3 target = from + Vector3{std::sin(radians) * distance, 0, std::cos(radians) * distance};
    const engine::nav::SurfaceRay ray = World()->SurfaceRaycast(from, target, PASSABLE_MASK);
    // With no edge inside the distance there is no result, rather than a walk to the target.
    if (!ray.stopped) return std::nullopt;
    const Vector3 p = NudgePosition(entity, ray.point, nudgeSize);
    if (region && !region(p)) return std::nullopt;
    return std::vector<Vector3>{from, p};
}

bool GameSceneNavigation::IsOnNavigation(Vector3 point, float radius) const {
    const engine::nav::NavWorld* world = started() ? World() : nullptr;
    return world != nullptr && world->SampleNearest(point, radius + 0.5f, PASSABLE_MASK).hit;
}

// Gives back worldPos both without a mesh and without a hit, so a caller cannot tell these from a
// point already on the surface.
Vector3 GameSceneNavigation::FindClosestPoint(Vector3 worldPos, float distance) const {
    const engine::nav::NavWorld* world = started() ? World() : nullptr;
    if (world == nullptr) return worldPos;
    const engine::nav::SampleHit hit = world->SampleNearest(worldPos, distance, PASSABLE_MASK);
    return hit.hit ? hit.position : worldPos;
}

ClientCloud* GameSceneNavigation::FindNearestCloud(const EntityController& entity, Vector3 from) const {
    const GameScene* owner = scene();
    if (owner == nullptr) return nullptr;
    const std::vector<ClientCloud*>* groups = owner->clouds().GetGroups(entity.id, true);
    if (groups == nullptr) return nullptr;
    ClientCloud* best = nullptr;
    float bestDistance = 0;
    for (ClientCloud* cloud : *groups) {
        if (cloud == nullptr || !cloud->IsPotentiallyPassable()) continue;
        const float d2 = engine::math::SquaredLength(cloud->worldPosition - from);
        // The null test lets the first candidate in despite bestDistance starting at 0. On a tie
        // the earlier cloud stays.
        if (best == nullptr || d2 < bestDistance) {
            best = cloud;
            bestDistance = d2;
        }
    }
    return best;
}

Vector3 GameSceneNavigation::GetFallbackTeleportLocation(Vector3 to, Vector3 from, float distance) {
    const float d = distance - 0.1f;
    // Equal points have no direction to normalize, so this must come before the last line.
    if (engine::math::SquaredLength(from - to) == 0) return from;
    if (d >= 0 && engine::math::Distance(from, to) <= d) return from;
    // With distance 1 and from 5 away, the result lies 0.9 from to on from's side. With distance
    // 0, d is -0.1 and the result lies 0.1 on the far side.
    return to + engine::math::Normalized(from - to) * d;
}

void GameSceneNavigation::FilterNavigationPath(Vector3 target, float distance, float maxPathLength,
                                               std::optional<std::vector<Vector3>>& path) {
    if (!path || path->empty()) return;
    std::vector<Vector3>& corners = *path;
    float budget = distance + maxPathLength;
    // Writing i + 1 < size keeps a one-corner path out of the loop; such a path is left unchanged.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vector3 c = corners[i];
        const Vector3 n = corners[i + 1];
        if (geometry::HorizontalDistance(n, target) <= distance) {
            float entry = 0;
            float exit = 0;
            if (geometry::CircleCrossing(c, n - c, target, distance, entry, exit)) {
                // The leg is cut where it enters the circle. If it starts inside, entry is
                // negative and the clamp ends the path at c.
                corners[i + 1] = c + (n - c) * std::clamp(entry, 0.0f, 1.0f);
            }
            // Keeps corners 0 to i + 1, the last being the cut point, and drops the rest.
            corners.resize(i + 2);
            LastPathfindingStore() = corners;
            return;
        }
        budget -= engine::math::Distance(c, n);
        // Compares the straight line still to go with what is left of the budget. With distance 1
        // and maxPathLength 5 the budget is 6; a first leg of 4 leaves 2, so a corner 3 from the
        // target discards the path.
        if (engine::math::Distance(target, n) > budget) {
            path.reset();
            return;
        }
    }
}

const std::vector<Vector3>& GameSceneNavigation::lastPathfinding() { return LastPathfindingStore(); }


}  // namespace tamrows::client

namespace engine::content {

void FieldCodec<tamrows::client::GameSceneNavigation>::Read(const boost::json::value& json,
                                                            tamrows::client::GameSceneNavigation& out, ReadContext& context) {
    // The form starts from the current values, so a field that ReadValue does not touch keeps its
    // default. If reading throws, out is still unchanged.
    tamrows::client::NavigationForm form{out.staticMeshAsset, {out.bounds.centre, out.bounds.extents}};
    ReadValue(json, form, context);
    out.staticMeshAsset = form.staticMeshAsset;
    out.bounds = {form.bounds.centre, form.bounds.extents};
    // Must follow the assignment above, as it loads the mesh that the new reference names.
    LoadReferenced(out.staticMeshAsset, "staticMeshAsset", out.staticMesh, context);
}

}  // namespace engine::content
