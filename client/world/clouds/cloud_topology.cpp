/*
 * Converts between world points, the flat view plane and the cells of a staggered grid, and walks
 * the cells around a circle. World points are flattened to the view plane first, where the nearest
 * cell is picked from one candidate in each of two rows. The walk starts at that cell and tests
 * its neighbours one by one, as the caller asks for them.
 */
#include "client/world/clouds/cloud_topology.h"

#include <cmath>

#include "client/visuals/math/math_utils.h"
#include "client/world/clouds/cloud_floors.h"
#include "client/visuals/math/world_utils.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

namespace {

// Testing the lowest bit also works for negative rows, where a remainder test such as y % 2 == 1
// would fail: −1 % 2 is −1.
bool OddRow(std::int32_t y) { return (static_cast<std::uint32_t>(y) & 1u) != 0; }

// Half to even in double precision, like the runtime's rounding; INT32_MIN for no int32 value.
std::int32_t RoundColumn(float value) { return korv::RoundToInt32(static_cast<double>(value)); }

float SquaredDistance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

const HexCloudTopology CloudUtils::hex;
const QuadCloudTopology CloudUtils::quad;

Vector2 CloudTopology::CloudToViewPos(Vector2Int cloudPos) const {
    return {sizeX * static_cast<float>(cloudPos.x) + (OddRow(cloudPos.y) ? sizeX / 2 : 0.0f),
            sizeY * static_cast<float>(cloudPos.y)};
}

// With the hex pitches 1.7 and 0.85, the point (1.0, 0.5) lies between rows 0 and 1. Row 0 offers
// column 1 with its centre at (1.7, 0), row 1 offers column 0 with its centre at (0.85, 0.85). The
// squared distances are 0.74 and 0.145, so the result is cell (0, 1).
Vector2Int CloudTopology::ViewToCloudPos(Vector2 viewPos) const {
    const float rowValue = std::floor(viewPos.y / sizeY);
    const std::int32_t a = korv::TruncToInt32(static_cast<double>(rowValue));
    const float b = viewPos.x / sizeX;
    const Vector2Int lower{ColumnInRow(b, a), a};
    // The row above, wrapping like the grid's integer arithmetic.
    const std::int32_t above = (Vector2Int{0, a} + Vector2Int{0, 1}).y;
    const Vector2Int upper{ColumnInRow(b, above), above};
    if (SquaredDistance(viewPos, CloudToViewPos(lower)) < SquaredDistance(viewPos, CloudToViewPos(upper))) return lower;
    return upper;
}

// Centres on an odd row sit at b = x + 0.5, so the shift is taken off before rounding. On an even
// row, b = 0.5 and b = −0.5 both give column 0.
std::int32_t CloudTopology::ColumnInRow(float b, std::int32_t row) { return OddRow(row) ? RoundColumn(b - 0.5f) : RoundColumn(b); }

Vector2Int CloudTopology::GetClosestCloudPos(Vector3 worldPos) const { return ViewToCloudPos(WorldUtils::WorldToViewPos(worldPos)); }

Vector3 CloudTopology::WorldPosition(const configs::CloudCursor& cursor) const {
    return WorldUtils::ViewToWorld(CloudToViewPos(CloudUtils::ToEngine(cursor.cloudPos())), cursor.data().h);
}

TouchingClouds CloudTopology::GetTouchingClouds(Vector3 position, float radius, const TerrainComponent* plane,
                                                bool extended) const {
    return TouchingClouds(*this, position, radius, CloudFloors::PlaneHeight(plane), extended);
}

std::span<const Vector2Int> HexCloudTopology::NeighbourOffsets(Vector2Int cloud) const {
    return OddRow(cloud.y) ? std::span<const Vector2Int>(OddOffsets) : std::span<const Vector2Int>(EvenOffsets);
}

std::span<const Vector2Int> QuadCloudTopology::NeighbourOffsets(Vector2Int cloud) const {
    return OddRow(cloud.y) ? std::span<const Vector2Int>(OddOffsets) : std::span<const Vector2Int>(EvenOffsets);
}

// The nearest cell is settled once here, so iterators begun from this value walk around the same
// cell. They point back to this value, which must outlive them.
TouchingClouds::TouchingClouds(const CloudTopology& topology, Vector3 position, float radius, float planeHeight, bool extended)
    : topology_(&topology), position_(position), radius_(radius), planeHeight_(planeHeight), extended_(extended),
      nearest_(topology.GetClosestCloudPos(position)) {}

void TouchingClouds::Iterator::Advance() {
    // The iterator's constructor makes this first step, so a fresh iterator already holds a cell
    // and is never at its end.
    if (step_ < 0) {
        current_ = owner_->nearest_;
        step_ = 0;
        return;
    }
    const std::span<const Vector2Int> offsets = owner_->topology_->NeighbourOffsets(owner_->nearest_);
    while (static_cast<std::size_t>(step_) < offsets.size()) {
        const Vector2Int candidate = owner_->nearest_ + offsets[static_cast<std::size_t>(step_)];
        // Moved on before the range test, so a rejected neighbour is not tested again and the next
        // call resumes after an accepted one.
        ++step_;
        const Vector3 centre = WorldUtils::ViewToWorld(owner_->topology_->CloudToViewPos(candidate), owner_->planeHeight_);
        if (owner_->extended_ || MathUtils::InRange(centre, owner_->position_, owner_->radius_)) {
            current_ = candidate;
            return;
        }
    }
    done_ = true;
}

}  // namespace tamrows::client
