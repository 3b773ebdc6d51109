/*
 * Keeps the segments of one tileable kind as a map from lower-left cell to shape object, and
 * derives each shape from which neighbouring keys are in that map. Spawning fills the map from the
 * player's stored positions; afterwards AddTileable and RemoveTileable change it one segment at a
 * time and redraw the neighbours. The map must be updated before any mask is computed, since the
 * masks read nothing else. Cell locks follow a segment's life and not its shape, so redrawing
 * leaves them alone. Navigation boxes are refreshed in bulk, after the initial laying and when
 * editing finishes.
 */
#include "client/world_objects/decor/tileable_controller.h"

#include <set>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world/world_controller.h"
#include "client/world_objects/clearing/navigation_blockers.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_table.h"
#include "engine/math/quaternion.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/modules/home/player_map.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using engine::math::Vector2Int;
using engine::math::Vector3;

// Segments, the cell grid, the box list and the remembered highlights start empty in the copy,
// which gets its own when it attaches and spawns. A new authored field has to be added here, or
// spawned copies lose it.
TileableController::TileableController(const TileableController& other)
    : EntityBehaviour(other),
      IEntityLongTapHandler(other),
      IEntityTapHandler(other),
      IPositionClearBlocker(other),
      ITileableKindView(other),
      tileable(other.tileable),
      tileableId(other.tileableId),
      directions(other.directions),
      size(other.size),
      pathBlocking(other.pathBlocking) {}

TileableController::~TileableController() = default;

korv::Task<engine::core::ObjectRef<TileableController>> TileableController::Of(GameSceneHome& home,
                                                                              std::shared_ptr<configs::TileableData> kind) {
    return home.GetTileableController(kind);
}

engine::core::ObjectRef<TileableController> TileableController::AdoptKind(const std::shared_ptr<configs::TileableData>& kind) {
    // The first kind stays: a later call with another one changes nothing. Before spawn only the
    // kind is stored, and OnSpawn lays the segments.
    if (!tileable && kind) {
        tileable = kind;
        if (spawned()) SpawnInitial();
    }
    return engine::core::ObjectRef<TileableController>(this);
}

std::int32_t TileableController::GetTileableMask(Vector2Int cell) const {
    // Only the presence of a key counts, so an entry without an object is still a neighbour.
    // `cell` itself need not hold a segment.
    return NeighbourMask(cell, {size, size}, [this](Vector2Int neighbour) { return segments_.count(neighbour) != 0; });
}

TileableDirection TileableController::GetTileableDirection(Vector2Int cell) const {
    const std::size_t mask = static_cast<std::size_t>(GetTileableMask(cell));
    return mask < directions.size() ? directions[mask] : TileableDirection{};
}

Vector3 TileableController::SegmentCentre(Vector2Int cell) const {
    // The key is the lower-left corner, so half a side is added: cell (6,2) with size 2 gives
    // (7,3), and with size 3 it gives (7.5,3.5).
    const float half = static_cast<float>(size) / 2.0f;
    return GameSceneCellGrid::GridToWorld({static_cast<float>(cell.x) + half, static_cast<float>(cell.y) + half});
}

// Overwrites only the map's reference. A caller replacing a shape must destroy the old object
// itself, as UpdateAdjacents does.
void TileableController::UpdateTileable(Vector2Int cell) {
    const TileableDirection direction = GetTileableDirection(cell);
    engine::core::ObjectRef<engine::core::SceneObject> made;
    if (const engine::core::SceneObject* blueprint = direction.blueprint.Get()) {
        engine::core::SceneObject& copy = Owner().Table().Instantiate(*blueprint, &Owner());
        // The shape keeps its own tilt; only its heading comes from the mask's entry.
        const Vector3 euler = copy.Rotation().ToEuler();
        copy.SetRotation(engine::math::Quaternion::FromEuler(euler.x, direction.rotation, euler.z));
        copy.SetPosition(SegmentCentre(cell));
        copy.SetActive(true);
        made = &copy;
    }
    // Stored even when the mask has no blueprint: the segment is then invisible but still counts
    // as a neighbour and in remainingCount.
    segments_.insert_or_assign(cell, made);
}

