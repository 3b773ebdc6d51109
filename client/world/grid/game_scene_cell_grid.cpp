/*
 * Keeps the flags of a diagonal placement grid over the ground and answers which cells can take a
 * building or a character. Init must run first: it copies the authored area into `rect`, fills
 * `cells_`, attaches the clouds and subscribes to cloud changes, which then rewrite only the fog
 * flag. Placements go through Cell::Add and Cell::Remove, whose lock counts drive the Unoccupied
 * flag. CellTest looks cells up through At, and the searches for free spots build on CellTest or
 * read `cells_` directly. `cells_` is laid out by `rect`, so the two must change together.
 */
#include "client/world/grid/game_scene_cell_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::math::Matrix4x4;
using engine::math::Quaternion;
using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

namespace {
// Sine and cosine of 45 degrees, the turn between the grid axes and the world axes.
constexpr float kHalfRoot = 0.70710678118654752f;
}

// The occupant's first lock is recorded by `entity` itself, so `entityLocks` counts from its
// second one. A different entity raises only `locks`: adding A, A, B gives entity A, entityLocks
// 1, locks 3.
void Cell::Add(EntityController* by) {
    if (entity == nullptr) {
        entity = by;
    } else if (entity == by) {
        ++entityLocks;
    }
    ++locks;
    SetFlag(Unoccupied, false);
}

// Each call must mirror one Add by the same entity. The occupant is forgotten at its own last lock
// even if others still hold the cell, so a null `entity` does not mean the cell is free;
// Unoccupied tells that.
void Cell::Remove(EntityController* by) {
    if (entity == by) {
        if (entityLocks > 0) {
            --entityLocks;
        } else {
            entity = nullptr;
        }
    }
    // The counter is unsigned, so without this guard a removal on a free cell would wrap to 255
    // and lock it.
    if (locks > 0) --locks;
    if (locks == 0) SetFlag(Unoccupied, true);
}

// Characters are held as one flag without a count, so a single RemoveCharacter frees the cell; a
// refused call changes nothing.
bool Cell::AddCharacter() {
    if (!HasFlag(CharacterUnoccupied)) return false;
    SetFlag(CharacterUnoccupied, false);
    return true;
}

// Grid (2, 0) gives k = 0.75 × 0.7071 ≈ 0.530 and so the world point (-1.06, 0, -1.06). The result
// lies at height 0.
Vector3 GameSceneCellGrid::GridToWorld(Vector2 gridPos) {
    const float k = GRID_CELL_SIZE * kHalfRoot;
    return {k * (gridPos.y - gridPos.x), 0, -k * (gridPos.x + gridPos.y)};
}

// Solves GridToWorld for x and y: the sum of world x and z cancels grid y, their difference
// cancels grid x. (-1.06, 0, -1.06) gives 2.12 × 0.943 ≈ 2 and 0.
Vector2 GameSceneCellGrid::WorldToGrid(Vector3 worldPos) {
    const float k = kHalfRoot / GRID_CELL_SIZE;
    return {-(worldPos.x + worldPos.z) * k, (worldPos.x - worldPos.z) * k};
}

// Lays the grid's xy plane flat on the ground with its third axis pointing down. It has to agree
// with the axes written out in GridToWorld, or things placed by matrix would drift from the cells.
Quaternion GameSceneCellGrid::GridToWorldRotation() { return Quaternion::FromEuler(90, 0, -135); }
Quaternion GameSceneCellGrid::WorldToGridRotation() { return GridToWorldRotation().Inverse(); }

Matrix4x4 GameSceneCellGrid::GridToWorldMatrix() { return GridToWorldMatrixPos({}); }

Matrix4x4 GameSceneCellGrid::GridToWorldMatrixPos(Vector3 position) {
    return Matrix4x4::Compose(position, GridToWorldRotation(), {GRID_CELL_SIZE, GRID_CELL_SIZE, GRID_CELL_SIZE});
}

// Keeps a pointer to the owner, which must outlive its use here. The overload taking only clouds
// leaves `scene` as it was.
void GameSceneCellGrid::Init(GameScene& owner) {
    scene = &owner;
    Init(&owner.clouds());
}

