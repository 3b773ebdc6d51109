/*
 * Turns a screen point into a fractional grid position by way of its world point.
 */
#include "client/scene/scene_utils.h"
#include "client/world/grid/game_scene_cell_grid.h"

namespace tamrows::client {

engine::math::Vector2 SceneUtils::ScreenToGridPos(engine::math::Vector2 screen) {
    return GameSceneCellGrid::WorldToGrid(ScreenToWorldPos(screen, nullptr));
}

}  // namespace tamrows::client
