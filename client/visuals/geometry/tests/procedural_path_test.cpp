#include "client/visuals/geometry/procedural_path.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "engine/render/display.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;

struct PathFixture {
    testing::VisualsStage stage;
    engine::core::SceneObject& object = stage.gui.Object("Path");
    engine::render::MeshDisplay& display = object.Add<engine::render::MeshDisplay>();
    ProceduralPath& path = object.Add<ProceduralPath>();
};

// A square of side 2 around its position, its edges running clockwise: +x along the top, −y down
// the right, −x along the bottom, +y up the left.
ProceduralPath::Node Square(Vector2 position, int materialOfPort1 = 0) {
    return {position, {{{1, 1}, 0, 0}, {{1, -1}, 0, materialOfPort1}, {{-1, -1}, 0, 0}, {{-1, 1}, 0, 0}}};
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(ProceduralPathTest, AFreeSquareNodeGetsFourBordersThatReachBackOverTheCornerAndAFan) {
    struct Case {
        float cornerExtra;
        std::size_t entriesPerBorder;
    };
    for (const Case c : {Case{1, 3}, Case{0, 2}}) {
        PathFixture f;
        f.path.borderCornerExtra = c.cornerExtra;
        f.path.nodes = {Square({3, 0})};
        f.path.Recalculate();
        const engine::render::Mesh& mesh = *f.path.mesh();
        const std::size_t perBorder = 2 * c.entriesPerBorder;
        ASSERT_EQ(mesh.VertexCount(), 4 * perBorder + 5) << c.cornerExtra;
        EXPECT_EQ(mesh.IndexCount(0), 4 * (c.entriesPerBorder - 1) * 6) << c.cornerExtra;
        // Each border starts at the previous corner, moved back along its edge by extra × size.
        const Vector2 starts[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        const Vector2 directions[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        for (int b = 0; b < 4; ++b) {
            const Vector2 s = Vector2{3, 0} + starts[b] - directions[b] * (c.cornerExtra * f.path.borderSize);
            ExpectNear(mesh.Positions()[static_cast<std::size_t>(b) * perBorder], {s.x, 0, s.y},
                       "border " + std::to_string(b) + " extra " + std::to_string(c.cornerExtra));
            EXPECT_FLOAT_EQ(mesh.Uv(0)[static_cast<std::size_t>(b) * perBorder].x, 0);
        }
        // The surface: the centre, then the four corners as a closed fan.
        const std::size_t centre = 4 * perBorder;
        ExpectNear(mesh.Positions()[centre], {3, 0, 0}, "centre");
        const auto c0 = static_cast<std::uint32_t>(centre);
        const std::vector<std::uint32_t> fan{c0, c0 + 4, c0 + 1, c0, c0 + 1, c0 + 2, c0, c0 + 2, c0 + 3, c0, c0 + 3, c0 + 4};
        EXPECT_EQ(mesh.Indices(1), fan);
    }
}

TEST(ProceduralPathTest, APortWithoutMaterialGetsNoBorderAndTheNextOneStartsWithoutOverlap) {
    PathFixture f;
    f.path.nodes = {Square({0, 0}, -1)};
    f.path.Recalculate();
    const engine::render::Mesh& mesh = *f.path.mesh();
    // Borders of ports 0, 2 and 3; port 2's has no extra cross-section (2 entries), the others 3.
    ASSERT_EQ(mesh.VertexCount(), 6u + 4u + 6u + 5u);
    EXPECT_EQ(mesh.IndexCount(0), (2u + 1u + 2u) * 6u);
    ExpectNear(mesh.Positions()[6], {1, 0, -1}, "port 2 starts at its corner");
    ExpectNear(mesh.Positions()[10], {-1, 0, -1 - 0.2f}, "port 3 overlaps port 2");
}

TEST(ProceduralPathTest, TheBorderTextureRepeatsAWholeNumberOfSplits) {
    PathFixture f;
    engine::render::Texture texture{"border", 100, 64};
    engine::render::Material material{nullptr, "Border"};
    material.SetTexture("_MainTex", &texture);
    f.display.materials = {&material};
    f.path.borderCornerExtra = 0;
    f.path.nodes = {Square({0, 0})};
    f.path.Recalculate();
    // One material serves both scales: 100 px a unit over 100 texels across, 50 over 64 high.
    EXPECT_FLOAT_EQ(f.path.surfaceScale.x, 1);
    EXPECT_FLOAT_EQ(f.path.borderScale.y, 50.0f / 64.0f);
    // A border 2 long at scale 1 and 8 splits: 16 splits, so u runs 0 to 2 exactly.
    EXPECT_FLOAT_EQ(f.path.mesh()->Uv(0)[1].x, 2);
    // Planar surface coordinates: position × the scale.
    EXPECT_FLOAT_EQ(f.path.mesh()->Uv(0)[17].y, 1 * 50.0f / 64.0f);
}

TEST(ProceduralPathTest, AConnectionJoinsTwoNodesAndABrokenOneIsSkippedWithAWarning) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    PathFixture f;
    korv::Logger::SetCurrent(logger);
    f.path.nodes = {Square({0, 0}), Square({0, 6})};
    // Port 0 of the lower square is its top edge, port 2 of the upper one its bottom edge.
    f.path.connections = {{0, 0, 1, 2}, {0, 0, 5, 0}, {0, 9, 1, 0}};
    f.path.Recalculate();
    korv::Logger::SetCurrent(nullptr);
    EXPECT_TRUE(logger->Contains("0.0 - 5.0 names a missing node or port"));
    EXPECT_TRUE(logger->Contains("0.9 - 1.0 names a missing node or port"));
    const engine::render::Mesh& mesh = *f.path.mesh();
    // The facing edges 4 apart join by a straight band: border A (outer line, edge), the surface
    // (edge A, edge B, planar coordinates), border B (edge, outer line); u runs the band's length.
    struct Vertex {
        std::size_t index;
        float x, z, u, v;
    };
    const Vertex band[] = {
        {0, 1.2f, 1, 0, 1}, {1, 1.2f, 5, 4, 1}, {2, 1, 1, 0, 0}, {3, 1, 5, 4, 0},
        {4, 1, 1, 1, 1},    {7, -1, 5, -1, 5},  {8, -1, 1, 0, 0}, {11, -1.2f, 5, 4, 1},
    };
    ASSERT_GT(mesh.VertexCount(), 12u);
    for (const Vertex& e : band) {
        ExpectNear(mesh.Positions()[e.index], {e.x, 0, e.z}, "vertex " + std::to_string(e.index));
        EXPECT_NEAR(mesh.Uv(0)[e.index].x, e.u, 1e-5f) << e.index;
        EXPECT_NEAR(mesh.Uv(0)[e.index].y, e.v, 1e-5f) << e.index;
    }
    // The lower node's free edges start after the band, the connected top edge having no border:
    // its right edge begins at its corner without overlap.
    ExpectNear(mesh.Positions()[12], {1, 0, 1}, "first node border");
    // A connected port adds only its first corner to its node's outline: 4 outline points, plus
    // the centre, for each node; the free edges keep their borders (3 a node).
    std::size_t surfaceTriangles = mesh.IndexCount(1) / 3;
    EXPECT_GE(surfaceTriangles, 8u);
    for (std::uint32_t index : mesh.Indices(0)) ASSERT_LT(index, mesh.VertexCount());
    for (std::uint32_t index : mesh.Indices(1)) ASSERT_LT(index, mesh.VertexCount());
}

TEST(ProceduralPathTest, AnArcEdgePassesThroughBothCornersWithItsBulgeAtTheMiddle) {
    struct Case {
        float radius, bulge;
    };
    const Case cases[] = {{0.5f, 0.5f}, {-0.3f, -0.3f}, {5, 1}, {-5, -0.5f}};  // clamped to −h ÷ 2 … h
    for (const Case& c : cases) {
        ProceduralPath::Node node{{0, 0}, {{{1, 0}, c.radius, 0}, {{-1, 0}, 0, 0}}};
        SplineUtils::DubinsPathSegment arc;
        ASSERT_TRUE(node.GetEdgeArc(0, arc)) << c.radius;
        const Vector2 a = arc.startPostition(), b = arc.endPosition();
        EXPECT_NEAR(a.x, 1, 1e-4f) << c.radius;
        EXPECT_NEAR(b.x, -1, 1e-4f) << c.radius;
        EXPECT_NEAR(a.y, 0, 1e-4f) << c.radius;
        // The middle of the arc, half way between the angles in its direction.
        const float sweep = arc.circle.r < 0 ? -arc.deltaAngle() : arc.deltaAngle();
        const Vector2 middle = arc.circle.GetPosition(arc.startAngle + sweep / 2);
        EXPECT_NEAR(std::abs(middle.y), std::abs(c.bulge), 1e-4f) << c.radius;
    }
    ProceduralPath::Node straight{{0, 0}, {{{1, 0}, 0, 0}, {{-1, 0}, 0, 0}}};
    SplineUtils::DubinsPathSegment arc;
    EXPECT_FALSE(straight.GetEdgeArc(0, arc));
}

}  // namespace
}  // namespace tamrows::client
