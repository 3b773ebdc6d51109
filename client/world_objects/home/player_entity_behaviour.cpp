/*
 * Keeps an owned home object's cell, rotation, cell locks and navigation box in step with the
 * player's map record, and runs its editing and purchase flows. The locked cells are not stored:
 * they are computed again from the position, rotation and sizes, so the object must leave the grid
 * before any of these change and return afterwards. Spawning subscribes to map changes, reads the
 * record and then locks the cells; despawning undoes this. The flows that wait for the server or
 * the player hold an ObjectRef to the object and check it after a wait before using the object
 * again.
 */
#include "client/world_objects/home/player_entity_behaviour.h"

#include <exception>
#include <functional>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/visuals/math/math_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world_objects/clearing/navigation_blockers.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/player_map.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

namespace {
constexpr float kCell = GameSceneCellGrid::GRID_CELL_SIZE;

// Gives the cell's own grid point, without the half cell that StepOffFootprint adds to reach a
// centre.
Vector3 CellToWorld(Vector2Int cell) {
    return GameSceneCellGrid::GridToWorld({static_cast<float>(cell.x), static_cast<float>(cell.y)});
}
}  // namespace

// Copies the authored fields only. Cell, rotation, grid flag and subscription start at their
// defaults, so a copy never claims locks that it did not take.
PlayerEntityBehaviour::PlayerEntityBehaviour(const PlayerEntityBehaviour& other)
    : EntityBehaviour(other),
      data(other.data),
      defaultStateName(other.defaultStateName),
      rotationMode(other.rotationMode),
      gridSizeX(other.gridSizeX),
      gridSizeY(other.gridSizeY) {}

PlayerEntityBehaviour::~PlayerEntityBehaviour() = default;

// Looks the record up by id on each call, so the answer follows the current profile.
configs::PlayerMapObject* PlayerEntityBehaviour::playerMapData() const {
    if (korv::Profile::current() == nullptr) return nullptr;
    return modules::PlayerMap::InstanceReadonly().Find(id());
}

// Call it off the grid when the rotation may differ: setRotation only stores the value, and a
// later ClearGrid would release the turned rectangle instead of the locked one.
void PlayerEntityBehaviour::ResetToProfile() {
    if (const configs::PlayerMapObject* record = playerMapData()) {
        // A copy, so that x, y and r come from one state of the record even if a virtual setter
        // leads to a map change.
        const configs::PlayerMapObject stored = *record;
        setGridPosition({stored.x, stored.y});
        setRotation(stored.r);
    }
    TryUpdateEntityView();
}

// An object off the grid, such as one being edited, keeps its cell and rotation here; only its
// view is updated.
void PlayerEntityBehaviour::OnProfileMapChanged() {
    if (isOnGrid_) {
        if (const configs::PlayerMapObject* record = playerMapData()) {
            const configs::PlayerMapObject stored = *record;
            // The notification does not say which object changed, so comparing first avoids
            // releasing and locking the cells again for nothing.
            if (stored.x != gridPosition_.x || stored.y != gridPosition_.y) setGridPosition({stored.x, stored.y});
            if (stored.r != rotation_) {
                // The occupied cells follow the rotation: leave the old rectangle before turning,
                // so no cell keeps a lock of the old shape and a neighbour's lock is never taken.
                ClearGrid();
                setRotation(stored.r);
                ApplyGrid();
            }
        }
    }
    TryUpdateEntityView();
}

void PlayerEntityBehaviour::setGridPosition(Vector2Int value) {
    const bool wasOnGrid = isOnGrid_;
    // Must run while gridPosition_ still holds the old cell. A 2x3 object moved from (4, 5) to (6,
    // 5) releases x 4 to 5, then locks x 6 to 7, both over y 5 to 7.
    if (wasOnGrid) ClearGrid();
    gridPosition_ = value;
    // The entity moves before ApplyGrid, because the navigation box is centred from the object's
    // world position.
    if (EntityController* entity = controller()) entity->SetPosition(CellToWorld(value), this);
    if (wasOnGrid) ApplyGrid();
}

// With sizes 2 and 3, rotation 0 gives 2x3 and rotation 1 gives 3x2.
Vector2Int PlayerEntityBehaviour::GridSize() const {
    return rotation_ % 2 == 0 ? Vector2Int{gridSizeX, gridSizeY} : Vector2Int{gridSizeY, gridSizeX};
}

