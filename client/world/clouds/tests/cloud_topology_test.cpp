#include "client/world/clouds/cloud_topology.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/visuals/math/world_utils.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

std::vector<Vector2Int> Collect(const TouchingClouds& cells) {
    std::vector<Vector2Int> out;
    for (const Vector2Int cell : cells) out.push_back(cell);
    return out;
}

TEST(CloudTopology, ColumnsRoundHalfToEvenWithinARowAndOddRowsIncludeMinusOne) {
    struct Case {
        float b;
        std::int32_t row;
        std::int32_t column;
    };
    const Case cases[] = {{2.5f, 0, 2}, {3.5f, 0, 4}, {2.6f, 0, 3}, {3.0f, 1, 2}, {4.0f, 1, 4}, {4.0f, -1, 4}, {3.0f, -1, 2},
                          {-0.5f, 2, 0}, {-1.5f, 2, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(CloudTopology::ColumnInRow(c.b, c.row), c.column) << "b " << c.b << " row " << c.row;
    }
    // Row −1 is shifted like every odd row.
    EXPECT_FLOAT_EQ(CloudUtils::hex.CloudToViewPos({0, -1}).x, 0.85f);
    EXPECT_FLOAT_EQ(CloudUtils::hex.CloudToViewPos({0, -2}).x, 0.0f);
    EXPECT_EQ(CloudUtils::hex.NeighbourOffsets({0, -1}).data(), HexCloudTopology::OddOffsets.data());
    EXPECT_EQ(CloudUtils::quad.NeighbourOffsets({0, -1}).data(), QuadCloudTopology::OddOffsets.data());
    EXPECT_EQ(CloudUtils::quad.NeighbourOffsets({0, -2}).data(), QuadCloudTopology::EvenOffsets.data());
}

TEST(CloudTopology, ViewPointsGoToTheNearestCellAndTiesBetweenRowsToTheUpperRow) {
    for (const CloudTopology* topology : {static_cast<const CloudTopology*>(&CloudUtils::hex), static_cast<const CloudTopology*>(&CloudUtils::quad)}) {
        SCOPED_TRACE(topology == &CloudUtils::hex ? "hex" : "quad");
        // Every centre maps back to its own cell, on both sides of the origin.
        for (std::int32_t y = -5; y <= 5; ++y) {
            for (std::int32_t x = -4; x <= 4; ++x) {
                EXPECT_EQ(topology->ViewToCloudPos(topology->CloudToViewPos({x, y})), (Vector2Int{x, y})) << x << ", " << y;
            }
        }
        // Exactly between (0, 0) and its upper-right neighbour (0, 1): the upper row.
        const Vector2 between{topology->sizeX / 4, topology->sizeY / 2};
        EXPECT_EQ(topology->ViewToCloudPos(between), (Vector2Int{0, 1}));
        // A little nearer the lower cell: the lower row.
        EXPECT_EQ(topology->ViewToCloudPos({between.x * 0.9f, between.y * 0.9f}), (Vector2Int{0, 0}));
    }
    // World positions go through their view position: a point raised by h lies h·√3/2 up the view.
    const Vector3 centre = WorldUtils::ViewToWorld(CloudUtils::hex.CloudToViewPos({2, 3}), 4);
    EXPECT_EQ(CloudUtils::hex.GetClosestCloudPos(centre), (Vector2Int{2, 3}));
    EXPECT_EQ(&CloudUtils::GetTopology(true), &CloudUtils::quad);
    configs::CloudGrid grid;
    EXPECT_EQ(&CloudUtils::GetTopology(grid), &CloudUtils::hex);
}

TEST(CloudTopology, TouchingCloudsYieldTheNearestCellFirstThenNeighboursWithinTheRadius) {
    struct Case {
        const CloudTopology* topology;
        float radius;
        bool extended;
        std::size_t count;
    };
    const Case cases[] = {
        {&CloudUtils::hex, 0, false, 1},   // the nearest cell even outside a zero radius
        {&CloudUtils::hex, 100, false, 7}, // never beyond the direct neighbours
        {&CloudUtils::hex, 0, true, 7},
        {&CloudUtils::quad, 0, false, 1},
        {&CloudUtils::quad, 100, false, 5},
        {&CloudUtils::quad, 0, true, 5},
    };
    for (const Case& c : cases) {
        // A point off the centre of cell (1, 3).
        const Vector2 view = c.topology->CloudToViewPos({1, 3});
        const Vector3 position = WorldUtils::ViewToWorld({view.x + 0.1f, view.y}, 0);
        const std::vector<Vector2Int> cells = Collect(c.topology->GetTouchingClouds(position, c.radius, nullptr, c.extended));
        ASSERT_EQ(cells.size(), c.count) << c.radius << " " << c.extended;
        EXPECT_EQ(cells.front(), (Vector2Int{1, 3}));
        const auto offsets = c.topology->NeighbourOffsets({1, 3});
        for (std::size_t i = 1; i < cells.size(); ++i) EXPECT_EQ(cells[i], (Vector2Int{1, 3} + offsets[i - 1]));
    }
    // A radius that reaches only the neighbours to the right (the point is 0.1 right of the centre
    // on the ground, so the right neighbour is nearer than the left one).
    const Vector3 centre = WorldUtils::ViewToWorld(CloudUtils::hex.CloudToViewPos({1, 4}), 0);
    const std::vector<Vector2Int> near = Collect(CloudUtils::hex.GetTouchingClouds(centre + Vector3{0.1f, 0, 0}, 1.65f, nullptr, false));
    EXPECT_EQ(near, (std::vector<Vector2Int>{{1, 4}, {2, 4}}));
}

}  // namespace
}  // namespace tamrows::client
