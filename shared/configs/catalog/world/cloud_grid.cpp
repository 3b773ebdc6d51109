/*
 * Maps between cell ids and positions on a grid whose rows alternate between countX and countX - 1
 * cells, and bases the default connection bits, the rectangle walk and the cursor's obstacle and
 * link steps on that layout. Ids are counted in pairs of rows, so both conversions must agree on
 * RowPairLength and firstRowLength. Row length follows the parity of the absolute y, but the place
 * within a pair follows the distance from offsetY.
 */
#include "shared/configs/catalog/world/cloud_grid.h"

#include <algorithm>

#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

namespace {

using korv::WrapAdd;
using korv::WrapMul;
using korv::WrapSub;

// The cells of two consecutive rows: 2 x countX - 1 (odd, so never 0).
std::int32_t RowPairLength(const CloudGrid& grid) noexcept { return WrapSub(WrapMul(2, grid.countX), 1); }

}  // namespace

const CloudGrid& CloudGrid::Empty() {
    static const CloudGrid empty;
    return empty;
}

// An unpaired last row has the first row's parity, hence its length. With countX 5, countY 3 and
// offsetY 0, one pair of 9 plus 5 gives 14.
std::int32_t CloudGrid::Length() const noexcept {
    const std::int32_t pairs = WrapMul(countY / 2, RowPairLength(*this));
    return (countY & 1) != 0 ? WrapAdd(pairs, firstRowLength()) : pairs;
}

CloudId CloudGrid::CloudPosToCloudId(Vector2Int position) const noexcept {
    const std::int32_t dx = WrapSub(position.x, offsetX);
    const std::int32_t dy = WrapSub(position.y, offsetY);
    if (dx < 0 || dx >= countX || dy < 0 || dy >= countY) return CloudId::None;
    // A row of odd absolute y has no cell in the last column, though the bounding box includes it.
    if ((position.y & 1) != 0 && dx == countX - 1) return CloudId::None;
    const std::int32_t rowStart = (dy & 1) != 0 ? firstRowLength() : 0;
    // With countX 5 and zero offsets, (2, 3) gives 2 + 5 + 1 x 9 = 16; CloudIdToCloudPos splits 16
    // into quotient 1 and rest 7, which leads back to (2, 3).
    return static_cast<CloudId>(WrapAdd(WrapAdd(dx, rowStart), WrapMul(dy / 2, RowPairLength(*this))));
}

Vector2Int CloudGrid::CloudIdToCloudPos(std::int32_t id) const noexcept {
    const std::int32_t pair = RowPairLength(*this);
    // A pair length of -1 (countX 0) would overflow the division of the smallest id.
    const std::int32_t quotient = pair == -1 ? korv::WrapNeg(id) : id / pair;
    const std::int32_t rest = pair == -1 ? 0 : id % pair;
    const bool secondRow = rest >= firstRowLength();
    return Vector2Int{.x = WrapSub(WrapAdd(offsetX, rest), secondRow ? firstRowLength() : 0),
                      .y = WrapAdd(WrapAdd(offsetY, WrapMul(2, quotient)), secondRow ? 1 : 0)};
}

BasicCloudFlags CloudGrid::GetDefaultCloudFlagsForCloud(Vector2Int position) const noexcept {
    constexpr std::int32_t DefaultMask = 63;
    constexpr std::int32_t SquareMask = 27;
    std::int32_t mask = squareTopology ? SquareMask : DefaultMask;
    // 60 drops both up bits on the first row, ~24 both down bits on the last.
    if (position.y == offsetY) mask &= 60;
    if (position.y == WrapSub(WrapAdd(offsetY, countY), 1)) mask &= ~24;
    // Even rows reach half a cell further at both ends, so their end cells also lose the two
    // diagonals on that side. The left cell of an even first row keeps 63 & 60 & 14 = 12, right
    // and down-right.
    if ((position.y & 1) != 0) {
        if (position.x == offsetX) mask &= 31;
        if (position.x == WrapSub(WrapAdd(offsetX, countX), 2)) mask &= 59;
    } else {
        if (position.x == offsetX) mask &= 14;
        if (position.x == WrapSub(WrapAdd(offsetX, countX), 1)) mask &= 49;
    }
    return static_cast<BasicCloudFlags>(mask);
}

