/*
 * Keeps the shown shape of a fence piece in step with its neighbours on the home grid. Enabling,
 * spawning, despawning and moving all end in RefreshState, which builds the neighbour mask and
 * swaps the shape object if another template is needed. Spawn and despawn also refresh the
 * neighbours, but those pass false, so the refresh stops after one step instead of bouncing
 * between two pieces.
 */
#include "client/world_objects/decor/fence_entity_behaviour.h"

#include <cstddef>

#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "engine/core/object_table.h"

namespace tamrows::client {

FenceEntityBehaviour::FenceEntityBehaviour(const FenceEntityBehaviour& other)
    : DecorEntityBehaviour(other), segments(other.segments), activeSegment(other.activeSegment), activeDir(other.activeDir) {}

const engine::core::SceneObject* FenceEntityBehaviour::TemplateOf(FenceDirection direction) const {
    const auto index = static_cast<std::size_t>(direction);
    // A list that is too short or an unset entry gives null, which RefreshState treats as a mask
    // with no shape to show.
    return index < segments.size() ? segments[index].Get() : nullptr;
}

void FenceEntityBehaviour::RefreshState(bool withNeighbours) {
    GameScene* game = scene();
    GameSceneCellGrid* grid = game != nullptr ? game->homeGrid() : nullptr;
    if (grid == nullptr) return;
    // A piece of size 2 by 1 at (4, 3) looks at (6, 3), (4, 4), (2, 3) and (4, 2); fences at the
    // first and third give 1 + 4 = 5, StraightLeft.
    const std::int32_t mask = NeighbourMask(gridPosition(), GridSize(), [&](engine::math::Vector2Int cell) {
        EntityController* occupant = grid->At(cell.x, cell.y).entity;
        FenceEntityBehaviour* neighbour = occupant != nullptr ? occupant->GetBehaviour<FenceEntityBehaviour>() : nullptr;
        if (neighbour == nullptr) return false;
        // Runs while the mask is being built, so the neighbours refresh even when this piece's own
        // mask turns out unchanged.
        if (withNeighbours) neighbour->RefreshState(false);
        return true;
    });
    const auto direction = static_cast<FenceDirection>(mask);
    if (direction == activeDir) return;
    // A piece going away with its object (a run torn down with the scene) takes no new shape; it
    // still told its neighbours above.
    if (!Owner().IsAlive() || Owner().IsBeingDestroyed()) return;
    const engine::core::SceneObject* before = TemplateOf(activeDir);
    const engine::core::SceneObject* after = TemplateOf(direction);
    // Stored before the templates are compared, so the mask stays current even when both masks
    // share a template and the object is kept.
    activeDir = direction;
    if (before == after) return;
    if (engine::core::SceneObject* shown = activeSegment.Get()) engine::core::Destroy(shown);
    activeSegment = nullptr;
    if (after != nullptr) {
        engine::core::SceneObject& copy = Owner().Table().Instantiate(*after, &Owner());
        copy.SetActive(true);
        activeSegment = &copy;
    }
}

void FenceEntityBehaviour::setGridPosition(engine::math::Vector2Int value) {
    if (value == gridPosition()) return;
    DecorEntityBehaviour::setGridPosition(value);
    RefreshState(false);
}

void FenceEntityBehaviour::OnEnabled() {
    DecorEntityBehaviour::OnEnabled();
    RefreshState(false);
}

void FenceEntityBehaviour::OnSpawn() {
    DecorEntityBehaviour::OnSpawn();
    RefreshState(true);
}

void FenceEntityBehaviour::OnDespawn() {
    // The base goes first, so the neighbours read the grid as it stands after the base despawn.
    DecorEntityBehaviour::OnDespawn();
    RefreshState(true);
}

}  // namespace tamrows::client
