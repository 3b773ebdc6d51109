#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/game_scene_home.h"
#include "client/world/position_clear_blocker.h"
#include "client/world_objects/decor/fence_direction.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/nav/nav.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class TileableData;
}

namespace tamrows::client {

class GameSceneCellGrid;
class GameSceneHome;
class RendererGroup;

// The shape of a tileable segment for one neighbour mask: the object template to copy and its
// turn about the vertical axis in degrees.
struct TileableDirection {
    engine::core::ObjectRef<engine::core::SceneObject> blueprint;
    float rotation = 0;
};
BOOST_DESCRIBE_STRUCT(TileableDirection, (), (blueprint, rotation))

// The one world entity of a tileable kind (a path or a fence line bought by the segment) on the
// home map, made from the kind's main view: it owns every segment of that kind, each a square of
// `size` x `size` cells keyed by its lower-left cell, locked in the home cell grid by the
// controller's entity, and gives each segment the shape its neighbours `size` cells away call for
// (FenceDirection's mask). The stored form is the player map's packed positions; the tileable
// editing tool (HomeObjectServices::editTileableTool) adds and removes segments through
// AddTileable and RemoveTileable and ends with FinishEditing. A blocking kind (a fence) keeps one
// navigation box per segment, rebuilt by SpawnInitial and FinishEditing only. Main thread.
class TileableController : public EntityBehaviour,
                           public IEntityLongTapHandler,
                           public IEntityTapHandler,
                           public IPositionClearBlocker,
                           public ITileableKindView {
public:
    // The neighbour offsets in mask bit order (+x, +y, -x, -y), scaled by `size`.
    static constexpr const std::array<engine::math::Vector2Int, 4>& Adjacents = kNeighbourOffsets;

    // The kind; when unset, attach takes the loaded config of `tileableId` (a scene file names the
    // kind by id).
    std::shared_ptr<configs::TileableData> tileable;
    korv::ItemId tileableId = korv::ItemId::None;
    // Authored: the shape of every mask (16 entries, by mask), the side of a segment in cells and
    // whether segments block walking (answered as blocksPath).
    std::vector<TileableDirection> directions;
    std::int32_t size = 2;
    bool pathBlocking = false;

    // Cells ordered by x, then y.
    struct CellOrder {
        bool operator()(engine::math::Vector2Int a, engine::math::Vector2Int b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
    };
    using SegmentMap = std::map<engine::math::Vector2Int, engine::core::ObjectRef<engine::core::SceneObject>, CellOrder>;

    TileableController() = default;
    // Copies the authored fields; the segments belong to the original.
    TileableController(const TileableController& other);
    ~TileableController() override;

    // The home scene's controller of the kind (GameSceneHome::GetTileableController); none when
    // the kind has no main view or the view carries no controller.
    static korv::Task<engine::core::ObjectRef<TileableController>> Of(GameSceneHome& home, std::shared_ptr<configs::TileableData> kind);
    // A controller whose view names no kind takes `kind` (laying its stored segments when spawned);
    // answers this controller. Called by the home scene when it spawns the kind's main view.
    engine::core::ObjectRef<TileableController> AdoptKind(const std::shared_ptr<configs::TileableData>& kind) override;

    // --- Segments ---
    // The number of segments.
    std::int32_t remainingCount() const { return static_cast<std::int32_t>(segments_.size()); }
    bool HasTileable(engine::math::Vector2Int cell) const { return segments_.count(cell) != 0; }
    // The neighbour mask of `cell` over the segments (neighbours `size` cells away).
    std::int32_t GetTileableMask(engine::math::Vector2Int cell) const;
    // The shape entry of that mask (an empty entry when `directions` lacks it).
    TileableDirection GetTileableDirection(engine::math::Vector2Int cell) const;
    // False when a segment stands at `cell`; else lays one there, reshapes its neighbours, true.
    bool AddTileable(engine::math::Vector2Int cell);
    // False when no segment stands at `cell`; else frees its cells, destroys it, reshapes its
    // neighbours, true.
    bool RemoveTileable(engine::math::Vector2Int cell);
    // The segment's object, or null.
    engine::core::SceneObject* GetTileableView(engine::math::Vector2Int cell) const;
    // The segment's renderer group for a highlight: its own, else one added and remembered until
    // FinishEditing; null without a segment.
    RendererGroup* GetSingleSegmentRendererGroup(engine::math::Vector2Int cell);
    // Removes the remembered renderer groups and rebuilds the navigation. The tool calls it when it
    // closes.
    void FinishEditing();
    // Whether the pointer's ray hits one of the segments (through this entity's tap handler) and
    // which; false with cell (0, 0) otherwise.
    bool GetTileableSegmentHit(const engine::ui::PointerData& pointer, engine::math::Vector2Int& cell) const;
    // The segments by lower-left cell (an entry may briefly hold no object while the stored
    // segments are laid).
    const SegmentMap& segments() const { return segments_; }
    // The navigation boxes of the segments (blocking kinds only; null before spawn).
    const std::shared_ptr<std::vector<engine::nav::BuildSource>>& navigationBlockList() const { return navigationBlockList_; }

    // --- Roles ---
    // A path walks the avatar to the pointer; a blocking kind ignores taps.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // Opens the tileable editing tool at the segment under the pointer (without purchase).
    void LongTap(engine::ui::PointerData* pointer) override;
    bool blocksPath() const override { return pathBlocking; }
    std::shared_ptr<configs::EntityData> entityData() const override;

    // Takes the kind (see `tileable`), then the base, then the scene's home cell grid.
    void OnAttach(GameScene& scene) override;
    // Registers the navigation box list (blocking kinds), then the base, then SpawnInitial.
    void OnSpawn() override;
    // Takes the box list out of the navigation again (also when destroyed while spawned).
    void OnDespawn() override;
    void OnDestroying() override;
    // Lays the stored segments of the kind: every position is entered first, so each shape is
    // chosen with all neighbours known; a duplicate position lays one segment. Then the
    // navigation.
    void SpawnInitial();
    // Blocking kinds: one box of `size` x 0.75 per side over every segment, then a navigation
    // rebuild; nothing otherwise.
    void RebuildNavigation();

    BOOST_DESCRIBE_CLASS(TileableController, (EntityBehaviour), (tileableId, directions, size, pathBlocking), (), ())

private:
    // Copies the shape of the cell's mask under the controller and keeps it in `segments`.
    void UpdateTileable(engine::math::Vector2Int cell);
    // UpdateTileable, then the controller's entity locks the segment's cells.
    void CreateTileable(engine::math::Vector2Int cell);
    // Rebuilds the four neighbours of `cell` with their new shapes (their cell locks stay).
    void UpdateAdjacents(engine::math::Vector2Int cell);
    // Adds (true) or removes the controller's lock on each of the segment's cells.
    void LockCells(engine::math::Vector2Int cell, bool add);
    // The world point of the segment's centre.
    engine::math::Vector3 SegmentCentre(engine::math::Vector2Int cell) const;

    SegmentMap segments_;
    std::vector<engine::core::ObjectRef<RendererGroup>> temporaryAddedRendererGroups_;
    GameSceneCellGrid* cellGrid_ = nullptr;
    std::shared_ptr<std::vector<engine::nav::BuildSource>> navigationBlockList_;
};

}  // namespace tamrows::client