void TileableController::LockCells(Vector2Int cell, bool add) {
    // Without a home grid the segments are still drawn, but no cells are locked.
    if (cellGrid_ == nullptr) return;
    EntityController* entity = controller();
    // Covers `size` cells from the key upwards on both axes: (8,4) with size 2 touches (8,4),
    // (9,4), (8,5) and (9,5). Adds and removes must pair up for each segment.
    for (std::int32_t y = 0; y < size; ++y) {
        for (std::int32_t x = 0; x < size; ++x) {
            Cell& locked = cellGrid_->At(cell.x + x, cell.y + y);
            if (add) {
                locked.Add(entity);
            } else {
                locked.Remove(entity);
            }
        }
    }
}

void TileableController::CreateTileable(Vector2Int cell) {
    UpdateTileable(cell);
    LockCells(cell, true);
}

// Call this after `cell` has been entered in or erased from the map, so that the new masks see the
// change. One step outwards is enough, because a mask depends on which neighbours exist and not on
// their shapes.
void TileableController::UpdateAdjacents(Vector2Int cell) {
    for (const Vector2Int offset : Adjacents) {
        const Vector2Int neighbour = cell + offset * size;
        const auto found = segments_.find(neighbour);
        if (found == segments_.end()) continue;
        // The object is fetched first, because erasing invalidates `found`. UpdateTileable then
        // puts the key back with the new shape.
        engine::core::SceneObject* old = found->second.Get();
        segments_.erase(found);
        if (old != nullptr) engine::core::Destroy(old);
        UpdateTileable(neighbour);
    }
}

bool TileableController::AddTileable(Vector2Int cell) {
    if (HasTileable(cell)) return false;
    // Enters the new key first, so the neighbours redrawn next already count it. The navigation
    // boxes stay as they were until FinishEditing.
    CreateTileable(cell);
    UpdateAdjacents(cell);
    return true;
}

bool TileableController::RemoveTileable(Vector2Int cell) {
    const auto found = segments_.find(cell);
    if (found == segments_.end()) return false;
    engine::core::SceneObject* old = found->second.Get();
    // Erased before the neighbours are redrawn, otherwise they would keep the bit for this cell.
    segments_.erase(found);
    LockCells(cell, false);
    if (old != nullptr) engine::core::Destroy(old);
    UpdateAdjacents(cell);
    return true;
}

engine::core::SceneObject* TileableController::GetTileableView(Vector2Int cell) const {
    const auto found = segments_.find(cell);
    // Null also for a segment whose mask had no blueprint; HasTileable tells the two cases apart.
    return found != segments_.end() ? found->second.Get() : nullptr;
}

RendererGroup* TileableController::GetSingleSegmentRendererGroup(Vector2Int cell) {
    engine::core::SceneObject* segment = GetTileableView(cell);
    if (segment == nullptr) return nullptr;
    if (RendererGroup* own = segment->Get<RendererGroup>()) return own;
    RendererGroup& added = segment->Add<RendererGroup>();
    // Only groups added here are remembered, so FinishEditing leaves a shape's own group in place.
    // A repeated call returns above and does not add a second entry.
    temporaryAddedRendererGroups_.emplace_back(&added);
    return &added;
}

void TileableController::FinishEditing() {
    for (const auto& added : temporaryAddedRendererGroups_) {
        // The reference can be empty by now, for example when the segment was removed or reshaped
        // after it was highlighted.
        if (RendererGroup* group = added.Get()) engine::core::Destroy(group);
    }
    temporaryAddedRendererGroups_.clear();
    RebuildNavigation();
}

bool TileableController::GetTileableSegmentHit(const engine::ui::PointerData& pointer, Vector2Int& cell) const {
    cell = {};
    const GameScene* game = scene();
    const EntityController* entity = controller();
    if (game == nullptr || entity == nullptr) return false;
    const WorldController* world = WorldController::Instance();
    const engine::math::Ray ray = world != nullptr ? world->ScreenToRay(pointer.position) : GameScene::ScreenRay(pointer.position);
    const engine::core::Component* collider = nullptr;
    // All segments share this entity's tap handler, so the handler only proves that the ray met
    // this entity; the collider is kept to find out which segment. Hits on other objects are
    // passed over.
    for (const WorldRaycastHit<IDefaultTapHandler>& hit : game->RaycastTapAll(ray)) {
        if (hit.target != nullptr && &hit.target->tapObject() == &entity->Owner()) {
            collider = hit.collider;
            break;
        }
    }
    if (collider == nullptr) return false;
    for (const auto& [at, segment] : segments_) {
        const engine::core::SceneObject* object = segment.Get();
        if (object == nullptr) continue;
        // The collider may sit on a child of the shape, so its parents are climbed until one of
        // them is a segment's object.
        for (const engine::core::SceneObject* walk = &collider->Owner(); walk != nullptr; walk = walk->Parent()) {
            if (walk == object) {
                cell = at;
                return true;
            }
        }
    }
    return false;
}

