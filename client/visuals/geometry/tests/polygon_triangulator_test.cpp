/*
 * Checks the index lists that come from triangulating an outline, exactly for small squares and by
 * their properties for harder shapes. Three indices in a row name one triangle, as positions in
 * the point list passed in. A last point equal to the first is dropped, and the n points left give
 * n − 2 triangles, or none when n is below three. The malformed outlines keep to that count too,
 * with indices that stay in range.
 */
#include "client/visuals/geometry/polygon_triangulator.h"

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using ::testing::ElementsAre;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PolygonTriangulator, ClipsTheClockwiseSquareFromItsEnd) {
    const std::vector<Vector2> square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_THAT(PolygonTriangulator::TriangulatePolygon(square), ElementsAre(1, 2, 0, 3, 0, 2));
    const std::vector<Vector2> closed{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    EXPECT_THAT(PolygonTriangulator::TriangulatePolygon(closed), ElementsAre(1, 2, 0, 3, 0, 2));
}

TEST(PolygonTriangulator, ConcaveOutlineGetsTrianglesInsideIt) {
    // A clockwise U: the two triangles across the notch would cover (1.5, 2).
    const std::vector<Vector2> u{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};
    const std::vector<std::int32_t> indices = PolygonTriangulator::TriangulatePolygon(u);
    // 8 points give 6 triangles, so 18 indices. This must stop the test on failure, as the loop
    // reads t + 1 and t + 2 unchecked.
    ASSERT_EQ(indices.size(), 18u);
    float area = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vector2 a = u[indices[t]], b = u[indices[t + 1]], c = u[indices[t + 2]];
        // With y up, clockwise corners give a negative product: triangle (1, 2, 0) of the unit
        // square gives −1 and so adds 0.5 to the area. The total must be 3 × 3 less the 1 × 2
        // notch.
        const float signedArea = engine::math::Cross(b - a, c - a);
        EXPECT_LE(signedArea, 0) << t / 3;  // wound like the outline
        area -= signedArea / 2;
    }
    EXPECT_FLOAT_EQ(area, 7);  // the U's own area: no triangle over the notch
}

TEST(PolygonTriangulator, BrokenOutlinesStillGiveCountMinusTwoTriangles) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
    };
    // No outline here may end on its first point: the closing point would be dropped and the size
    // expected below would be too large.
    const Case cases[] = {
        {"counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 0.5f}}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"repeated", {{1, 1}, {1, 1}, {1, 1}, {2, 2}, {2, 2}}},
        {"not a number", {{0, 0}, {kNaN, 1}, {1, 1}, {1, kNaN}, {0.5f, -1}, {kNaN, kNaN}}},
        {"infinite", {{0, 0}, {std::numeric_limits<float>::infinity(), 1}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::int32_t> indices = PolygonTriangulator::TriangulatePolygon(c.points);
        ASSERT_EQ(indices.size(), 3 * (c.points.size() - 2)) << c.name;
        // The count alone would accept one triangle repeated; the set shows that each point is a
        // corner somewhere.
        std::set<std::int32_t> used;
        for (const std::int32_t index : indices) {
            EXPECT_GE(index, 0) << c.name;
            EXPECT_LT(index, static_cast<std::int32_t>(c.points.size())) << c.name;
            used.insert(index);
        }
        EXPECT_EQ(used.size(), c.points.size()) << c.name;
    }
    // The counter-clockwise outline has no ear at all: a fan from the last positions down.
    const std::vector<Vector2> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_THAT(PolygonTriangulator::TriangulatePolygon(ccw), ElementsAre(2, 0, 1, 3, 0, 2));
}

TEST(PolygonTriangulator, FewerThanThreePointsGiveNothing) {
    EXPECT_TRUE(PolygonTriangulator::TriangulatePolygon({}).empty());
    const std::vector<Vector2> two{{0, 0}, {1, 1}};
    EXPECT_TRUE(PolygonTriangulator::TriangulatePolygon(two).empty());
    // Three points of which the last closes the first.
    const std::vector<Vector2> closedPair{{0, 0}, {1, 1}, {0, 0}};
    EXPECT_TRUE(PolygonTriangulator::TriangulatePolygon(closedPair).empty());
}

}  // namespace
}  // namespace tamrows::client
