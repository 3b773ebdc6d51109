#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

class ClientCloud;
class EntityController;
class GameScene;
class SceneClouds;

// One cell of the home placement grid: what may stand on it and who occupies it.
struct Cell {
    enum Flags : std::uint8_t {
        None = 0,
        Passable = 1,             // may be built on
        Unoccupied = 2,           // no placement locks it
        CharacterUnoccupied = 4,  // no character stands on it
        FreeFromFog = 8,          // no closed cloud above it
        FreeForBuilding = Passable | Unoccupied | FreeFromFog,
        FreeForCharacter = 15,
        Clear = 15,
    };

    Flags flags = None;
    // How many placements lock the cell.
    std::uint8_t locks = 0;
    // Locks by the occupant beyond its first.
    std::uint8_t entityLocks = 0;
    // The first entity that locked the cell; null when free.
    EntityController* entity = nullptr;
    // The playable cloud above the cell's centre, or null.
    ClientCloud* nearestCloud = nullptr;

    bool HasFlag(Flags flag) const { return (flags & flag) == flag; }
    void SetFlag(Flags flag, bool active) {
        flags = static_cast<Flags>(active ? (flags | flag) : (flags & ~flag));
    }
    // A placement locks the cell; the first entity becomes its occupant.
    void Add(EntityController* by);
    // A placement releases the cell; it is Unoccupied again once no lock is left.
    void Remove(EntityController* by);
    // True (and the cell taken) when no character stands here.
    bool AddCharacter();
    void RemoveCharacter() { SetFlag(CharacterUnoccupied, true); }
};

constexpr Cell::Flags operator|(Cell::Flags a, Cell::Flags b) {
    return static_cast<Cell::Flags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// The home map's square placement grid, laid diagonally over the world: grid x runs along world
// (-√½, 0, -√½), grid y along (√½, 0, -√½), a cell is 0.75 units wide. Cells hold the flags the
// placement tools test and follow the cloud map so cells under closed clouds are not free.
class GameSceneCellGrid {
public:
    static constexpr float GRID_CELL_SIZE = 0.75f;
    // The most cells a buildable area may have; a larger one gives an empty grid.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

    GameSceneCellGrid() = default;
    // The cloud map's listener points at the grid, so it stays where it was made: a copy (a scene
    // copied, say) takes the authored fields only and is built by its own Init.
    GameSceneCellGrid(const GameSceneCellGrid& other) : blockedCells(other.blockedCells), buildableRect(other.buildableRect) {}
    GameSceneCellGrid& operator=(const GameSceneCellGrid& other) {
        blockedCells = other.blockedCells;
        buildableRect = other.buildableRect;
        return *this;
    }

    static engine::math::Vector3 GridToWorld(engine::math::Vector2 gridPos);
    // Fractional grid position of a world point; its height is ignored.
    static engine::math::Vector2 WorldToGrid(engine::math::Vector3 worldPos);
    static engine::math::Quaternion GridToWorldRotation();
    static engine::math::Quaternion WorldToGridRotation();
    static engine::math::Matrix4x4 GridToWorldMatrix();
    static engine::math::Matrix4x4 GridToWorldMatrixPos(engine::math::Vector3 position);

    // Authored: cells never built on, and the area the grid covers.
    std::vector<engine::math::Vector2Int> blockedCells;
    engine::math::RectInt buildableRect;

    GameScene* scene = nullptr;
    engine::math::RectInt rect;

    // Builds the cells over `buildableRect`, finds the cloud above each and follows the cloud map.
    void Init(GameScene& owner);
    // Builds the cells with the given cloud map (none: no fog anywhere).
    void Init(SceneClouds* clouds);
    // FreeFromFog of every cell under a cloud follows that cloud's accessibility.
    void RefreshFogLockedCells();

    // The cell at a position, or the emptied `invalid` cell outside the grid.
    Cell& operator[](engine::math::Vector2Int pos) { return At(pos.x, pos.y); }
    Cell& At(std::int32_t x, std::int32_t y);
    // Each coordinate clamped into [min, min + size] (one beyond the last cell is allowed).
    engine::math::Vector2Int ClampGrid(engine::math::Vector2Int gridPos) const;

    bool CellTest(engine::math::Vector2Int pos, Cell::Flags flags);
    bool CellTest(engine::math::RectInt area, Cell::Flags flags);
    // With a block list every cell is checked and the occupants of failing cells are collected.
    bool CellTest(engine::math::RectInt area, Cell::Flags flags, std::unordered_set<EntityController*>* blockList);
    bool CellTest(const std::vector<engine::math::Vector2Int>& list, Cell::Flags flags);

    // The clamped position, then the rings of Manhattan distance 1 .. maxdd - 1 around `pos`;
    // `visit` returns false to stop.
    void IterateClosestPoints(engine::math::Vector2Int pos, std::int32_t maxdd,
                              const std::function<bool(engine::math::Vector2Int)>& visit) const;
    std::vector<engine::math::Vector2Int> IterateClosestPoints(engine::math::Vector2Int pos, std::int32_t maxdd) const;
    engine::math::Vector2Int FindClosestFreeSpot(engine::math::Vector2Int pos, Cell::Flags flags);
    // Every lower-left corner where a `size` rectangle of cells with all `flags` fits, row by row.
    std::vector<engine::math::Vector2Int> FindAllFreeSpotsSlow(Cell::Flags flags, engine::math::Vector2Int size);

    BOOST_DESCRIBE_CLASS(GameSceneCellGrid, (), (blockedCells, buildableRect), (), ())

private:
    bool Inside(std::int32_t x, std::int32_t y) const;

    std::vector<Cell> cells_;
    Cell invalid_;
    SceneClouds* clouds_ = nullptr;
    korv::Subscription subscription_;
};

}  // namespace tamrows::client
