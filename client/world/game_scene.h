#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/clouds/cloud_topology.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/game_scene_object_pool.h"
#include "client/world/game_scene_reference.h"
#include "client/world/guidance/quest_highlight_registry.h"
#include "client/world/world_fields.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/physics/shapes.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class SceneProgress;
}
namespace quarnel::bundler {
class BundlerLoadingPack;
}

namespace tamrows::client {

class GameSceneCellGrid;
class GameSceneRooms;
class TerrainComponent;
class TerrainView;

// One hit of a world ray cast: the component of the wanted kind found on the hit collider or
// above it, the hit's distance and the collider.
template <class T>
struct WorldRaycastHit {
    T* target = nullptr;
    float distance = 0;
    engine::core::Component* collider = nullptr;
};

// The root component of every world scene (home, expedition locations, mini-game maps): the
// registry of its entities by scene id, its taps and world tools, its ray casts, its load steps
// and its performance reports. The world controller makes it current, calls LoadScene and awaits
// AftrLoadScene; it dies with its engine scene. Main thread.
class GameScene : public engine::core::Component, public IWorldTool {
public:
    static constexpr std::int32_t kHitBufferSize = 10;

    // Authored.
    SceneDataRef attachedSceneData;
    // A bundle pack stored with the scene ({"guids": [...]} in a scene file; null: none). The
    // switch prefetches the pack its scene config names.
    std::shared_ptr<quarnel::bundler::BundlerLoadingPack> loadingPack;
    // The ground area the camera may show and the frame of the cloud grid: (x, y) along world x
    // and z, with its width and height.
    engine::math::Rect viewArea{-40, -15, 40, 30};
    // A ground point (x, z) that tutorials read.
    engine::math::Vector2 avatarSpawnPos{};
    // The entity list in its old form, converted once read.
    std::vector<engine::core::ObjectRef<EntityController>> persistentEntities;
    std::vector<GameSceneReference> entities;
    // The scene's ground.
    engine::core::ObjectRef<TerrainView> terrain;
    // The scene's room fog, or none.
    engine::core::ObjectRef<GameSceneRooms> rooms;
    bool squareCloudTopology = false;
    // The camera's size limits in this scene.
    FloatRange zoomRange{1, 10};
    // The scene's weather and lighting preset (none: the default weather), handed to the scene
    // preset manager when the scene has loaded.
    std::shared_ptr<configs::ScenePreset> preset;
    // Authoring data the client does not read.
    std::int32_t persistentIndex = 0;
    std::int32_t buildFlags = 0;
    std::vector<engine::math::Vector2Int> goldenClouds;

    // Run time. With rooms, whether the player is in the room-clouds A/B test (taken when the
    // scene object is created).
    bool hasRooms = false;
    // When set, every tap ray cast answers it.
    IDefaultTapHandler* forcedRaycastTapResult = nullptr;

    // --- Entity registry ---
    // The registered controller of `id` while it lives, or null.
    EntityController* GetEntity(SceneId id) const;
    // Null when `scene` is not this scene's config, else GetEntity(id).
    EntityController* GetEntity(const configs::SceneData* scene, SceneId id) const;
    // Registers the controller under its id (a duplicate id throws korv::ArgumentException), then
    // attaches it; an exception of the attachment is logged ("Error while attaching object " +
    // name) and the object deactivated. Nothing for null.
    void AttachEntity(EntityController* controller);
    // The best spawned T (a behaviour of a registered controller, GetBehaviour<T>) whose entity
    // data is `data` (when given) and that `condition` accepts (when given): without `comparison`
    // the first; with it, a later match m replaces the running best when comparison(m, best) > 0.
    template <class T>
    T* FindEntity(const configs::EntityData* data = nullptr, const std::function<bool(T&)>& condition = {},
                  const std::function<int(T&, T&)>& comparison = {}) const {
        T* best = nullptr;
        for (T* match : FindEntities<T>(data, condition, false, true)) {
            if (best == nullptr) {
                best = match;
                if (!comparison) return best;
            } else if (comparison(*match, *best) > 0) {
                best = match;
            }
        }
        return best;
    }
    // The matching T of the registered controllers, found while the range is walked: spawned ones,
    // and unspawned ones with `includeUnspawned` or when they may be found unspawned. The registry
    // must not change during the walk.
    template <class T>
    class EntityRange {
    public:
        using Map = std::map<SceneId, engine::core::ObjectRef<EntityController>>;
        class iterator {
        public:
            using value_type = T*;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            iterator(const EntityRange* range, typename Map::const_iterator at) : range_(range), at_(at) { Settle(); }
            T* operator*() const { return current_; }
            iterator& operator++() {
                ++at_;
                Settle();
                return *this;
            }
            void operator++(int) { ++*this; }
            friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

