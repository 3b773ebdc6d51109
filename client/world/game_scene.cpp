/*
 * Runs one game scene: it registers entities by scene id, turns screen points into tap handlers,
 * and brings the scene up and down. LoadScene prepares the grid, attaches the entities and then
 * tells the scene's components; AftrLoadScene starts navigation, releases the waiting listeners
 * and spawns the helpers. Service objects and helpers are attached without entering the id map, as
 * they all carry SceneId::None. Ray casts of all scenes write to one shared set of buffers, so
 * hits are copied out before use. Coroutines that resume after loading look the scene up again
 * through an ObjectRef, since it may have been destroyed meanwhile.
 */
#include "client/world/game_scene.h"

#include <array>
#include <cmath>
#include <limits>

#include "client/bundles/bundler_catalog.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/world/terrain/terrain_utility.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world/game_scene_tap_handler.h"
#include "client/world/game_scene_rooms.h"
#include "client/visuals/rendering/graphics_utility.h"
#include "client/visuals/math/world_utils.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/content/field_reader.h"
#include "engine/math/comparison.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using engine::math::Ray;
using engine::math::Vector2;
using engine::math::Vector3;
using engine::physics::Hit;

namespace {

// The hit buffers all ray casts of the world share: at most kHitBufferSize hits of each kind.
struct HitBuffers {
    std::array<Hit, GameScene::kHitBufferSize> flat{}, solid{};
    int flatCount = 0, solidCount = 0;
};
// There is a single instance for the process, so the next CastBuffers call, from whichever scene,
// overwrites the previous result.
HitBuffers& Buffers() {
    static HitBuffers buffers;
    return buffers;
}

}  // namespace

EntityController* GameScene::GetEntity(SceneId id) const {
    const auto found = currentEntities_.find(id);
    return found == currentEntities_.end() ? nullptr : found->second.Get();
}

EntityController* GameScene::GetEntity(const configs::SceneData* scene, SceneId id) const {
    // Configs are compared by address: an id from another scene's config gives null even if this
    // scene has an entity with the same number.
    if (scene == nullptr || scene != attachedSceneData.Get().get()) return nullptr;
    return GetEntity(id);
}

void GameScene::AttachEntity(EntityController* controller) {
    if (controller == nullptr) return;
    // The entity is registered before it attaches, so GetEntity can already find it during its own
    // Attach. A duplicate id throws outside the try block and reaches the caller, while an
    // exception from Attach is logged and leaves the entity registered but inactive.
    if (!currentEntities_.emplace(controller->id, controller).second) {
        throw korv::ArgumentException("An entity with the scene id " + std::to_string(static_cast<std::int32_t>(controller->id)) +
                                      " is already registered", "controller");
    }
    try {
        controller->Attach(*this);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("Error while attaching object " + controller->Owner().name);
        korv::Logger::Current().LogException(error);
        controller->Owner().SetActive(false);
    }
}

void GameScene::RemoveServiceObject(EntityController& controller) {
    // An object with an id may have an entry in currentEntities_, which this method does not
    // erase.
    if (controller.id != SceneId::None) {
        throw korv::NotSupportedException("Only service object (without scene id) can be removed");
    }
    controller.Owner().Table().Destroy(&controller.Owner());
}

korv::Task<engine::core::ObjectRef<EntityController>> GameScene::SpawnServiceObject(AssetReference<engine::core::SceneObject> reference) {
    // Held across the await so that the code below can tell whether the scene still exists.
    const engine::core::ObjectRef<GameScene> self(this);
    engine::core::SceneObject* copy = co_await BundlerImageUtils::InstantiateAsync(reference, &GetServiceObjectContainer());
    GameScene* scene = self.Get();
    EntityController* controller = copy != nullptr ? copy->Get<EntityController>() : nullptr;
    if (scene == nullptr || controller == nullptr) co_return engine::core::ObjectRef<EntityController>();
    // The None id lets RemoveServiceObject accept the object later. Attach is called directly
    // because in AttachEntity a second object with id None would count as a duplicate.
    controller->id = SceneId::None;
    controller->Attach(*scene);
    co_return engine::core::ObjectRef<EntityController>(controller);
}

void GameScene::StartWorldTool(IWorldTool* tool) {
    IWorldTool* previous = worldTool_;
    // The new tool is in place before the old one stops, so a StopTool that calls StopWorldTool on
    // itself no longer matches worldTool_ and does not recurse.
    worldTool_ = tool;
    if (previous != nullptr) previous->StopTool();
}

void GameScene::StopWorldTool(IWorldTool* tool) {
    // A tool that has already been replaced cannot stop its successor.
    if (tool != nullptr && tool == worldTool_) StartWorldTool(nullptr);
}

