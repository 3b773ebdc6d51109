#pragma once

#include <array>
#include <vector>

#include "engine/math/vector.h"

namespace tamrows::client {

// Flat-topped hexagons in axial coordinates (x the column q, y the row r) over the UI space: a
// cell's size, centre to corner, is 65 units. Pure functions; any thread.
class HexUtils {
public:
    static constexpr float Cos30 = 0.8660254f;
    // Half a cell's height: 65 × Cos30.
    static constexpr float HalfHeight = 56.291649f;
    // The six neighbour offsets in side order: top, upper right, lower right, bottom, lower left,
    // upper left.
    static constexpr std::array<engine::math::Vector2Int, 6> Directions{
        {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}}};

    // The cell's centre: (x × 97.5, (x × Cos30 + y × √3) × 65, 0).
    static engine::math::Vector3 HexToLocal(engine::math::Vector2Int h);
    // The cell under a point; each axis is rounded on its own (no three-axis rounding), so points
    // near a corner may name a neighbour of the cell drawn there.
    static engine::math::Vector2Int LocalToHex(engine::math::Vector3 p);
    // ⌊f + 0.5⌋.
    static int RoundToInt(float f);
    // The cell's centre in the plane (the same point as HexToLocal).
    static engine::math::Vector2 GetHexCenter(engine::math::Vector2Int h);
    // The six corners of the cell drawn at `size`, from the upper left clockwise: corner i and
    // corner i + 1 bound side i, which faces neighbour i of Directions. `invertY` negates each y
    // before `offset` is added; z is offset.z.
    static std::array<engine::math::Vector3, 6> GetVertices(engine::math::Vector2Int h, float size,
                                                            engine::math::Vector3 offset = {}, bool invertY = false);
    // A rectangular block of size.x columns (−(size.x / 2) to size.x / 2, truncating) by size.y
    // rows, column by column.
    static std::vector<engine::math::Vector2Int> GetRectangleHexField(engine::math::Vector2Int size);
};

}  // namespace tamrows::client
