#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/math/vector.h"

namespace tamrows::client {

// A room's authored signed-distance grid over the inclusive bounds min..max, one byte a point,
// column by column: the cell of (x, y) is data[(x − min.x) × yStride + (y − min.y)]. Bit 7 marks a
// cell painted by hand; bits 0..6 hold the distance (cell & 0x7F) × 0.0625 − 1. Scene files may
// hold anything: bounds reversed, or spanning more than kMaxCells cells, give an empty grid, and a
// `data` of another length reads as 0 past its end until Validate. Main thread.
struct RoomCloudGrid {
    static constexpr std::uint8_t ManualMask = 0x80;
    static constexpr std::uint8_t SdfMask = 0x7F;
    static constexpr float SdfFixedPoint = 0.0625f;
    static constexpr float SdfOffset = -1.0f;
    // The most cells a grid may span (a room's grid is a few thousand).
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

    engine::math::Vector2Int min{};
    engine::math::Vector2Int max{};
    std::vector<std::uint8_t> data;

    // max − min + 1 along each axis; 0 for an empty grid.
    std::int32_t xStride() const;
    std::int32_t yStride() const;
    // xStride × yStride.
    std::int32_t size() const;
    // The cell of the point, 0 outside the bounds (or past the end of a short `data`).
    std::uint8_t operator()(std::int32_t x, std::int32_t y) const;
    std::uint8_t operator[](engine::math::Vector2Int p) const { return (*this)(p.x, p.y); }
    // The cell of the point clamped into the bounds; of an empty grid, a scratch byte.
    std::uint8_t& GetRef(engine::math::Vector2Int p);
    // Resizes `data` to `size` when it differs; existing bytes keep their places.
    void Validate();
    // The largest of |min.x|, |max.x|, |min.y|, |max.y|.
    float GetWorldSize() const;
    // Widens (bmin, bmax) to include every cell painted by hand (bit 7 set); unchanged when none
    // is. Authoring.
    void GetManualDrawRect(engine::math::Vector2Int& bmin, engine::math::Vector2Int& bmax) const;
    // Validates `other`, then copies every cell of the overlap of both bounds into it. Authoring.
    void CopyDataTo(RoomCloudGrid& other) const;
    // The signed distance a cell holds.
    static float Distance(std::uint8_t cell) { return static_cast<float>(cell & SdfMask) * SdfFixedPoint + SdfOffset; }

private:
    // The index of a point inside the bounds.
    std::int64_t Index(std::int32_t x, std::int32_t y) const {
        return (std::int64_t{x} - min.x) * yStride() + (std::int64_t{y} - min.y);
    }
    bool Empty() const;

    std::uint8_t scratch_ = 0;
};
BOOST_DESCRIBE_STRUCT(RoomCloudGrid, (), (min, max, data))

}  // namespace tamrows::client