std::shared_ptr<IGestureControl> GameScene::Tap(Vector2 screenPos) {
    if (ScreenController* screens = ScreenController::Instance()) {
        if (UIScreen<>* top = screens->GetTopScreen(); top != nullptr && !top->allowWorldInteractions()) return nullptr;
    }
    IDefaultTapHandler* handler = RaycastTap(screenPos);
    if (handler == nullptr) return nullptr;
    // The handler's own gesture takes precedence; the general tap handler is made only when it
    // offers none.
    if (auto gesture = handler->GetOverrideTapGestureControl(screenPos)) return gesture;
    return std::make_shared<GameSceneTapHandler>(*handler);
}

void GameScene::UiTap(IWorldUiTarget* target, engine::ui::PointerData* pointer, bool isLongTap) {
    if (target == nullptr || !target->uiTargetSpawned()) return;
    auto* handler = dynamic_cast<IDefaultTapHandler*>(target);
    if (handler == nullptr) return;
    if (isLongTap) {
        handler->LongTap(pointer);
    } else {
        handler->Tap(pointer);
    }
}

Ray GameScene::ScreenRay(Vector2 screenPos) {
    if (WorldController* world = WorldController::Instance()) return world->ScreenToRay(screenPos);
    // Without a world controller the screen point itself is the origin and the ray runs along +z.
    return Ray({screenPos.x, screenPos.y, 0}, {0, 0, 1});
}

void GameScene::CastBuffers(const Ray& ray) const {
    HitBuffers& buffers = Buffers();
    const float infinity = std::numeric_limits<float>::infinity();
    buffers.flatCount = engine::physics::RayQueries::CastFlat(ray, infinity, RenderSorting::Get().DefaultRaycastLayers, buffers.flat);
    buffers.solidCount = engine::physics::RayQueries::Cast(ray, infinity, RenderSorting::Get().DefaultRaycastLayers, buffers.solid);
}

std::vector<Hit> GameScene::Hits() {
    const HitBuffers& buffers = Buffers();
    // Flat hits come first and solid ones after, with no sorting by distance across the two;
    // callers that want the nearest must compare distances.
    std::vector<Hit> hits(buffers.flat.begin(), buffers.flat.begin() + buffers.flatCount);
    hits.insert(hits.end(), buffers.solid.begin(), buffers.solid.begin() + buffers.solidCount);
    return hits;
}

// The highest tap priority wins, and distance decides only between equals. A world UI handler at 5
// counts as 6, so it beats a scene handler at 5 even from further away but loses to one at 7.
IDefaultTapHandler* GameScene::RaycastTap(const Ray& ray) const {
    if (forcedRaycastTapResult != nullptr) return forcedRaycastTapResult;
    constexpr std::int32_t untappable = std::numeric_limits<std::int32_t>::min();
    IDefaultTapHandler* best = nullptr;
    std::int32_t bestPriority = untappable;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& hit : RaycastAll<IDefaultTapHandler>(ray)) {
        IDefaultTapHandler* handler = hit.target;
        // A fallback: the first handler that is not spawned is returned if no hit has a usable
        // priority. Any usable priority exceeds bestPriority's starting value and replaces it.
        if (best == nullptr && !handler->spawned()) best = handler;
        std::int32_t priority = handler->tapPriority();
        if (priority == untappable) continue;
        // One step up for world UI; the highest priority stays the highest.
        if (handler->tapObject().Layer() == RenderSorting::Get().RenderWorldUI && priority < std::numeric_limits<std::int32_t>::max()) {
            ++priority;
        }
        if (priority > bestPriority || (priority == bestPriority && hit.distance < bestDistance)) {
            best = handler;
            bestPriority = priority;
            bestDistance = hit.distance;
        }
    }
    return best;
}

std::vector<WorldRaycastHit<IDefaultTapHandler>> GameScene::RaycastTapAll(const Ray& ray) const {
    if (forcedRaycastTapResult == nullptr) return RaycastAll<IDefaultTapHandler>(ray);
    engine::core::SceneObject& object = forcedRaycastTapResult->tapObject();
    engine::core::Component* collider = object.FindInChildren<engine::physics::FlatShape>(true);
    if (collider == nullptr) collider = object.FindInChildren<engine::physics::SolidShape>(true);
    // The forced handler is reported as a single made-up hit at distance 1; its collider is null
    // when the object has neither kind of shape.
    return {{forcedRaycastTapResult, 1.0f, collider}};
}

bool GameScene::RaycastAgainst(const engine::core::SceneObject& target, const Ray& ray) const {
    CastBuffers(ray);
    for (const Hit& hit : Hits()) {
        // Climbing the parents makes a hit on any descendant's shape count as a hit on the target.
        for (const engine::core::SceneObject* node = &hit.shape->Owner(); node != nullptr; node = node->Parent()) {
            if (node == &target) return true;
        }
    }
    return false;
}

