/*
 * Checks the strip mesh that a spline builds from its control points, first by its sizes and then
 * by exact positions, texture coordinates and triangle order. Fields are set directly on the
 * component, and the mesh is read only after Recalculate has rebuilt it.
 */
#include "client/visuals/geometry/spline.h"

#include <gtest/gtest.h>

#include "client/visuals/rendering/tests/support/visuals_stage.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

TEST(SplineTest, RowsStopOneShortOfTheLastControlPoint) {
    testing::VisualsStage stage;
    Spline& spline = stage.gui.Object("Spline").Add<Spline>();
    struct Case {
        int points, subdiv;
        std::size_t vertices, indices;
    };
    // Rows number (points − 1) × subdiv, with 3 vertices each and 12 indices for each pair of
    // neighbouring rows: 3 points at subdiv 8 give 16 rows, 48 vertices and 15 × 12 = 180 indices.
    const Case cases[] = {
        {3, 8, 48, 180},  // 16 rows, 15 row pairs
        {2, 1, 3, 0},     // one row: nothing to join
        {1, 8, 0, 0},
        {0, 8, 0, 0},
        {3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // One component serves all cases, so the old points must go first; the empty cases also
        // show that earlier geometry doesn't linger.
        spline.controlPoints.clear();
        for (int i = 0; i < c.points; ++i) {
            spline.controlPoints.push_back({{static_cast<float>(i), 0, 0}, {0, 0, 1}, {0.3f, 0, 0}, {-0.3f, 0, 0}});
        }
        spline.subdiv = c.subdiv;
        spline.Recalculate();
        EXPECT_EQ(spline.mesh()->VertexCount(), c.vertices) << c.points << " points, subdiv " << c.subdiv;
        EXPECT_EQ(spline.mesh()->IndexCount(0), c.indices) << c.points << " points, subdiv " << c.subdiv;
    }
}

TEST(SplineTest, ARowRunsFromTheOuterEdgeToTheCentreLine) {
    testing::VisualsStage stage;
    Spline& spline = stage.gui.Object("Spline").Add<Spline>();
    spline.controlPoints = {{{0, 0, 0}, {0, 0, 2}, {}, {}}, {{4, 0, 0}, {0, 0, 2}, {}, {}}};
    spline.subdiv = 2;
    spline.tileX = 3;
    spline.Recalculate();
    const auto& p = spline.mesh()->Positions();
    const auto& uv = spline.mesh()->Uv(0);
    ASSERT_EQ(p.size(), 6u);
    // Row 1 sits at t = 0.5 of the straight segment: centre (2, 0, 0), edge (2, 0, 2).
    EXPECT_EQ(p[3], (Vector3{2, 0, 2}));
    EXPECT_EQ(p[4], (Vector3{2, 0, 1}));
    EXPECT_EQ(p[5], (Vector3{2, 0, 0}));
    // Half of the segment times tileX: 0.5 × 3 = 1.5.
    EXPECT_FLOAT_EQ(uv[3].x, 1.5f);
    EXPECT_FLOAT_EQ(uv[3].y, 0);
    EXPECT_FLOAT_EQ(uv[4].y, 0.5f);
    EXPECT_FLOAT_EQ(uv[5].y, 1);
    // Vertices 0–2 are row 0 and 3–5 row 1; each of the two quads between them is split into two
    // triangles.
    const std::vector<std::uint32_t> expected{0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5};
    EXPECT_EQ(spline.mesh()->Indices(0), expected);
}

}  // namespace
}  // namespace tamrows::client
