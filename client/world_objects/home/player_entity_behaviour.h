#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/visuals/geometry/auto_tile_node.h"
#include "client/widgets/ui_blueprint_view.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/home/home_object_services.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/source_tag.h"

namespace tamrows::configs {
class EntityData;
class HomeInitialObjectData;
struct PlayerMapObject;
}

namespace tamrows::client {

struct Cell;


// How a player object turns: not at all, or between its two mirrored looks.
enum class RotationMode : std::int32_t { None = 0, Flip = 1 };
BOOST_DESCRIBE_ENUM(RotationMode, None, Flip)

// The object's looks that the editing tool changes by rotation (its rotate button).
class IRotatableEntity : public IEntityBehaviourHandler {
public:
    virtual void Rotate() = 0;
};

// A character of the home map that must step off an object's footprint after an edit; the
// animals implement it. Main thread.
class IHomeMapWalker {
public:
    virtual ~IHomeMapWalker() = default;
    virtual engine::math::Vector3 walkerPosition() const = 0;
    // Walks to the world point.
    virtual void MoveTo(engine::math::Vector3 target) = 0;
};

// The base of every object the player owns on the home map (buildings and decorations). It ties
// the object to its PlayerMap record (keyed by the entity's scene id), keeps its cell position
// and rotation, registers its footprint in the home cell grid (one counted lock per cell) and as a
// navigation box, chooses the view state, and is the object side of the entity editing tool: the
// tool calls StartEditing when the object is picked; while dragging the gridPosition setter; on
// the rotate button Rotate; on confirm in regular editing SavePosition, on cancel ResetToProfile;
// then ApplyEditing; on confirm also PlayEffects. Main thread.
class PlayerEntityBehaviour : public EntityBehaviour,
                              public IEditorToolBehaviour,
                              public IEntitySpawnHandler,
                              public IEntityLongTapHandler,
                              public IEntityName,
                              public IEntityStartingPosition,
                              public IEntityOverheadUi,
                              public IShouldHandle<IEntityOverheadUi>,
                              public IRotatableEntity,
                              public IEntityViewHandler,
                              public IBlueprintViewNotification {
public:
    // Logged (with the object's name and the hint) when the view choice fails for a preview.
    static constexpr const char* kPreviewFailure = "GetOverriddenViewState threw exception for object ";
    static constexpr const char* kFlipSuffix = "_flip";

    // Authored: the config, the view state shown when no other applies, how it turns and its
    // footprint in cells at rotation 0.
    std::shared_ptr<configs::EntityData> data;
    std::string defaultStateName = "Normal";
    RotationMode rotationMode = RotationMode::None;
    std::int32_t gridSizeX = 0;
    std::int32_t gridSizeY = 0;

    PlayerEntityBehaviour() = default;
    PlayerEntityBehaviour(const PlayerEntityBehaviour& other);
    ~PlayerEntityBehaviour() override;

    // --- Profile ---
    // The player's record of this object, or null (not owned).
    configs::PlayerMapObject* playerMapData() const;
    // Position and rotation from the record (when there is one, through the setters), then an
    // instant view update.
    void ResetToProfile();
    // The record changed: while on the grid, follows a changed position or rotation; then an
    // instant view update.
    virtual void OnProfileMapChanged();

    // --- Cells ---
    engine::math::Vector2Int gridPosition() const { return gridPosition_; }
    // Moves the object to the cell (off the grid and back on when it was on it).
    virtual void setGridPosition(engine::math::Vector2Int value);
    std::int32_t rotation() const { return rotation_; }
    // Stores the rotation only: callers take the object off the grid first (StartEditing) and put
    // it back (ApplyEditing).
    virtual void setRotation(std::int32_t value) { rotation_ = value; }
    bool isOnGrid() const { return isOnGrid_; }
    // The footprint at the current rotation (x and y swapped at odd rotations).
    engine::math::Vector2Int GridSize() const;
    engine::math::RectInt OccupyGridRect() const;
    engine::math::Vector2 WorldSize() const;
    // The footprint's centre in the world.
    engine::math::Vector3 GridWorldCenter() const;
    // One lock of this entity on every cell of the footprint, and the navigation box; nothing when
    // already on the grid.
    void ApplyGrid();
    // Releases the cells locked by ApplyGrid; nothing when not on the grid.
    void ClearGrid();
    // Registers (or replaces) the navigation box over the footprint; nothing for a zero size.
    void UpdateNavigationBlocker();
    // The scene editor's placement: the cell nearest to the world point (halves to even); the
    // floor is not used.
    void SetPosition(engine::math::Vector3 worldPosition, TerrainComponent* plane) override;

    // --- View ---
    // The object's own state name; none here.
    virtual std::optional<std::string> GetBaseViewState() const { return std::nullopt; }
    virtual std::string DefaultStateName() const { return defaultStateName; }
    // The base state while spawned; with a rotation mode an empty base becomes DefaultStateName,
    // and a flipped object adds "_flip".
    std::optional<std::string> GetOverriddenViewState() const override;
    // GetOverriddenViewState; a failure is logged and answers none.
    virtual std::optional<std::string> GetPreviewState() const;
    // Shows, in a UI copy, the child named after the preview state (else defaultStateName).
    void SpawnInBlueprintView() override;
    // Flip mode: 0 → 1 → 0; otherwise 0. Then the main view at once.
    void Rotate() override;
    virtual void PlayEffects() {}
    void UpdateOverheadUi(WorldUIHolder&) override {}
    bool ShouldHandle() const override { return true; }
    virtual bool canRotate() const { return rotationMode != RotationMode::None; }

    // --- Editing ---
    // Opens the editing tool on the object (regular editing, no camera capture).
    void LongTap(engine::ui::PointerData* pointer) override;
    // The object is being edited: off the grid.
    virtual void StartEditing();
    // After an edit: back on the grid when spawned; the avatar and the walkers standing on the
    // footprint walk to the nearest free cell; an animated state update.
    virtual void ApplyEditing(engine::math::Vector2Int position, std::int32_t rotation);
    // Sends PlayerMap.EditEntity with the cell and rotation; a refusal puts the object back where
    // the record has it.
    korv::Task<void> SavePosition();
    // The purchase in place of an authored, unowned building (the build shop's entry gives its
    // cost and its config as the spend's source, which must outlive the flow): the placement tool,
    // the cost, then PlayerMap.InitEntityFromShop under the screen lock, the entity lock held
    // throughout. True when bought; cancelled, declined or refused leave the object inactive (a
    // refusal propagates after both locks are released).
    korv::Task<bool> TryPurchaseFromShop(const std::vector<configs::ItemStack>& cost, const ISourceTag* source,
                                         engine::math::Vector2Int position, bool captureControl);

    // --- Roles ---
    bool shouldSpawn() const override { return playerMapData() != nullptr; }
    bool unspawnedStatePossible() const override { return true; }
    korv::localization::LStringPtr entityName() const override;
    std::shared_ptr<configs::EntityData> entityData() const override { return data; }
    // The editor's scene export: the config, and the initial object at the nearest cell when the
    // home's buildable area holds it.
    std::shared_ptr<configs::EntityData> GetSceneData() const { return data; }
    std::shared_ptr<configs::HomeInitialObjectData> GetHomeInitialObjectData() const;
    std::string autoFolder() const override { return "Scene/Player"; }
    std::int32_t tapPriority() const override { return 1; }
    // The record's cell and rotation 0 (the authored position without a record).
    void GetDefaultPosition(engine::math::Vector3& position, float& rotation, engine::core::SceneObject*& plane) override;
    // An authored object without a config takes its scene's entry for its id.
    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(PlayerEntityBehaviour, (EntityBehaviour), (defaultStateName, rotationMode, gridSizeX, gridSizeY), (), ())

private:
    // Visits the home grid's cells of the footprint, row by row (x fastest); nothing without a grid.
    void ForEachCell(const std::function<void(Cell&)>& visit) const;
    // Sends the cells a walker on the footprint to the centre of the nearest free cell.
    void StepOffFootprint(engine::math::Vector3 position, const std::function<void(engine::math::Vector3)>& walk) const;

    engine::math::Vector2Int gridPosition_;
    std::int32_t rotation_ = 0;
    bool isOnGrid_ = false;
    korv::Subscription mapSubscription_;
};

}  // namespace tamrows::client