// Intersects the ray with the horizontal plane through `plane`'s position, or through the world
// origin without one, and returns the point in the scene's local space.
Vector3 GameScene::SurfaceCast(const Ray& ray, const engine::core::SceneObject* plane) const {
    const Vector3 point = plane != nullptr ? plane->Position() : Vector3{};
    const Vector3 normal{0, 1, 0};
    const float facing = engine::math::Dot(normal, ray.direction());
    Vector3 hit = ray.origin();
    // Parallel: the ray's own origin.
    if (!engine::math::NearlyEqual(facing, 0)) {
        // From height 10 with direction y -0.5 to a plane at height 0, t = (0 - 10) / -0.5 = 20. A
        // plane behind the origin gives a negative t, which is used as it is.
        const float t = engine::math::Dot(normal, point - ray.origin()) / facing;
        hit = ray.PointAt(t);
    }
    return Owner().ToLocalPoint(hit);
}

bool GameScene::RaycastPlane(const Ray& ray, Vector3& position, TerrainComponent*& floor) const {
    return TerrainUtility::Raycast(terrain.Get(), ray, floor, position);
}

void GameScene::LoadScene() {
    const engine::core::SceneHandle handle = Owner().Scene();
    std::string sceneName = "scene " + std::to_string(handle.id);
    if (GuiContext* context = GuiContext::Existing()) {
        for (const auto& info : context->scenes().Loaded()) {
            if (info->handle() == handle) {
                sceneName = info->name();
                context->scenes().SetActive(info);
            }
        }
    }
    korv::Logger::Current().Log("GameScene: LoadScene " + sceneName);
    const std::shared_ptr<configs::SceneData>& config = attachedSceneData.Get();
    // The avatar is spawned only in the scene the profile is currently in, not in another one
    // being shown.
    if (config && korv::Profile::current() != nullptr && modules::Scenes::InstanceReadonly().scene == config) {
        WorldServices::Current().spawnAvatar(*this);
    }
    // Clouds and rooms are set up before the entities attach, and SceneLoaded comes last, when
    // components can already find the entities by id.
    InitGrid();
    for (const GameSceneReference& entry : entities) AttachEntity(entry.target.Get());
    GraphicsUtility::RefreshRenderTextures();
    if (ScenePresetManager* presets = ScenePresetManager::Instance()) presets->SetScenePreset(this);
    for (engine::core::Component* component : Owner().Components()) {
        if (auto* loaded = dynamic_cast<GameSceneComponent*>(component)) loaded->SceneLoaded(*this);
    }
}

korv::Task<void> GameScene::AftrLoadScene() {
    WorldServices::Current().startNavigation(*this);
    // The flag goes up before the listeners run, and the list is swapped out first: a listener
    // that registers another one gets it called at once, without changing the list being walked.
    initializationComplete_ = true;
    std::vector<std::function<void()>> listeners;
    listeners.swap(onInitialized_);
    for (const auto& listener : listeners) listener();
    // Groups the player may open that the server has not marked open yet (after a config change).
    const std::shared_ptr<configs::SceneData> config = attachedSceneData.Get();
    if (config && clouds_->progress) {
        std::vector<CloudId> groups = clouds_->progress->GetUnlockedGroupsAll();
        if (!groups.empty()) {
            auto clear = std::make_shared<modules::Scenes::ClearGroups>();
            clear->scene = config;
            clear->groups = std::move(groups);
            co_await *clear;
        }
    }
    co_await SpawnHelpers();
}

korv::Task<void> GameScene::SpawnHelpers() {
    const std::shared_ptr<configs::SceneData> config = attachedSceneData.Get();
    if (!config || config->helpers.empty()) co_return;
    // Every template loads at once; they are placed in config order once all have loaded.
    std::vector<korv::Task<std::shared_ptr<engine::core::SceneObject>>> loads;
    for (const auto& helper : config->helpers) {
        ObjectTemplateReference view;
        // A null entry still takes a slot, so positions in `loads` keep matching the config.
        if (helper) view.assetGuid = helper->view.assetGuid;
        loads.push_back(view.Load());
    }
    const engine::core::ObjectRef<GameScene> self(this);
    std::vector<std::shared_ptr<engine::core::SceneObject>> loaded;
    for (auto& load : loads) loaded.push_back(co_await load);
    // The scene may have gone while the templates loaded.
    GameScene* scene = self.Get();
    if (scene == nullptr) co_return;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        // A template that did not load is skipped without shifting the rest: if only the first and
        // third load, setUpHelper gets the indexes 0 and 2.
        if (!loaded[i]) continue;
        engine::core::SceneObject& copy = scene->Owner().Table().Instantiate(*loaded[i], &scene->Owner());
        if (EntityController* helper = copy.Get<EntityController>()) {
            helper->id = SceneId::None;
            helper->Attach(*scene);
            WorldServices::Current().setUpHelper(*helper, static_cast<std::int32_t>(i));
        }
    }
}

