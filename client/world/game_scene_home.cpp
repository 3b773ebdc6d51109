/*
 * Fills a home scene with what the player's map records: individually placed objects and one
 * shared controller per tileable kind. Loading runs the base scene's steps first, then starts the
 * spawns without waiting for them, so the scene counts as loaded while copies may still be
 * arriving. Placed objects end up in the entity registry under their own scene ids, whereas
 * tileable controllers are service objects reached through the tasks kept in tileables_. Because
 * the scene can be destroyed during a spawn, the placing coroutines look it up again through an
 * ObjectRef after waiting.
 */
#include "client/world/game_scene_home.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "client/gui/core/bundler_image_utils.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/player_map.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Logs the failure of a spawn started without waiting, once it ends.
template <class T>
void LogFailure(const korv::Task<T>& task) {
    // The callback holds its own copy of the task, so the result is still readable after the
    // caller has dropped the returned one.
    task.OnCompleted([task] {
        const std::exception_ptr error = task.Exception();
        if (error == nullptr) return;
        try {
            // Rethrowing is the only way to get from an exception_ptr to the typed exception and
            // its message.
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            korv::Logger::Current().LogException(failure);
        } catch (...) {
            korv::Logger::Current().LogError("GameSceneHome: a player object failed to spawn");
        }
    });
}

ObjectTemplateReference TemplateOf(const korv::Guid& guid) {
    ObjectTemplateReference reference;
    reference.assetGuid = guid;
    return reference;
}

}  // namespace

// Defined here because the cast needs the complete GameSceneHome type. The pointer leads into the
// scene object and is valid only as long as the scene.
GameSceneCellGrid* GameScene::homeGrid() {
    auto* home = dynamic_cast<GameSceneHome*>(this);
    return home != nullptr ? &home->grid : nullptr;
}

std::type_index GameSceneHome::configType() const { return typeid(configs::HomeSceneData); }

void GameSceneHome::InitGrid() {
    // The base step comes first, so the cloud map and rooms are set up before the cells are built.
    GameScene::InitGrid();
    grid.Init(*this);
}

// Copies go under the scene's own object when the container is unset or already destroyed.
engine::core::SceneObject& GameSceneHome::GetServiceObjectContainer() {
    engine::core::SceneObject* container = playerObjectsContainer.Get();
    return container != nullptr ? *container : Owner();
}

void GameSceneHome::LoadScene() {
    GameScene::LoadScene();
    // Without a profile there is no player map to place, and the home keeps just its authored
    // entities.
    if (korv::Profile::current() == nullptr) return;
    const modules::PlayerMap& map = modules::PlayerMap::InstanceReadonly();
    // Authored objects (positive ids) come from the scene itself.
    std::vector<std::pair<SceneId, std::shared_ptr<const configs::PlayerMapObject>>> placed;
    for (const auto& entry : map.objects) {
        // Id -7 with an object is taken; ids 0 and 12, or an entry with a null object, are
        // skipped. Both walks finish before the first spawn starts, so a spawn cannot disturb the
        // iteration.
        if (static_cast<std::int32_t>(entry.first) < 0 && entry.second) placed.emplace_back(entry.first, entry.second);
    }
    std::vector<std::shared_ptr<configs::TileableData>> kinds;
    for (const auto& entry : map.tileables) {
        // A kind with no positions gets no controller here; GetTileableController creates it on
        // first demand.
        if (entry.first && entry.second && !entry.second->positions.empty()) kinds.push_back(entry.first);
    }
    // Each spawn fails on its own: an error is logged and the other objects still appear.
    for (auto& [id, object] : placed) LogFailure(SpawnNonPersistentObject(std::move(object), id));
    // The running task is stored, not its result, so a request during loading joins this spawn.
    for (const auto& kind : kinds) tileables_[kind] = CreateTileableController(kind);
}

