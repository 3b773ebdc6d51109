#pragma once

#include <map>
#include <memory>

#include "client/world/game_scene.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"

namespace tamrows::client {

// The two behaviours the home's tasks yield; both belong to the world objects, above this floor
// (client/world_objects/decor/), and reach the home through the interfaces below.
class PlayerNonPersistentEntityBehaviour;
class TileableController;

// The created object's side of GameSceneHome::CreateNonPersistentObject: takes the cell it is
// created at and answers itself as the decorations' base. Implemented by that base
// (PlayerNonPersistentEntityBehaviour).
class INonPersistentGridObject {
public:
    virtual ~INonPersistentGridObject() = default;
    virtual void SetCreatedGridPosition(engine::math::Vector2Int cell) = 0;
    // This object as the decorations' base.
    virtual PlayerNonPersistentEntityBehaviour& placedBehaviour() = 0;
    // The entity the object belongs to, or null.
    virtual EntityController* placedController() = 0;
};

// The spawned main view's side of GameSceneHome::GetTileableController. Implemented by
// TileableController.
class ITileableKindView {
public:
    virtual ~ITileableKindView() = default;
    // Takes `kind` when the view names none (laying its stored segments once spawned) and answers
    // this view as the kind's controller.
    virtual engine::core::ObjectRef<TileableController> AdoptKind(const std::shared_ptr<configs::TileableData>& kind) = 0;
};

// The root component of the home map. Besides the authored entities it spawns the objects the
// player placed (the player map's negative scene ids), one controller object per kind of tileable
// laid on the map, and owns the home cell grid. The grid's authored fields (`blockedCells`,
// `buildableRect`) are read with the scene. Main thread.
//
// The tileable controller and the placed objects' behaviour belong to the world objects, above this
// floor: the tasks here find them on the spawned copies through INonPersistentGridObject and
// ITileableKindView.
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
    // the cell; answers that object, null when the config has no view or the copy carries no
    // decoration behaviour. Not registered yet.
    korv::Task<PlayerNonPersistentEntityBehaviour*> CreateNonPersistentObject(const configs::PlayerNonPersistentEntityData& config,
                                                            engine::math::Vector2Int gridPosition);
    // The object of a player-map entry: its config (missing: the task fails), a copy of its view,
    // then FinishSpawningNonPersistentObject of its entity under `sceneId`; answers the object or null.
    korv::Task<PlayerNonPersistentEntityBehaviour*> SpawnNonPersistentObject(std::shared_ptr<const configs::PlayerMapObject> object, SceneId sceneId);
    // Registers the controller under `sceneId` (a duplicate throws korv::ArgumentException), gives
    // it the id and attaches it to the scene.
    void FinishSpawningNonPersistentObject(EntityController& controller, SceneId sceneId);
    // Forgets a placed object's registration (when it is destroyed).
    void RemoveNonPersistentEntity(const EntityController& controller);
    // The cached controller task of the kind, else a new one cached before it completes, so that
    // concurrent requests share it.
    korv::Task<engine::core::ObjectRef<TileableController>> GetTileableController(const std::shared_ptr<configs::TileableData>& kind);
    // Spawns the kind's main view as a service object under the player objects' container and
    // answers its controller (which takes the kind when its view names none); none for a kind
    // without a main view or a view without a controller.
    korv::Task<engine::core::ObjectRef<TileableController>> CreateTileableController(std::shared_ptr<configs::TileableData> kind);

    BOOST_DESCRIBE_CLASS(GameSceneHome, (GameScene), (playerObjectsContainer, grid, nonPersistentObjects), (), ())

private:
    // The copy of the config's view with the cell given to its placed object; null as above.
    korv::Task<INonPersistentGridObject*> CreatePlacedObject(const configs::PlayerNonPersistentEntityData& config,
                                                             engine::math::Vector2Int gridPosition);

    std::map<std::shared_ptr<configs::TileableData>, korv::Task<engine::core::ObjectRef<TileableController>>> tileables_;
};

}  // namespace tamrows::client