        private:
            void Settle() {
                current_ = nullptr;
                for (; at_ != range_->map_->end(); ++at_) {
                    if ((current_ = range_->Match(at_->second.Get())) != nullptr) return;
                }
            }
            const EntityRange* range_ = nullptr;
            typename Map::const_iterator at_{};
            T* current_ = nullptr;
        };
        EntityRange(const Map& map, const configs::EntityData* data, std::function<bool(T&)> condition, bool includeUnspawned,
                    bool spawnedOnly)
            : map_(&map), data_(data), condition_(std::move(condition)), includeUnspawned_(includeUnspawned), spawnedOnly_(spawnedOnly) {}
        iterator begin() const { return iterator(this, map_->begin()); }
        iterator end() const { return iterator(this, map_->end()); }

    private:
        T* Match(EntityController* controller) const {
            if (controller == nullptr) return nullptr;
            if (!controller->spawned() && (spawnedOnly_ || (!includeUnspawned_ && !controller->CanBeFoundIfUnspawned()))) return nullptr;
            T* behaviour = controller->GetBehaviour<T>();
            if (behaviour == nullptr) return nullptr;
            if (data_ != nullptr && !configs::GameItem::Equals(behaviour->entityData().get(), data_)) return nullptr;
            if (condition_ && !condition_(*behaviour)) return nullptr;
            return behaviour;
        }
        const Map* map_;
        const configs::EntityData* data_;
        std::function<bool(T&)> condition_;
        bool includeUnspawned_;
        bool spawnedOnly_;
    };
    template <class T>
    EntityRange<T> FindEntities(const configs::EntityData* data = nullptr, std::function<bool(T&)> condition = {},
                                bool includeUnspawned = false, bool spawnedOnly = false) const {
        return EntityRange<T>(currentEntities_, data, std::move(condition), includeUnspawned, spawnedOnly);
    }
    // Every T below the scene's root object, registered or not.
    template <class T>
    std::vector<T*> GetEntitiesRaw(bool includeInactive) const {
        return Owner().FindAllInChildren<T>(includeInactive);
    }
    // Empties the registry (an authoring step).
    void OnBuild() { currentEntities_.clear(); }
    // The number of registered entities.
    std::size_t entityCount() const { return currentEntities_.size(); }
    // The registry read only, in scene id order (destroyed controllers read null): for walks over
    // every registered controller, spawned or not.
    const std::map<SceneId, engine::core::ObjectRef<EntityController>>& registry() const { return currentEntities_; }
    // Destroys a service object (id 0); a registered entity throws korv::NotSupportedException
    // "Only service object (without scene id) can be removed".
    void RemoveServiceObject(EntityController& controller);
    // The container of service objects: the scene's own object.
    virtual engine::core::SceneObject& GetServiceObjectContainer() { return Owner(); }
    // Copies the template under GetServiceObjectContainer and attaches its entity controller to
    // the scene without registering it (a service object keeps scene id 0); none when the copy has
    // no controller or the scene went meanwhile.
    korv::Task<engine::core::ObjectRef<EntityController>> SpawnServiceObject(AssetReference<engine::core::SceneObject> reference);

    // --- Taps and tools ---
    // The installed tool, or the scene itself.
    IWorldTool& worldTool() { return worldTool_ != nullptr ? *worldTool_ : static_cast<IWorldTool&>(*this); }
    // Installs `tool` (null: the scene), then stops the tool it replaced.
    void StartWorldTool(IWorldTool* tool);
    // StartWorldTool(null) when `tool` is the installed one.
    void StopWorldTool(IWorldTool* tool);
    // The gesture a press at the screen point starts, through the world tool.
    std::shared_ptr<IGestureControl> TapAt(engine::math::Vector2 screenPos) { return worldTool().Tap(screenPos); }
    void StopTool() override {}
    // The scene's own tap: none under a top screen that forbids world interactions; else the hit
    // tap handler's override gesture, or a tap handler gesture for it.
    std::shared_ptr<IGestureControl> Tap(engine::math::Vector2 screenPos) override;
    void UiTap(IWorldUiTarget* target, engine::ui::PointerData* pointer, bool isLongTap) override;