void GameScene::InitGrid() {
    // Clouds need a config, whereas authored rooms attach with or without one.
    if (attachedSceneData.Get()) clouds_->Activate(*this);
    if (GameSceneRooms* authored = rooms.Get()) authored->Attach(*this);
}

void GameScene::OnCreated() {
    // Without rooms hasRooms keeps the value it already had, and that value is handed to the
    // clouds.
    if (rooms.Get() != nullptr) hasRooms = GameSceneRooms::RoomCloudsTestActive();
    clouds_->hasRoomClouds = hasRooms;
    objectPool_ = std::make_unique<GameSceneObjectPool>(Owner().Table().Create("Object Pool", &Owner()));
}

std::type_index GameScene::configType() const { return typeid(configs::RegularSceneData); }

void GameScene::AddOnInitialized(std::function<void()> listener) {
    if (!listener) return;
    // Late callers are served immediately, because AftrLoadScene goes through the list only once.
    if (initializationComplete_) {
        listener();
    } else {
        onInitialized_.push_back(std::move(listener));
    }
}

// Null when the scene has no config, no profile is current, or the profile holds no progress for
// this config.
configs::SceneProgress* GameScene::progress() const {
    const std::shared_ptr<configs::SceneData>& config = attachedSceneData.Get();
    if (!config || korv::Profile::current() == nullptr) return nullptr;
    return modules::Scenes::InstanceReadonly().FindProgress(config.get());
}

// Converts the positional list into entries with ids, counting from 1 because 0 is SceneId::None.
// Three persistent entities with the second missing give ids 1 and 3. Existing entries take
// precedence, and the old list is emptied either way.
void GameScene::OnAfterRead() {
    if (persistentEntities.empty()) return;
    if (entities.empty()) {
        for (std::size_t i = 0; i < persistentEntities.size(); ++i) {
            // A missing controller gives no entry but uses up its id.
            if (EntityController* controller = persistentEntities[i].Get()) {
                entities.push_back({static_cast<SceneId>(i + 1), controller});
            }
        }
    }
    persistentEntities.clear();
}

void GameScene::OnDestroying() {
    korv::Logger::Current().Log("GameScene: OnDestroy");
    clouds_->Stop();
    EntityClouds::Forget(*this);
    WorldServices::Current().disposeNavigation(*this);
    if (ScenePresetManager* presets = ScenePresetManager::Instance()) presets->SetScenePreset(nullptr);
}

// Builds the grid from the cells at two opposite corners of viewArea, whose y serves as world z.
// Columns exclude both corner cells and rows include both: corners (2, 3) and (10, 8) give offset
// (3, 3), 7 columns (3 to 9) and 6 rows (3 to 8).
configs::CloudGrid GameScene::CreateCloudGridFrame() const {
    const CloudTopology& cells = topology();
    const engine::math::Vector2Int a = cells.ViewToCloudPos(WorldUtils::WorldToViewPos({viewArea.x, 0, viewArea.y}));
    const engine::math::Vector2Int c =
        cells.ViewToCloudPos(WorldUtils::WorldToViewPos({viewArea.x + viewArea.width, 0, viewArea.y + viewArea.height}));
    configs::CloudGrid grid;
    grid.squareTopology = squareCloudTopology;
    grid.offsetX = a.x + 1;
    grid.offsetY = a.y;
    grid.countX = c.x - a.x - 1;
    grid.countY = c.y - a.y + 1;
    return grid;
}

}  // namespace tamrows::client


namespace engine::content {

// Null clears the value, and any other non-object leaves it untouched with a warning. An object
// without "guids" still yields a new pack, which replaces the old one only after reading is done.
void FieldCodec<std::shared_ptr<quarnel::bundler::BundlerLoadingPack>>::Read(
    const boost::json::value& json, std::shared_ptr<quarnel::bundler::BundlerLoadingPack>& out, ReadContext& context) {
    if (json.is_null()) {
        out.reset();
        return;
    }
    if (!json.is_object()) return context.Warn("expected {\"guids\": [...]} or null; keeping the default");
    auto pack = std::make_shared<quarnel::bundler::BundlerLoadingPack>();
    if (const boost::json::value* guids = json.get_object().if_contains("guids")) {
        // EnterField and Leave must stay paired, so that the context is back at this level for
        // whatever is read next.
        context.EnterField("guids");
        ReadValue(*guids, pack->guids, context);
        context.Leave();
    }
    out = std::move(pack);
}

}  // namespace engine::content
