#pragma once

#include <map>
#include <memory>

#include "client/world/game_scene.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"

namespace tamrows::client {

// The created object's side of GameSceneHome::CreateNonPersistentObject: takes the cell it is
// created at. Implemented by the decorations' base (client/world_objects/decor/).
class INonPersistentGridObject {
public:
    virtual ~INonPersistentGridObject() = default;
    virtual void SetCreatedGridPosition(engine::math::Vector2Int cell) = 0;
};

// The root component of the home map. Besides the authored entities it spawns the objects the
// player placed (the player map's negative scene ids), one controller object per kind of tileable
// laid on the map, and owns the home cell grid. The grid's authored fields (`blockedCells`,
// `buildableRect`) are read with the scene. Main thread.
//
// The tileable controller and the placed objects' behaviour belong to the world objects, above this
// floor: the tasks here yield the spawned objects' entity controllers, and the world objects read
// their behaviours from them (TileableController::Of).
class GameSceneHome : public GameScene {
public:
    // Where player objects and service objects are created (none: the scene's own object).
    engine::core::ObjectRef<engine::core::SceneObject> playerObjectsContainer;
    GameSceneCellGrid grid;
    // Stored with the scene; not read by the client.
    engine::core::ObjectRef<engine::core::SceneObject> nonPersistentObjects;

    std::type_index configType() const override;
    // The clouds and rooms, then the cell grid over them.
    void InitGrid() override;
    engine::core::SceneObject& GetServiceObjectContainer() override;
    // The game scene's load, then every player object with a negative id spawned without waiting
    // (a failure is logged and the rest go on), then a controller for every tileable kind laid on
    // the map.
    void LoadScene() override;

    // Copies the config's view under the player objects' container and gives its placed object
    // (an INonPersistentGridObject) the cell; null when the config has no view or the copy has no
    // entity controller. Not registered yet.
    korv::Task<EntityController*> CreateNonPersistentObject(const configs::PlayerNonPersistentEntityData& config,
                                                            engine::math::Vector2Int gridPosition);
    // The object of a player-map entry: its config (missing: the task fails), a copy of its view,
    // then FinishSpawningNonPersistentObject under `sceneId`.
    korv::Task<EntityController*> SpawnNonPersistentObject(std::shared_ptr<const configs::PlayerMapObject> object, SceneId sceneId);
    // Registers the controller under `sceneId` (a duplicate throws korv::ArgumentException), gives
    // it the id and attaches it to the scene.
    void FinishSpawningNonPersistentObject(EntityController& controller, SceneId sceneId);
    // Forgets a placed object's registration (when it is destroyed).
    void RemoveNonPersistentEntity(const EntityController& controller);
    // The cached controller task of the kind, else a new one cached before it completes, so that
    // concurrent requests share it.
    korv::Task<engine::core::ObjectRef<EntityController>> GetTileableController(const std::shared_ptr<configs::TileableData>& kind);
    // Spawns the kind's main view as a service object under the player objects' container; none
    // for a kind without a main view.
    korv::Task<engine::core::ObjectRef<EntityController>> CreateTileableController(std::shared_ptr<configs::TileableData> kind);

    BOOST_DESCRIBE_CLASS(GameSceneHome, (GameScene), (playerObjectsContainer, grid, nonPersistentObjects), (), ())

private:
    std::map<std::shared_ptr<configs::TileableData>, korv::Task<engine::core::ObjectRef<EntityController>>> tileables_;
};

}  // namespace tamrows::client