    // --- Ray casts (the hit buffers are shared: consume a result before the next cast) ---
    // Every hit of the flat colliders (first) and of the solid ones, at most 10 of each kind, in
    // buffer order, whose collider has a T in itself or its parents.
    template <class T>
    std::vector<WorldRaycastHit<T>> RaycastAll(const engine::math::Ray& ray) const {
        std::vector<WorldRaycastHit<T>> found;
        CastBuffers(ray);
        for (const engine::physics::Hit& hit : Hits()) {
            if (T* t = hit.shape->FindInParents<T>(true)) found.push_back({t, hit.distance, hit.shape});
        }
        return found;
    }
    // The nearest T hit (the earlier hit on equal distances), or null.
    template <class T>
    T* Raycast(const engine::math::Ray& ray) const {
        T* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const auto& hit : RaycastAll<T>(ray)) {
            if (best == nullptr || hit.distance < bestDistance) {
                best = hit.target;
                bestDistance = hit.distance;
            }
        }
        return best;
    }
    template <class T>
    T* Raycast(engine::math::Vector2 screenPos) const {
        return Raycast<T>(ScreenRay(screenPos));
    }
    // The tap target of the ray: the forced result when set; else the hit with the highest tap
    // priority (+1 on the "WorldUI" layer; INT32_MIN never), the nearer on equal priority; an
    // unspawned first hit when nothing else qualifies.
    IDefaultTapHandler* RaycastTap(const engine::math::Ray& ray) const;
    IDefaultTapHandler* RaycastTap(engine::math::Vector2 screenPos) const { return RaycastTap(ScreenRay(screenPos)); }
    // The tap handlers on the ray; with a forced result, that one alone at distance 1.
    std::vector<WorldRaycastHit<IDefaultTapHandler>> RaycastTapAll(const engine::math::Ray& ray) const;
    // Whether one of the hits' colliders lies below `target`.
    bool RaycastAgainst(const engine::core::SceneObject& target, const engine::math::Ray& ray) const;
    bool RaycastAgainst(const engine::core::SceneObject& target, engine::math::Vector2 screenPos) const {
        return RaycastAgainst(target, ScreenRay(screenPos));
    }
    // Where the ray meets the horizontal plane through `plane`'s position (the world origin for
    // null), in the scene root's local space; a ray parallel to the plane gives its own origin.
    engine::math::Vector3 SurfaceCast(const engine::math::Ray& ray, const engine::core::SceneObject* plane) const;
    engine::math::Vector3 SurfaceCast(engine::math::Vector2 screenPos, const engine::core::SceneObject* plane) const {
        return SurfaceCast(ScreenRay(screenPos), plane);
    }

    // The ground's ray cast (TerrainUtility::Raycast over `terrain`): true for a hit of the ground
    // or a floor's top, with the point and the floor (null for the ground).
    bool RaycastPlane(const engine::math::Ray& ray, engine::math::Vector3& position, TerrainComponent*& floor) const;
    // Whether a circle of `radius` at the position is free for use: its cloud group on `plane`
    // exists and is playable and accessible (`cloud`, null when there is none), the colliders met
    // by a ray of length 10 along the main camera's view through the position (flat ones, then the
    // first solid one) all belong to blockers that do not block the path, and no spawned obstacle's
    // radius reaches into the circle.
    bool PositionClear(engine::math::Vector3 position, const TerrainComponent* plane, float radius, ClientCloud*& cloud) const;