// Yields null when the config has no view, the copy fails, the scene is gone or the copy has no
// grid object.
korv::Task<INonPersistentGridObject*> GameSceneHome::CreatePlacedObject(const configs::PlayerNonPersistentEntityData& config,
                                                                       engine::math::Vector2Int gridPosition) {
    if (!config.view) co_return nullptr;
    const engine::core::ObjectRef<GameSceneHome> self(this);
    engine::core::SceneObject* copy = co_await BundlerImageUtils::InstantiateAsync(TemplateOf(config.view.assetGuid),
                                                                                  &GetServiceObjectContainer());
    if (copy == nullptr || self.Get() == nullptr) co_return nullptr;
    auto* placed = copy->Get<INonPersistentGridObject>();
    if (placed == nullptr) placed = copy->FindInChildren<INonPersistentGridObject>(true);
    if (placed == nullptr) {
        // A view without a decoration behaviour places nothing; its copy does not stay behind.
        engine::core::Destroy(copy);
        co_return nullptr;
    }
    // The cell is set before the object is handed back, hence before SpawnNonPersistentObject
    // attaches its controller.
    placed->SetCreatedGridPosition(gridPosition);
    co_return placed;
}

korv::Task<PlayerNonPersistentEntityBehaviour*> GameSceneHome::CreateNonPersistentObject(
    const configs::PlayerNonPersistentEntityData& config, engine::math::Vector2Int gridPosition) {
    INonPersistentGridObject* placed = co_await CreatePlacedObject(config, gridPosition);
    co_return placed != nullptr ? &placed->placedBehaviour() : nullptr;
}

korv::Task<PlayerNonPersistentEntityBehaviour*> GameSceneHome::SpawnNonPersistentObject(
    std::shared_ptr<const configs::PlayerMapObject> object, SceneId sceneId) {
    const std::shared_ptr<configs::PlayerNonPersistentEntityData> config =
        configs::GameData::As<configs::PlayerNonPersistentEntityData>(object->id, true);
    const engine::core::ObjectRef<GameSceneHome> self(this);
    INonPersistentGridObject* placed = co_await CreatePlacedObject(*config, {object->x, object->y});
    // After the wait, members are reached through this checked pointer, since the scene may have
    // been destroyed meanwhile.
    GameSceneHome* home = self.Get();
    if (placed == nullptr || home == nullptr) co_return nullptr;
    EntityController* controller = placed->placedController();
    if (controller == nullptr) co_return nullptr;
    home->FinishSpawningNonPersistentObject(*controller, sceneId);
    co_return &placed->placedBehaviour();
}

void GameSceneHome::FinishSpawningNonPersistentObject(EntityController& controller, SceneId sceneId) {
    // Checked before the id is written, so a duplicate leaves the controller's id unchanged. An
    // entry whose controller was destroyed still occupies its id.
    if (registry().contains(sceneId)) {
        throw korv::ArgumentException("An entity with the scene id " + std::to_string(static_cast<std::int32_t>(sceneId)) +
                                          " is already registered",
                                      "sceneId");
    }
    controller.id = sceneId;
    AttachEntity(&controller);
}

void GameSceneHome::RemoveNonPersistentEntity(const EntityController& controller) {
    const auto found = registry().find(controller.id);
    // Comparing the controller as well as the id keeps an entry that belongs to another controller
    // with the same id. Only the registration goes; the object itself is not destroyed.
    if (found != registry().end() && found->second.Get() == &controller) registry().erase(found);
}

korv::Task<engine::core::ObjectRef<TileableController>> GameSceneHome::GetTileableController(
    const std::shared_ptr<configs::TileableData>& kind) {
    if (const auto found = tileables_.find(kind); found != tileables_.end()) return found->second;
    korv::Task<engine::core::ObjectRef<TileableController>> task = CreateTileableController(kind);
    // Storing the task before it completes makes simultaneous callers share one controller. An
    // empty or failed outcome is kept too, and later calls receive it again.
    tileables_.emplace(kind, task);
    return task;
}

korv::Task<engine::core::ObjectRef<TileableController>> GameSceneHome::CreateTileableController(
    std::shared_ptr<configs::TileableData> kind) {
    if (!kind || !kind->mainView) co_return engine::core::ObjectRef<TileableController>();
    // The spawned controller keeps scene id 0 and stays out of the registry, so entity searches do
    // not find it.
    const engine::core::ObjectRef<EntityController> spawned = co_await SpawnServiceObject(TemplateOf(kind->mainView.assetGuid));
    EntityController* controller = spawned.Get();
    ITileableKindView* view = controller != nullptr ? controller->GetBehaviour<ITileableKindView>() : nullptr;
    if (view == nullptr) co_return engine::core::ObjectRef<TileableController>();
    co_return view->AdoptKind(kind);
}

}  // namespace tamrows::client
