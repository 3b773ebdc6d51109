#pragma once

#include <array>
#include <cstdint>

#include <boost/describe/enum.hpp>

#include "engine/math/vector.h"

namespace tamrows::client {

// The shape of a connected piece (a fence piece or a tileable segment), named as it looks on
// screen, chosen by the piece's neighbour mask: bit 0 (1) a neighbour at +x, bit 1 (2) at +y,
// bit 2 (4) at -x, bit 3 (8) at -y. The value is the mask.
enum class FenceDirection : std::int32_t {
    None = 0,
    SingleLeftDown = 1,
    SingleRightDown = 2,
    CornerDown = 3,
    SingleRightUp = 4,
    StraightLeft = 5,
    CornerRight = 6,
    BranchRightDown = 7,
    SingleLeftUp = 8,
    CornerLeft = 9,
    StraightRight = 10,
    BranchLeftDown = 11,
    CornerUp = 12,
    BranchLeftUp = 13,
    BranchRightUp = 14,
    Cross = 15,
};
BOOST_DESCRIBE_ENUM(FenceDirection, None, SingleLeftDown, SingleRightDown, CornerDown, SingleRightUp, StraightLeft, CornerRight,
                    BranchRightDown, SingleLeftUp, CornerLeft, StraightRight, BranchLeftDown, CornerUp, BranchLeftUp, BranchRightUp,
                    Cross)

// The number of shapes (masks 0 to 15).
inline constexpr std::int32_t kNeighbourShapes = 16;

// The four neighbour directions in mask bit order: +x, +y, -x, -y.
inline constexpr std::array<engine::math::Vector2Int, 4> kNeighbourOffsets{
    engine::math::Vector2Int{1, 0}, engine::math::Vector2Int{0, 1}, engine::math::Vector2Int{-1, 0}, engine::math::Vector2Int{0, -1}};

// The mask of the piece at `cell`: for each direction in bit order, the neighbour cell is `cell`
// plus the offset scaled by `step` (x by step.x, y by step.y); `present(neighbourCell)` tells
// whether a piece stands there.
template <class Present>
std::int32_t NeighbourMask(engine::math::Vector2Int cell, engine::math::Vector2Int step, Present&& present) {
    std::int32_t mask = 0;
    for (std::size_t bit = 0; bit < kNeighbourOffsets.size(); ++bit) {
        const engine::math::Vector2Int offset = kNeighbourOffsets[bit];
        if (present(cell + engine::math::Vector2Int{offset.x * step.x, offset.y * step.y})) mask |= 1 << bit;
    }
    return mask;
}

}  // namespace tamrows::client