    // --- Scene state ---
    // The load steps after the world controller made the scene current: the active scene, the
    // avatar, the grid, the entities, then every GameSceneComponent on the root object.
    virtual void LoadScene();
    // The steps after the load: the navigation, then initialisation complete (onInitialized), then
    // the request Scenes.ClearGroups for the cloud groups the progress finds unlocked but not yet
    // open (when there are any; its failure fails the load).
    virtual korv::Task<void> AftrLoadScene();
    // Builds what the scene's grid needs: activates the cloud map when the scene has a config and
    // attaches the rooms; the home adds its cells.
    virtual void InitGrid();
    // The home cell grid of a home scene, else null.
    GameSceneCellGrid* homeGrid();
    // The config class the scene expects.
    virtual std::type_index configType() const;
    virtual void StartClosing() { closing_ = true; }
    // Takes the closing mark back (a move away that failed before the switch began).
    void StopClosing() { closing_ = false; }
    bool closing() const { return closing_; }
    // The pool of reusable instances, made with the scene under its "Object Pool" holder.
    GameSceneObjectPool* objectPool() const { return objectPool_.get(); }
    // The markers of the objects quests and tutorials point at, made with the scene.
    QuestHighlightRegistry& highlightRegistry() const { return *highlightRegistry_; }
    bool initializationComplete() const { return initializationComplete_; }
    // Adds a listener of the initialisation's completion; after it, calls the listener at once.
    void AddOnInitialized(std::function<void()> listener);
    // The player's progress record of this scene, or null.
    configs::SceneProgress* progress() const;
    // The scene's fog cloud map: made with the scene, active once InitGrid ran, stopped when the
    // scene is destroyed.
    SceneClouds& clouds() const { return *clouds_; }
    // The cloud topology of the scene: square cells when squareCloudTopology, else hexagons.
    const CloudTopology& topology() const { return CloudUtils::GetTopology(squareCloudTopology); }
    // A new empty cloud grid over `viewArea`: with A and C the cells of the area's near-left and
    // far-right ground corners, columns A.x + 1 to C.x − 1 (the two edge columns left out) and
    // rows A.y to C.y, in the scene's topology. An authoring aid that needs no editor.
    virtual configs::CloudGrid CreateCloudGridFrame() const;

    // --- Performance reports ---
    // After a completed switch: "LocationLoaded" with the load's record and seconds, the frame
    // rate samples at 10 and 60 seconds, the telemetry's scene-performance event.
    void SendPerformanceMetrics(std::optional<std::string> detail, float seconds);
    // One sample: the frame rate since `initialFrame` over `time` seconds, memory and heat.
    void SendPerformanceMetrics(std::int32_t initialFrame, float time);

    void OnAfterRead() override;
    void OnCreated() override;
    void OnDestroying() override;

    // The screen ray of the world's main camera (a ray along +z from the point without one).
    static engine::math::Ray ScreenRay(engine::math::Vector2 screenPos);

protected:
    // The entity registry, for the scenes that spawn registered entities themselves.
    std::map<SceneId, engine::core::ObjectRef<EntityController>>& registry() { return currentEntities_; }

private:
    korv::Task<void> SpawnHelpers();
    void CastBuffers(const engine::math::Ray& ray) const;
    static std::vector<engine::physics::Hit> Hits();

    std::map<SceneId, engine::core::ObjectRef<EntityController>> currentEntities_;
    std::unique_ptr<SceneClouds> clouds_ = std::make_unique<SceneClouds>();
    std::unique_ptr<GameSceneObjectPool> objectPool_;
    std::shared_ptr<QuestHighlightRegistry> highlightRegistry_ = std::make_shared<QuestHighlightRegistry>();
    IWorldTool* worldTool_ = nullptr;
    bool initializationComplete_ = false;
    bool closing_ = false;
    std::vector<std::function<void()>> onInitialized_;

public:
    BOOST_DESCRIBE_CLASS(GameScene, (), (attachedSceneData, loadingPack, viewArea, avatarSpawnPos, persistentEntities, entities,
                                         terrain, rooms, squareCloudTopology, zoomRange, preset, persistentIndex, buildFlags,
                                         goldenClouds),
                         (), ())
};

}  // namespace tamrows::client

namespace engine::content {
// A bundle pack as {"guids": [GUID texts]} (null: none); another kind warns and keeps the value.
template <>
struct FieldCodec<std::shared_ptr<quarnel::bundler::BundlerLoadingPack>> {
    static void Read(const boost::json::value& json, std::shared_ptr<quarnel::bundler::BundlerLoadingPack>& out,
                     ReadContext& context);
};
}  // namespace engine::content
