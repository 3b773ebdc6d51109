/*
 * Handles a rectangular block of grid cells that the player pays to clear away. The rectangle
 * computed from the object's position feeds everything spatial: point and path tests, the
 * navigation blocker and the registration in the home grid's cells. A tap goes through the
 * prerequisite check, then the price dialog, then the inherited Clear. Cells are claimed on attach
 * and given up on despawn, so position and block size must stay the same in between.
 */
#include "client/world_objects/clearing/expansion_obstacle_behaviour.h"

#include <cmath>
#include <string>
#include <vector>

#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world/world_services.h"
#include "client/world_objects/clearing/navigation_blockers.h"
#include "client/world_objects/detail/lock_hold.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/requirement.h"

namespace tamrows::client {

namespace {

// How far a path may start beside the block and still reach it (in cells, along one axis).
constexpr std::int32_t kNeighbourCells = 3;

// Floor, not a plain cast, which rounds toward zero: -0.5 belongs to cell -1, while a cast would
// put it in cell 0.
engine::math::Vector2Int FlooredCell(engine::math::Vector3 point) {
    const engine::math::Vector2 g = GameSceneCellGrid::WorldToGrid(point);
    return {static_cast<std::int32_t>(std::floor(g.x)), static_cast<std::int32_t>(std::floor(g.y))};
}

// The upper bounds are exclusive: a block starting at 10 with width 4 covers cells 10 to 13, and
// neighbouring blocks share no cell.
bool Inside(engine::math::Vector2Int cell, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return cell.x >= x0 && cell.x < x1 && cell.y >= y0 && cell.y < y1;
}

}  // namespace

ExpansionObstacleBehaviour::ExpansionObstacleBehaviour(const ExpansionObstacleBehaviour& other)
    : ClearableEntityBehaviour(other),
      IEntityTapHandler(other),
      IEntityName(other),
      ICloudGridBlocker(other),
      config(other.config),
      blockX(other.blockX),
      blockY(other.blockY),
      prerequisite(other.prerequisite) {}

// There is no name until a config is present; each call builds a new key from its caption.
korv::localization::LStringPtr ExpansionObstacleBehaviour::entityName() const {
    if (!config) return nullptr;
    return std::make_shared<korv::localization::Lkey<>>(config->caption);
}

// The position gives the lowest corner, not the centre, and the block extends from it by blockX
// and blockY. Half to even means 2.5 becomes 2 and 3.5 becomes 4.
engine::math::RectInt ExpansionObstacleBehaviour::gridRect() const {
    const engine::math::Vector2 g = GameSceneCellGrid::WorldToGrid(position());
    // Rounded half to even (the default rounding mode), as the grid positions are authored.
    return {static_cast<std::int32_t>(std::nearbyint(g.x)), static_cast<std::int32_t>(std::nearbyint(g.y)), blockX, blockY};
}

bool ExpansionObstacleBehaviour::OverlapsWorldPoint(engine::math::Vector3 point) const {
    const engine::math::RectInt r = gridRect();
    return Inside(FlooredCell(point), r.xMin(), r.yMin(), r.xMax(), r.yMax());
}

// The two tests form a cross, not a larger square. For a 4 by 4 block at (10, 10), cell (7, 12)
// passes the first one, but (9, 9) fails both because it is off the block on both axes. Cells of
// the block itself pass.
bool ExpansionObstacleBehaviour::NeighbouringPossible(engine::math::Vector3 from) const {
    const engine::math::RectInt r = gridRect();
    const engine::math::Vector2Int cell = FlooredCell(from);
    return Inside(cell, r.xMin() - kNeighbourCells, r.yMin(), r.xMax() + kNeighbourCells, r.yMax()) ||
           Inside(cell, r.xMin(), r.yMin() - kNeighbourCells, r.xMax(), r.yMax() + kNeighbourCells);
}

bool ExpansionObstacleBehaviour::IsPointBlocked(engine::math::Vector3 worldPoint, SceneId& obstacle) const {
    if (OverlapsWorldPoint(worldPoint)) obstacle = id();
    return false;
}

// Only the end points count: a path is blocked when it ends on the block and starts out of reach.
// The obstacle id is not written here.
bool ExpansionObstacleBehaviour::IsPathBlocked(engine::math::Vector3 from, engine::math::Vector3 to, SceneId&) const {
    return OverlapsWorldPoint(to) && !NeighbouringPossible(from);
}

std::shared_ptr<configs::SceneObjectData> ExpansionObstacleBehaviour::GetSceneData() const {
    if (prerequisite == nullptr) return nullptr;
    return PrerequisiteRecord(id(), prerequisite);
}

std::shared_ptr<configs::SceneObjectData> ExpansionObstacleBehaviour::GetExpansionBlockerData() const {
    auto blocker = std::make_shared<configs::HomeExpansionBlocker>();
    blocker->id = id();
    return blocker;
}

// Replaces the collider box of the base with the exact grid rectangle, so navigation and the point
// tests agree on the blocked cells.
void ExpansionObstacleBehaviour::AddNavigationBlocker() {
    const engine::math::RectInt r = gridRect();
    AddGridBlockNavigationBlocker(*this, {r.x, r.y}, blockX, blockY);
}

void ExpansionObstacleBehaviour::Tap(engine::ui::PointerData*) { AwaitableExtensions::Eat(TapFlow()); }

korv::Task<void> ExpansionObstacleBehaviour::TapFlow() {
    EntityBehaviour::Tap(true);
    // An unfinished prerequisite ends the tap with its requirement text, before anything is locked
    // or priced.
    if (prerequisite != nullptr && !WorldServices::Current().expeditionNodeCompleted(*prerequisite)) {
        if (const auto text = Requirement::ExpeditionNode(prerequisite.get(), false).ToLString()) ShowMessage(*text, false);
        co_return;
    }
    EntityController* entity = controller();
    if (entity == nullptr || !config) co_return;
    // The dialog can stay open for long, so the object is looked up again through this reference
    // before it is used.
    const engine::core::ObjectRef<ExpansionObstacleBehaviour> self(this);
    // Lives to the end of the coroutine, so the entity stays locked during both the dialog and the
    // clear.
    detail::LockHold lock(entity->Lock(false));
    std::int32_t clearedCount = 0;
    const std::vector<configs::ItemStack> price = config->GetNextPrice(clearedCount);
    const auto* key = configs::ENodeNeedResources::buildKeys[configs::NeedResourcesLogic::Clear];
    const std::string text = key != nullptr ? key->Text().value_or(std::string()) : std::string();
    const bool confirmed = co_await WorldObjectServices::Current().showNeedResources(price, text, *entity);
    ExpansionObstacleBehaviour* block = self.Get();
    if (!confirmed || block == nullptr) co_return;
    // No cost is passed, because the price was already put to the player above; passing it would
    // ask for confirmation a second time.
    co_await block->Clear(true, ClearAnimationMode::Skipped);
}

template <class F>
void ExpansionObstacleBehaviour::ForEachCell(F&& visit) const {
    // Without a home grid no cell is visited, so attach and despawn need no check of their own.
    GameScene* game = scene();
    GameSceneCellGrid* grid = game != nullptr ? game->homeGrid() : nullptr;
    if (grid == nullptr) return;
    const engine::math::RectInt r = gridRect();
    for (std::int32_t y = r.y; y < r.y + r.height; ++y) {
        for (std::int32_t x = r.x; x < r.x + r.width; ++x) visit(grid->At(x, y));
    }
}

void ExpansionObstacleBehaviour::OnAttach(GameScene& scene) {
    if (!config) {
        if (const auto data = scene.attachedSceneData.Get()) config = data->GetEntityData<configs::ExpansionObstacleData>(static_cast<std::int32_t>(id()));
    }
    // The config is set before the base attach. The cells come after it, and an already cleared
    // block claims none.
    ClearableEntityBehaviour::OnAttach(scene);
    if (!cleared()) ForEachCell([this](Cell& cell) { cell.Add(controller()); });
}

void ExpansionObstacleBehaviour::OnDespawn() {
    // Runs whether or not the cells were claimed, and before the base despawn, while the rectangle
    // and controller are those used on attach.
    ForEachCell([this](Cell& cell) { cell.Remove(controller()); });
    ClearableEntityBehaviour::OnDespawn();
}

}  // namespace tamrows::client
