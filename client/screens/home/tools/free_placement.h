#pragma once

#include <cstdint>

#include "client/world/grid/game_scene_cell_grid.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// How far along each axis the placement search looks before scanning the whole grid.
inline constexpr std::int32_t kAxisPlacementSearch = 9;

// Where a new object of `size` cells goes near `start` on the home grid: `start` clamped into the
// grid, else the first position free for building among (x + d, y), (x - d, y), (x, y + d),
// (x, y - d) for d = 1 to 9, else the free position of the whole grid nearest to the clamped
// start (the first listed on equal distances), else the clamped start. The whole-grid scan is the
// slow path; its duration is logged ("Iterating all free positions took <μs> μs"). Main thread.
engine::math::Vector2Int FindFreePlacement(GameSceneCellGrid& grid, engine::math::Vector2Int start, engine::math::Vector2Int size);

}  // namespace tamrows::client