// The object's cell is the corner with the lowest x and y; the footprint grows from it towards
// higher values.
engine::math::RectInt PlayerEntityBehaviour::OccupyGridRect() const {
    const Vector2Int size = GridSize();
    return {gridPosition_.x, gridPosition_.y, size.x, size.y};
}

Vector2 PlayerEntityBehaviour::WorldSize() const {
    const Vector2Int size = GridSize();
    return {static_cast<float>(size.x) * kCell, static_cast<float>(size.y) * kCell};
}

Vector3 PlayerEntityBehaviour::GridWorldCenter() const {
    const Vector2Int size = GridSize();
    // Dividing as float keeps the half cell of odd sizes: a 3x2 footprint has its centre 1.5 and 1
    // cells from the corner.
    return position() + GameSceneCellGrid::GridToWorld({static_cast<float>(size.x) / 2, static_cast<float>(size.y) / 2});
}

void PlayerEntityBehaviour::ForEachCell(const std::function<void(Cell&)>& visit) const {
    GameScene* game = scene();
    GameSceneCellGrid* grid = game != nullptr ? game->homeGrid() : nullptr;
    if (grid == nullptr) return;
    const engine::math::RectInt rect = OccupyGridRect();
    // The upper bounds are exclusive, so a zero size visits no cell.
    for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        for (std::int32_t x = rect.x; x < rect.x + rect.width; ++x) visit(grid->At(x, y));
    }
}

void PlayerEntityBehaviour::ApplyGrid() {
    // Locks are counted per cell, so a second pass without this check would leave one behind after
    // ClearGrid.
    if (isOnGrid_) return;
    isOnGrid_ = true;
    EntityController* entity = controller();
    ForEachCell([entity](Cell& cell) { cell.Add(entity); });
    UpdateNavigationBlocker();
}

// Needs the same position, rotation and sizes as the matching ApplyGrid. The navigation box stays
// registered until UpdateNavigationBlocker replaces it or OnDespawn removes it.
void PlayerEntityBehaviour::ClearGrid() {
    if (!isOnGrid_) return;
    isOnGrid_ = false;
    EntityController* entity = controller();
    ForEachCell([entity](Cell& cell) { cell.Remove(entity); });
}

void PlayerEntityBehaviour::UpdateNavigationBlocker() {
    if (gridSizeX <= 0 || gridSizeY <= 0) return;
    // The sizes follow the grid axes as the navigation's box rotation lays them; the box is centred
    // on the object's own position.
    const engine::math::RectInt rect = OccupyGridRect();
    const GridBlockBox box = GridBlockNavigationBox({rect.x, rect.y}, rect.width, rect.height);
    AddBehaviourNavigationBox(*this, GridWorldCenter(), box.sizeX, box.sizeY);
}

void PlayerEntityBehaviour::SetPosition(Vector3 worldPosition, TerrainComponent*) {
    // Goes through the virtual setter, so an object on the grid takes its locks along.
    setGridPosition(MathUtils::Round(GameSceneCellGrid::WorldToGrid(worldPosition)));
}

// Without a rotation mode the base state passes through unchanged, even when it is none. In Flip
// mode the suffix needs a name to follow, so an empty base becomes the default first: "Normal" at
// rotation 1 gives "Normal_flip".
std::optional<std::string> PlayerEntityBehaviour::GetOverriddenViewState() const {
    std::optional<std::string> base = spawned() ? GetBaseViewState() : std::nullopt;
    if (rotationMode == RotationMode::None) return base;
    if (!base || base->empty()) base = DefaultStateName();
    if (rotationMode == RotationMode::Flip && rotation_ == 1) return *base + kFlipSuffix;
    return base;
}

std::optional<std::string> PlayerEntityBehaviour::GetPreviewState() const {
    try {
        return GetOverriddenViewState();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string(kPreviewFailure) + Owner().name +
                                         ". Probably you should override GetPreviewState().");
        korv::Logger::Current().LogException(error);
        return std::nullopt;
    }
}

void PlayerEntityBehaviour::SpawnInBlueprintView() {
    std::optional<std::string> state = GetPreviewState();
    if (!state || state->empty()) state = defaultStateName;
    // Without a name no child could be chosen, so their active flags stay as they are. A name that
    // matches no child switches all of them off.
    if (state->empty()) return;
    for (engine::core::SceneObject* child : Owner().Children()) child->SetActive(child->name == *state);
}

