/*
 * Maps axial hex cells to UI points and back, and builds corner lists and rectangular cell fields.
 * The calls share no state, but both centre formulas and the inverse must keep the same cell size
 * of 65 to agree.
 */
#include "client/features/expeditions/minigames/hex_utils.h"

#include <cmath>
#include <cstdlib>

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

namespace {
constexpr float kSize = 65;
}  // namespace

Vector3 HexUtils::HexToLocal(Vector2Int h) {
    const float x = static_cast<float>(h.x);
    const float y = static_cast<float>(h.y);
    return {x * 1.5f * kSize, (x * 0.8660254f + y * 1.7320508f) * kSize, 0};
}

// Undoes HexToLocal: the point (97.5, 56.29) gives q = 1 and r = (32.5 - 32.5) / 65 = 0, the cell
// {1, 0}.
Vector2Int HexUtils::LocalToHex(Vector3 p) {
    const float q = (p.x * 0.6666667f) / kSize;
    const float r = (p.y * 1.7320508f / 3 - p.x / 3) / kSize;
    return {RoundToInt(q), RoundToInt(r)};
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int HexUtils::RoundToInt(float f) { return static_cast<int>(std::floor(f + 0.5f)); }

Vector2 HexUtils::GetHexCenter(Vector2Int h) {
    const float x = static_cast<float>(h.x);
    return {x * 97.5f, HalfHeight * (x + 2 * static_cast<float>(h.y))};
}

std::array<Vector3, 6> HexUtils::GetVertices(Vector2Int h, float size, Vector3 offset, bool invertY) {
    const Vector2 c = GetHexCenter(h);
    const float k = Cos30 * size;
    const std::array<Vector2, 6> corners{{{c.x - size / 2, c.y + k},
                                          {c.x + size / 2, c.y + k},
                                          {c.x + size, c.y},
                                          {c.x + size / 2, c.y - k},
                                          {c.x - size / 2, c.y - k},
                                          {c.x - size, c.y}}};
    std::array<Vector3, 6> vertices{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float y = invertY ? -corners[i].y : corners[i].y;
        vertices[i] = {corners[i].x + offset.x, y + offset.y, offset.z};
    }
    return vertices;
}

std::vector<Vector2Int> HexUtils::GetRectangleHexField(Vector2Int size) {
    std::vector<Vector2Int> cells;
    const int half = size.x / 2;
    int shift = 0;
    for (int q = -half; q <= half; ++q) {
        for (int j = 0; j < size.y; ++j) cells.push_back({q, j - shift});
        // Lowers the start row by one after each odd column to cancel the axial skew: for size {3,
        // 2}, columns -1, 0 and 1 start at rows 0, -1 and -1.
        shift += std::abs(q) % 2;
    }
    return cells;
}

}  // namespace tamrows::client