void GameSceneCellGrid::Init(SceneClouds* clouds) {
    // The subscription of an earlier Init is dropped before the clouds and cells it works on are
    // replaced.
    subscription_ = {};
    clouds_ = clouds;
    // Later changes go to this copy, so the authored area stays as it was even when the grid is
    // emptied.
    rect = buildableRect;
    // The area comes with the scene file: one that would not fit the coordinate range or would
    // need more cells than any home holds gives an empty grid instead of an unbounded array.
    const std::int64_t cellCount = std::int64_t{std::max(rect.width, 0)} * std::max(rect.height, 0);
    // The far edge itself must fit 32 bits because the loops below count up to it; x = 2147483643
    // with width 10 is refused although it has few columns.
    if (cellCount > kMaxCells || std::int64_t{rect.x} + rect.width > std::numeric_limits<std::int32_t>::max() ||
        std::int64_t{rect.y} + rect.height > std::numeric_limits<std::int32_t>::max()) {
        korv::Logger::Current().LogError("GameSceneCellGrid: the buildable area (" + std::to_string(rect.x) + ", " +
                                         std::to_string(rect.y) + ", " + std::to_string(rect.width) + " x " +
                                         std::to_string(rect.height) + ") is too large; the grid is empty");
        rect.width = 0;
        rect.height = 0;
    }
    const auto width = static_cast<std::size_t>(std::max(rect.width, 0));
    const auto height = static_cast<std::size_t>(std::max(rect.height, 0));
    cells_.assign(width * height, Cell{});
    for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        for (std::int32_t x = rect.x; x < rect.x + rect.width; ++x) {
            Cell& cell = At(x, y);
            // Every cell starts with all flags set; blocked cells and closed clouds then take some
            // away.
            cell.flags = Cell::Clear;
            ClientCloud* cloud = clouds_ == nullptr
                                     ? nullptr
                                     : clouds_->FindGroup(GridToWorld({x + 0.5f, y + 0.5f}), nullptr);
            // A cloud that is not playable counts as no cloud, so such a cell stays free of fog.
            cell.nearestCloud = cloud != nullptr && cloud->playable ? cloud : nullptr;
        }
    }
    // Blocked positions outside the area land in the throwaway cell and have no effect.
    for (const Vector2Int blocked : blockedCells) (*this)[blocked].SetFlag(Cell::Passable, false);
    if (clouds_ != nullptr) subscription_ = clouds_->AddGroupsChanged([this] { RefreshFogLockedCells(); });
    // The listener reports later changes only, so the present state of the clouds is read once
    // here.
    RefreshFogLockedCells();
}

// Reuses the cloud found by Init and does not search again. Cells without a cloud are skipped and
// keep the flag they were given there.
void GameSceneCellGrid::RefreshFogLockedCells() {
    for (Cell& cell : cells_) {
        if (cell.nearestCloud != nullptr) cell.SetFlag(Cell::FreeFromFog, cell.nearestCloud->accessible);
    }
}

// Sums are made in 64 bits so that a far edge cannot overflow; an area of zero width or height
// contains nothing.
bool GameSceneCellGrid::Inside(std::int32_t x, std::int32_t y) const {
    return std::int64_t{x} >= rect.x && std::int64_t{x} < std::int64_t{rect.x} + rect.width &&
           std::int64_t{y} >= rect.y && std::int64_t{y} < std::int64_t{rect.y} + rect.height;
}

// A returned reference lasts until the next Init refills the array. One to the outside cell is
// reset by the next outside lookup.
Cell& GameSceneCellGrid::At(std::int32_t x, std::int32_t y) {
    if (!Inside(x, y)) {
        // Handed out for every position outside the grid, emptied each time so writes are lost.
        invalid_ = Cell{};
        return invalid_;
    }
    const auto column = static_cast<std::size_t>(std::int64_t{x} - rect.x);
    const auto row = static_cast<std::size_t>(std::int64_t{y} - rect.y);
    // Cells lie row by row from the lowest y. With rect (-2, 3, 4, 2), position (0, 4) is column 2
    // of row 1, so index 1 × 4 + 2 = 6.
    return cells_[row * static_cast<std::size_t>(rect.width) + column];
}

Vector2Int GameSceneCellGrid::ClampGrid(Vector2Int gridPos) const {
    const auto clamp = [](std::int32_t v, std::int32_t lo, std::int32_t size) {
        const std::int64_t hi = std::int64_t{lo} + size;
        // The bounds are ordered first because std::clamp needs low ≤ high, which a negative size
        // would break.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::min<std::int64_t>(lo, hi), std::max<std::int64_t>(lo, hi)));
    };
    return {clamp(gridPos.x, rect.x, rect.width), clamp(gridPos.y, rect.y, rect.height)};
}

// Asking for no flags passes anywhere, even outside the grid; any other request fails there.
bool GameSceneCellGrid::CellTest(Vector2Int pos, Cell::Flags flags) {
    if (flags == Cell::None) return true;
    return Inside(pos.x, pos.y) && At(pos.x, pos.y).HasFlag(flags);
}

bool GameSceneCellGrid::CellTest(RectInt area, Cell::Flags flags) { return CellTest(area, flags, nullptr); }