void PlayerEntityBehaviour::Rotate() {
    // In Flip mode any value other than 0 returns to 0. The grid is not touched here, so the
    // object must already be off it.
    setRotation(rotationMode == RotationMode::Flip && rotation_ == 0 ? 1 : 0);
    if (EntityController* entity = controller()) entity->UpdateMainView(GetOverriddenViewState(), UpdateViewMode::Instant);
}

void PlayerEntityBehaviour::LongTap(engine::ui::PointerData*) {
    (void)HomeObjectServices::Current().editEntityTool(*this, true, false);
}

// Releases the cells under the shape they were locked with, before the tool moves or turns the
// object.
void PlayerEntityBehaviour::StartEditing() { ClearGrid(); }

void PlayerEntityBehaviour::StepOffFootprint(Vector3 standing, const std::function<void(Vector3)>& walk) const {
    // Floor finds the cell that contains the point, where Round would find the nearest corner:
    // (4.7, 5.2) stands in cell (4, 5), not (5, 5).
    const Vector2Int cell = MathUtils::Floor(GameSceneCellGrid::WorldToGrid(standing));
    if (!OccupyGridRect().Contains(cell)) return;
    GameScene* game = scene();
    GameSceneCellGrid* grid = game != nullptr ? game->homeGrid() : nullptr;
    if (grid == nullptr) return;
    const Vector2Int free = grid->FindClosestFreeSpot(cell, Cell::FreeForCharacter);
    // The half cell aims at the centre: free cell (3, 4) gives grid point (3.5, 4.5).
    walk(GameSceneCellGrid::GridToWorld({static_cast<float>(free.x) + 0.5f, static_cast<float>(free.y) + 0.5f}));
}

// The arguments are unused because the setters have already stored the final cell and rotation.
void PlayerEntityBehaviour::ApplyEditing(Vector2Int, std::int32_t) {
    // The cells are locked before the walkers are moved, so that the search for a free cell can
    // take the new footprint into account.
    if (spawned()) ApplyGrid();
    WorldObjectServices& services = WorldObjectServices::Current();
    if (const std::optional<Vector3> avatar = services.avatarPosition()) {
        StepOffFootprint(*avatar, [&services](Vector3 target) { services.moveTo(target); });
    }
    if (GameScene* game = scene()) {
        for (IHomeMapWalker* walker : game->Owner().FindAllInChildren<IHomeMapWalker>(true)) {
            StepOffFootprint(walker->walkerPosition(), [walker](Vector3 target) { walker->MoveTo(target); });
        }
    }
    if (EntityController* entity = controller()) entity->UpdateState(UpdateViewMode::Animate);
}

korv::Task<void> PlayerEntityBehaviour::SavePosition() {
    const engine::core::ObjectRef<PlayerEntityBehaviour> self(this);
    auto request = std::make_shared<modules::PlayerMap::EditEntity>();
    // The values are copied into the request before the wait, so a later move does not change what
    // is sent.
    request->id = id();
    request->x = gridPosition_.x;
    request->y = gridPosition_.y;
    request->r = rotation_;
    try {
        co_await *request;
    } catch (const std::exception&) {
        // The server kept the old cell: show the object where the record has it, or client and
        // server would disagree on which cells it occupies.
        if (PlayerEntityBehaviour* behaviour = self.Get()) {
            // Read before ClearGrid resets the flag. The cells must be released before
            // ResetToProfile changes the rotation they are computed from.
            const bool wasOnGrid = behaviour->isOnGrid_;
            behaviour->ClearGrid();
            behaviour->ResetToProfile();
            if (wasOnGrid) behaviour->ApplyGrid();
        }
        // The caller still learns of the failure, also when the object is gone.
        throw;
    }
}