void TileableController::Tap(engine::ui::PointerData*) {
    if (pathBlocking) return;
    // The avatar's slot walks it to the pointer when there is an avatar.
    WorldObjectServices::Current().moveToPointer();
}

void TileableController::LongTap(engine::ui::PointerData* pointer) {
    Vector2Int cell;
    if (pointer == nullptr || !GetTileableSegmentHit(*pointer, cell)) return;
    // The handler does not wait for the tool to close. The false marks editing, as opposed to
    // buying.
    AwaitableExtensions::Eat(HomeObjectServices::Current().editTileableTool(*this, cell, false));
}

std::shared_ptr<configs::EntityData> TileableController::entityData() const { return tileable; }

void TileableController::OnAttach(GameScene& attached) {
    // Resolved before the base attaches, so entityData() already answers the kind during that
    // call. A kind that was set directly wins over the id.
    if (!tileable && tileableId != korv::ItemId::None) tileable = configs::GameData::As<configs::TileableData>(tileableId, false);
    EntityBehaviour::OnAttach(attached);
    cellGrid_ = attached.homeGrid();
}

void TileableController::OnSpawn() {
    if (pathBlocking) {
        // Registered while still empty and kept across respawns. It has to exist before
        // SpawnInitial, whose RebuildNavigation does nothing without it.
        if (!navigationBlockList_) navigationBlockList_ = std::make_shared<std::vector<engine::nav::BuildSource>>();
        AddBehaviourNavigationBlockerList(*this, navigationBlockList_);
    }
    EntityBehaviour::OnSpawn();
    SpawnInitial();
}

void TileableController::OnDespawn() {
    if (navigationBlockList_) RemoveBehaviourNavigationBlockerList(*this, navigationBlockList_);
    EntityBehaviour::OnDespawn();
}

void TileableController::OnDestroying() {
    if (navigationBlockList_) RemoveBehaviourNavigationBlockerList(*this, navigationBlockList_);
    EntityBehaviour::OnDestroying();
}

void TileableController::SpawnInitial() {
    // Without a kind nothing is laid yet; AdoptKind calls this again once it supplies one.
    if (!tileable || korv::Profile::current() == nullptr) return;
    std::shared_ptr<modules::PlayerMapTileableData> stored;
    if (!modules::PlayerMap::InstanceReadonly().tileables.TryGetValue(tileable, stored) || !stored || stored->positions.empty()) return;
    std::vector<Vector2Int> cells;
    cells.reserve(stored->positions.size());
    for (const std::uint32_t packed : stored->positions) {
        const Vector2Int cell{modules::PlayerMapTileableData::UnpackX(packed), modules::PlayerMapTileableData::UnpackY(packed)};
        cells.push_back(cell);
        // Enters every key before any shape is chosen. With (4,4) and (6,4) stored, laying one by
        // one would give (4,4) mask 0, and no later step here would redraw it as 1. Existing
        // entries keep their objects.
        segments_.try_emplace(cell);
    }
    std::set<Vector2Int, CellOrder> laid;
    for (const Vector2Int cell : cells) {
        // A duplicate position lays one segment (and one set of cell locks).
        if (!laid.insert(cell).second || GetTileableView(cell) != nullptr) continue;
        CreateTileable(cell);
    }
    RebuildNavigation();
}

void TileableController::RebuildNavigation() {
    if (!pathBlocking || !navigationBlockList_) return;
    // Emptied in place and never replaced, because the navigation was given this same shared list
    // at spawn.
    navigationBlockList_->clear();
    const float side = static_cast<float>(size) * GameSceneCellGrid::GRID_CELL_SIZE;
    for (const auto& entry : segments_) {
        navigationBlockList_->push_back(GameSceneNavigation::CreateRectangle(*this, SegmentCentre(entry.first), side, side));
    }
    RequestBehaviourNavigationRebuild(*this);
}

}  // namespace tamrows::client