// An area without cells passes. Without a block list the first failing cell ends the test.
bool GameSceneCellGrid::CellTest(RectInt area, Cell::Flags flags, std::unordered_set<EntityController*>* blockList) {
    bool passed = true;
    for (std::int64_t y = area.yMin(); y < area.yMax(); ++y) {
        for (std::int64_t x = area.xMin(); x < area.xMax(); ++x) {
            const Vector2Int pos{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (CellTest(pos, flags)) continue;
            if (blockList == nullptr) return false;
            passed = false;
            // Cells that fail without an occupant, such as blocked ones or positions outside, add
            // nothing. The set keeps an entity over several cells once, and entries already in it
            // stay.
            if (EntityController* occupant = (*this)[pos].entity) blockList->insert(occupant);
        }
    }
    return passed;
}

bool GameSceneCellGrid::CellTest(const std::vector<Vector2Int>& list, Cell::Flags flags) {
    return std::all_of(list.begin(), list.end(), [&](Vector2Int pos) { return CellTest(pos, flags); });
}

// Ring points are not limited to the grid, so `visit` must cope with outside positions. When `pos`
// lies outside, the clamped start can come up again in a ring.
void GameSceneCellGrid::IterateClosestPoints(Vector2Int pos, std::int32_t maxdd,
                                             const std::function<bool(Vector2Int)>& visit) const {
    const auto clampInside = [](std::int32_t v, std::int32_t lo, std::int32_t size) {
        // Stops at the last cell, unlike ClampGrid, and falls back to the low edge when the area
        // is empty.
        const std::int64_t hi = std::max<std::int64_t>(lo, std::int64_t{lo} + size - 1);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, lo, hi));
    };
    if (!visit({clampInside(pos.x, rect.x, rect.width), clampInside(pos.y, rect.y, rect.height)})) return;
    for (std::int32_t dd = 1; dd < maxdd; ++dd) {
        for (std::int32_t d = 0; d < dd; ++d) {
            const std::int32_t e = dd - d;
            // Four quarter turns of (d, e). Stopping at d < dd keeps corners from repeating: ring
            // 2 gives the turns of (0, 2) and (1, 1), eight points in all.
            for (const Vector2Int offset : {Vector2Int{d, e}, Vector2Int{-e, d}, Vector2Int{-d, -e}, Vector2Int{e, -d}}) {
                if (!visit(pos + offset)) return;
            }
        }
    }
}

std::vector<Vector2Int> GameSceneCellGrid::IterateClosestPoints(Vector2Int pos, std::int32_t maxdd) const {
    std::vector<Vector2Int> points;
    IterateClosestPoints(pos, maxdd, [&](Vector2Int p) {
        points.push_back(p);
        return true;
    });
    return points;
}

// Searches up to Manhattan distance 5, at most 61 points. If none passes, `pos` comes back
// unchanged, so getting it back does not prove that it is free.
Vector2Int GameSceneCellGrid::FindClosestFreeSpot(Vector2Int pos, Cell::Flags flags) {
    Vector2Int found = pos;
    IterateClosestPoints(pos, 6, [&](Vector2Int p) {
        if (!CellTest(p, flags)) return true;
        found = p;
        return false;
    });
    return found;
}

std::vector<Vector2Int> GameSceneCellGrid::FindAllFreeSpotsSlow(Cell::Flags flags, Vector2Int size) {
    std::vector<Vector2Int> spots;
    if (size.x < 1 || flags == Cell::None) {
        // The plain scan: a run of good cells in the row, then the rows above tested cell by cell
        // (an empty test passes even beyond the grid, and a width below 1 needs no run at all).
        for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y) {
            std::int32_t run = 0;
            for (std::int32_t x = rect.x; x < rect.x + rect.width; ++x) {
                run = At(x, y).HasFlag(flags) ? run + 1 : 0;
                if (run < size.x) continue;
                const Vector2Int corner{x - size.x + 1, y};
                if (size.y <= 1 || CellTest(RectInt{corner.x, y + 1, size.x, size.y - 1}, flags)) spots.push_back(corner);
            }
        }
        return spots;
    }
    // The same corners in one pass over the cells: `up` holds, per cell, how many cells from it
    // upwards have all flags (filled from the top row down); a corner fits where the row's run of
    // columns tall enough reaches size.x.
    const auto width = static_cast<std::size_t>(std::max(rect.width, 0));
    const auto height = static_cast<std::size_t>(std::max(rect.height, 0));
    // A height below 1 asks for the row itself only, as in the plain scan.
    const std::int32_t tall = std::max(size.y, 1);
    std::vector<std::int32_t> up(width * height);
    // The top row goes first because each count builds on the one in the row above it.
    for (std::size_t row = height; row-- > 0;) {
        for (std::size_t column = 0; column < width; ++column) {
            const std::size_t i = row * width + column;
            up[i] = cells_[i].HasFlag(flags) ? (row + 1 < height ? up[i + width] : 0) + 1 : 0;
        }
    }
    for (std::size_t row = 0; row < height; ++row) {
        std::int32_t run = 0;
        for (std::size_t column = 0; column < width; ++column) {
            run = up[row * width + column] >= tall ? run + 1 : 0;
            if (run >= size.x) {
                // The run ends at this column, so the corner lies size.x - 1 columns to the left:
                // a run of 2 ending at column 3 starts at column 2.
                spots.push_back({rect.x + static_cast<std::int32_t>(column) - size.x + 1, rect.y + static_cast<std::int32_t>(row)});
            }
        }
    }
    return spots;
}

}  // namespace tamrows::client