// The sequence captures this, so the grid must outlive it.
LazySequence<CloudId> CloudGrid::GetCloudsInRect(RectInt rect) const {
    // Positions outside the grid yield nothing, so the walk covers only the rectangle's part inside
    // the grid's bounding box: the same ids in the same order, in bounded time.
    const auto low = [](std::int32_t a, std::int32_t size) { return std::min<std::int64_t>(a, std::int64_t{a} + size); };
    // Sums in 64 bits cannot overflow at a far corner; x 5 with width -3 covers 2 to 4.
    const auto high = [](std::int32_t a, std::int32_t size) { return std::max<std::int64_t>(a, std::int64_t{a} + size); };
    const std::int64_t xMin = std::max(low(rect.x, rect.width), std::int64_t{offsetX});
    const std::int64_t xMax = std::min(high(rect.x, rect.width), std::int64_t{offsetX} + std::max(countX, 0));
    const std::int64_t yMin = std::max(low(rect.y, rect.height), std::int64_t{offsetY});
    const std::int64_t yMax = std::min(high(rect.y, rect.height), std::int64_t{offsetY} + std::max(countY, 0));
    return LazySequence<CloudId>([this, xMin, xMax, yMin, yMax] {
        return [this, xMin, xMax, yMax, x = xMin, y = yMin](CloudId& next) mutable {
            for (; y < yMax; ++y, x = xMin) {
                while (x < xMax) {
                    const CloudId id = CloudPosToCloudId(Vector2Int{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
                    // Advancing before the return lets the next call resume after the yielded
                    // cell.
                    ++x;
                    if (id != CloudId::None) {
                        next = id;
                        return true;
                    }
                }
            }
            return false;
        };
    });
}

const BasicCloudData& CloudCursor::EmptyRecord() noexcept {
    static const BasicCloudData none;
    return none;
}

std::span<const SceneId> CloudCursor::obstacles() const noexcept {
    const BasicCloudData& cell = data();
    // The bound keeps the span inside objects: a lastObstacle of 5 with three objects gives 3, a
    // negative one 0.
    const auto count = std::clamp<std::int64_t>(cell.lastObstacle, 0, static_cast<std::int64_t>(cell.objects.size()));
    return std::span<const SceneId>(cell.objects.data(), static_cast<std::size_t>(count));
}

bool CloudCursor::IsCleared(const SceneProgress& progress, std::int32_t exceptObstacle) const {
    for (const SceneId obstacle : obstacles()) {
        if (static_cast<std::int32_t>(obstacle) != exceptObstacle && !progress.cleared[obstacle]) return false;
    }
    return true;
}

bool CloudCursor::NeighbourIterator::MoveToNextLink(std::int32_t flags) noexcept {
    if ((flags & static_cast<std::int32_t>(BasicCloudFlags::HasGateway)) == 0) return false;
    const std::vector<CloudLinkData>& links = cursor.grid().links;
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(links.size(), 0x7fffffff));
    // The first call after the bits starts at link 0; each later one after the link it stayed on.
    current = current < 0 ? 0 : std::min(current + 1, count);
    // For cell 3 and links (3, 7) and (5, 3), successive calls yield 7, then 5, then false with
    // current left at count.
    for (; current < count; ++current) {
        const CloudLinkData& link = links[static_cast<std::size_t>(current)];
        if (link.p0 == cursor.index()) {
            nextExtra = link.p1;
            return true;
        }
        if (link.p1 == cursor.index()) {
            nextExtra = link.p0;
            return true;
        }
    }
    return false;
}

}  // namespace tamrows::configs