korv::Task<bool> PlayerEntityBehaviour::TryPurchaseFromShop(const std::vector<configs::ItemStack>& cost, const ISourceTag* source,
                                                           Vector2Int position, bool captureControl) {
    // The coroutine keeps its own copy, since the caller's vector may be gone after the first
    // wait; EnsureEnough also gets a pointer to it.
    const std::vector<configs::ItemStack> price = cost;
    const engine::core::ObjectRef<PlayerEntityBehaviour> self(this);
    // Lives in the coroutine's frame, so both locks end with the flow on every return and on an
    // exception.
    home_detail::FlowLocks locks;
    home_detail::PlayGlobalSound(&GlobalSounds::shopPlace);
    Owner().SetActive(true);
    EntityController* entity = controller();
    if (entity != nullptr) entity->UpdateMainView(std::nullopt, UpdateViewMode::Animate);
    setGridPosition(position);
    if (entity != nullptr) locks.entity = entity->Lock(false);

    const std::optional<EditEntityResult> result = co_await HomeObjectServices::Current().editEntityTool(*this, false, captureControl);
    // A destroyed object has nothing left to hide, so the flow just ends.
    if (self.Get() == nullptr) co_return false;
    if (!result) {
        Owner().SetActive(false);
        co_return false;
    }
    // Comes after the placement, so a cancelled placement never reaches the cost.
    const bool paid = co_await UserGlobal::EnsureEnough(&price, source, true);
    if (self.Get() == nullptr) co_return false;
    if (!paid) {
        Owner().SetActive(false);
        co_return false;
    }

    locks.screen = ScreenController::LockScreen();
    auto request = std::make_shared<modules::PlayerMap::InitEntityFromShop>();
    request->id = id();
    // The tool's result is sent, not the position argument, which was only the starting cell.
    request->x = result->position.x;
    request->y = result->position.y;
    request->r = result->rotation;
    try {
        co_await *request;
    } catch (const std::exception&) {
        // Not bought: an unowned building must not stay shown.
        if (PlayerEntityBehaviour* behaviour = self.Get()) behaviour->Owner().SetActive(false);
        throw;
    }
    if (self.Get() == nullptr) co_return false;
    home_detail::PlayGlobalSound(&GlobalSounds::purchase);
    ApplyEditing(result->position, result->rotation);
    // No member is used after this wait, so it needs no check of self.
    co_await home_detail::NextFrame();
    co_return true;
}

korv::localization::LStringPtr PlayerEntityBehaviour::entityName() const {
    if (!data) return nullptr;
    // Points at the caption but shares ownership of the whole config, which keeps the text alive
    // while the name is held.
    return korv::localization::LStringPtr(data, &data->caption);
}

std::shared_ptr<configs::HomeInitialObjectData> PlayerEntityBehaviour::GetHomeInitialObjectData() const {
    // Computed from the world position, so it does not depend on a stored cell.
    const Vector2Int cell = MathUtils::Round(GameSceneCellGrid::WorldToGrid(position()));
    const auto* home = dynamic_cast<const GameSceneHome*>(scene());
    // The cast also gives null when there is no scene. Only the corner cell is tested, not the
    // whole footprint.
    if (home == nullptr || !home->grid.buildableRect.Contains(cell)) return nullptr;
    auto initial = std::make_shared<configs::HomeInitialObjectData>();
    initial->entity = data;
    initial->x = cell.x;
    initial->y = cell.y;
    return initial;
}

void PlayerEntityBehaviour::GetDefaultPosition(Vector3& position, float& rotation, engine::core::SceneObject*& plane) {
    // Without a record the object keeps where it was authored.
    const configs::PlayerMapObject* record = playerMapData();
    if (record == nullptr) return;
    rotation = 0;
    plane = nullptr;
    // Written directly because the caller receives the position to apply; the setter would move
    // the entity itself. The stored rotation is left for ResetToProfile.
    gridPosition_ = {record->x, record->y};
    position = CellToWorld(gridPosition_);
}

void PlayerEntityBehaviour::OnAttach(GameScene& attached) {
    // An authored config wins over the scene's entry. It is filled in before the base call, so the
    // base already finds it.
    if (!data && static_cast<std::int32_t>(id()) > 0) {
        if (const auto config = attached.attachedSceneData.Get()) data = config->GetEntityData<configs::EntityData>(static_cast<std::int32_t>(id()));
    }
    EntityBehaviour::OnAttach(attached);
}

void PlayerEntityBehaviour::OnSpawn() {
    GameScene* game = scene();
    if (game != nullptr && game->homeGrid() != nullptr) {
        mapSubscription_ = modules::PlayerMap::Changed([this] { OnProfileMapChanged(); });
        // The object is still off the grid here, so the first locks are taken with the record's
        // cell and rotation.
        ResetToProfile();
        ApplyGrid();
    }
    EntityBehaviour::OnSpawn();
}

void PlayerEntityBehaviour::OnDespawn() {
    // Ends the callback that captures this before the rest is taken down.
    mapSubscription_ = korv::Subscription();
    ClearGrid();
    RemoveBehaviourNavigationBlocker(*this);
    EntityBehaviour::OnDespawn();
}

}  // namespace tamrows::client
