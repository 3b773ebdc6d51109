/*
 * Stores one byte per cell of a rectangle whose min and max both belong to it. Bounds can change
 * without the data, so writers call Validate to fit the array first, while reads treat a cell
 * without data as 0.
 */
#include "client/world/room_cloud_grid.h"

#include <algorithm>
#include <cstdlib>

namespace tamrows::client {

namespace {
// Counts both ends, in 64 bits so the difference cannot overflow: -2 to 3 gives 6. Reversed bounds
// give 0 or less.
std::int64_t Extent(std::int32_t lo, std::int32_t hi) { return std::int64_t{hi} - lo + 1; }
}  // namespace

bool RoomCloudGrid::Empty() const {
    const std::int64_t x = Extent(min.x, max.x);
    const std::int64_t y = Extent(min.y, max.y);
    // A grid of more than kMaxCells cells counts as empty too.
    return x <= 0 || y <= 0 || x * y > kMaxCells;
}

std::int32_t RoomCloudGrid::xStride() const { return Empty() ? 0 : static_cast<std::int32_t>(Extent(min.x, max.x)); }
std::int32_t RoomCloudGrid::yStride() const { return Empty() ? 0 : static_cast<std::int32_t>(Extent(min.y, max.y)); }
std::int32_t RoomCloudGrid::size() const { return xStride() * yStride(); }

std::uint8_t RoomCloudGrid::operator()(std::int32_t x, std::int32_t y) const {
    if (Empty() || x < min.x || x > max.x || y < min.y || y > max.y) return 0;
    const std::int64_t i = Index(x, y);
    return i < static_cast<std::int64_t>(data.size()) ? data[static_cast<std::size_t>(i)] : std::uint8_t{0};
}

std::uint8_t& RoomCloudGrid::GetRef(engine::math::Vector2Int p) {
    if (Empty()) return scratch_;
    Validate();
    // A point outside is moved to the nearest edge cell: with x from 0 to 4, a write at 9 lands on
    // 4.
    const std::int64_t i = Index(std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y));
    return data[static_cast<std::size_t>(i)];
}

void RoomCloudGrid::Validate() {
    const auto wanted = static_cast<std::size_t>(size());
    // Bytes keep their index, not their coordinates, and added ones are 0.
    if (data.size() != wanted) data.resize(wanted);
}

float RoomCloudGrid::GetWorldSize() const {
    const std::int64_t largest = std::max({std::llabs(min.x), std::llabs(max.x), std::llabs(min.y), std::llabs(max.y)});
    return static_cast<float>(largest);
}

void RoomCloudGrid::GetManualDrawRect(engine::math::Vector2Int& bmin, engine::math::Vector2Int& bmax) const {
    // The rectangle is only ever widened, so the caller's starting values count and stay as they
    // are when no manual cell exists.
    if (Empty()) return;
    for (std::int32_t x = min.x; x <= max.x; ++x) {
        for (std::int32_t y = min.y; y <= max.y; ++y) {
            if (((*this)(x, y) & ManualMask) == 0) continue;
            bmin = {std::min(bmin.x, x), std::min(bmin.y, y)};
            bmax = {std::max(bmax.x, x), std::max(bmax.y, y)};
        }
    }
}

void RoomCloudGrid::CopyDataTo(RoomCloudGrid& other) const {
    other.Validate();
    if (Empty() || other.Empty()) return;
    // Only the overlap is copied, by coordinate: x from 0 to 4 into 3 to 8 copies 3 and 4. Other
    // cells of the target keep their bytes.
    const std::int32_t x0 = std::max(min.x, other.min.x), x1 = std::min(max.x, other.max.x);
    const std::int32_t y0 = std::max(min.y, other.min.y), y1 = std::min(max.y, other.max.y);
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t y = y0; y <= y1; ++y) other.data[static_cast<std::size_t>(other.Index(x, y))] = (*this)(x, y);
    }
}

}  // namespace tamrows::client
