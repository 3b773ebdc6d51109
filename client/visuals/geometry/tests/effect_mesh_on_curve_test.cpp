/*
 * Checks the meshes that the fog and waterfall generators build from points along a curve. Probe
 * hands a generator exact points in place of sampled ones, so vertex counts and coordinates can be
 * worked out by hand. The last test also runs the full path from curve to points to mesh, and
 * follows an emitter strip until its component is destroyed.
 */
#include "client/visuals/geometry/effect_mesh_on_curve.h"

#include <gtest/gtest.h>

#include "client/visuals/geometry/effect_waterfall_creator.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

// Runs a generator on given points, as if the curve had been sampled into them.
template <class Generator>
struct Probe : Generator {
    // Takes the place of the generator's own Recalculate, minus the sampling: the closed flag and
    // points are set, the base rebuild runs, and the overload taking points fills the mesh last.
    // `this->` is required, because names from a base that depends on a template parameter are not
    // found without it.
    void Build(std::vector<Vector3> sampled, bool closed) {
        this->curve.isClosed = closed;
        this->points = std::move(sampled);
        this->RuntimeGeneratedMesh::Recalculate();
        this->Recalculate(this->points, closed);
    }
};

const std::vector<Vector3> kTriangle{{0, 0, 0}, {2, 0, 0}, {1, 0, 2}};

TEST(EffectMeshOnCurveTest, AFogStripHasTwoVerticesAPointAndAClosedCurveAddsItsCap) {
    struct Case {
        bool closed;
        std::size_t indices;
    };
    // Two segments give 2 quads × 6 = 12 indices. Closing adds the third side, 18 in all, and the
    // cap over three points is one triangle, 3 more.
    for (const Case c : {Case{false, 12}, Case{true, 18 + 3}}) {
        testing::VisualsStage stage;
        auto& fog = stage.gui.Object("Fog").Add<Probe<EffectFogCreator>>();
        fog.profileMult = 2;
        fog.Build(kTriangle, c.closed);
        EXPECT_EQ(fog.mesh()->VertexCount(), 6u) << c.closed;
        EXPECT_EQ(fog.mesh()->IndexCount(0), c.indices) << c.closed;
        // The inner edge is white, the pushed-out edge clear.
        EXPECT_EQ(fog.mesh()->Colors()[0], (engine::math::Color32{255, 255, 255, 255}));
        EXPECT_EQ(fog.mesh()->Colors()[1], (engine::math::Color32{0, 0, 0, 0}));
        // Vertices 0 and 1 both belong to the first point, and `profileMult` = 2 sets the distance
        // between them.
        EXPECT_NEAR(engine::math::Length(fog.mesh()->Positions()[1] - fog.mesh()->Positions()[0]), 2, 1e-5f);
    }
}

TEST(EffectMeshOnCurveTest, AnOpenEndTakesItsDirectionFromItsOneSegment) {
    testing::VisualsStage stage;
    auto& fog = stage.gui.Object("Fog").Add<Probe<EffectFogCreator>>();
    fog.Build({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, false);
    struct Case {
        std::size_t i;
        Vector3 forward;
    };
    const float h = 0.70710678f;
    // The corner blends its two segments: (1, 0, 0) + (0, 0, 1) has length √2, so each part
    // becomes 0.7071.
    const Case cases[] = {{0, {1, 0, 0}}, {1, {h, 0, h}}, {2, {0, 0, 1}}};
    for (const Case& c : cases) {
        const Vector3 f = fog.GetForward(c.i);
        EXPECT_NEAR(f.x, c.forward.x, 1e-5f) << c.i;
        EXPECT_NEAR(f.z, c.forward.z, 1e-5f) << c.i;
    }
    // The side direction is forward × up: +x travel has its side along +z.
    EXPECT_NEAR(fog.GetNormal(0).z, 1, 1e-5f);
}

TEST(EffectMeshOnCurveTest, WaterfallColumnsTileTheTextureThroughSeamCopies) {
    struct Case {
        int perTile;
        std::size_t vertices;
        // Column bases and their u; -1: no seam copy.
        std::vector<std::pair<std::size_t, float>> columns;
        // Vertex number of the copy that restarts the texture at u = 0.001 after its column ended
        // at 0.999.
        std::vector<std::ptrdiff_t> seams;
    };
    // Columns that end a tile carry two extra vertices. With 2 polygons a tile these are columns 2
    // and 4, so 5 × 2 + 2 × 2 = 14; with 1 they are columns 1 to 4, so 5 × 2 + 4 × 2 = 18.
    const Case cases[] = {
        {2, 14, {{0, 0.001f}, {2, 0.5f}, {4, 0.999f}, {8, 0.5f}, {10, 0.999f}}, {-1, -1, 6, -1, -1}},
        {1, 18, {{0, 0.001f}, {2, 0.999f}, {6, 0.999f}, {10, 0.999f}, {14, 0.999f}}, {-1, 4, 8, 12, -1}},
    };
    for (const Case& c : cases) {
        testing::VisualsStage stage;
        auto& sheet = stage.gui.Object("Waterfall").Add<Probe<EffectWaterfallCreator>>();
        sheet.PolygonsPerUVTile = c.perTile;
        sheet.height = 3;
        sheet.Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, false);
        const engine::render::Mesh& mesh = *sheet.mesh();
        ASSERT_EQ(mesh.VertexCount(), c.vertices) << c.perTile;
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            const auto [base, u] = c.columns[i];
            EXPECT_NEAR(mesh.Uv(0)[base].x, u, 1e-5f) << c.perTile << " column " << i;
            // The default profile: a flat band from the bottom (v 0) to the top (v 1) at height 3.
            EXPECT_NEAR(mesh.Positions()[base + 1].y, 3, 1e-5f) << c.perTile << " column " << i;
            EXPECT_NEAR(mesh.Positions()[base].x, static_cast<float>(i), 1e-5f);
            if (c.seams[i] >= 0) {
                EXPECT_NEAR(mesh.Uv(0)[static_cast<std::size_t>(c.seams[i])].x, 0.001f, 1e-5f) << c.perTile << " seam " << i;
            }
        }
        // Four quads of one row pair.
        EXPECT_EQ(mesh.IndexCount(0), 4u * 6u);
        for (std::uint32_t index : mesh.Indices(0)) ASSERT_LT(index, mesh.VertexCount());
    }
}

TEST(EffectMeshOnCurveTest, TooFewPointsOrProfileKeysGiveAnEmptyMeshAndEmitterStripsAreBlackAtOpenEnds) {
    testing::VisualsStage stage;
    auto& fog = stage.gui.Object("Fog").Add<EffectFogCreator>();
    fog.curve.isClosed = false;
    fog.snapToEndPoint = false;
    // A single point makes no segment, so sampling yields that one point, too few for a strip.
    fog.curve.points = {{{0, 0, 0}, {}, {}}};
    fog.Recalculate();
    ASSERT_EQ(fog.points.size(), 1u);
    EXPECT_EQ(fog.mesh()->VertexCount(), 0u);

    auto& sheet = stage.gui.Object("Waterfall").Add<Probe<EffectWaterfallCreator>>();
    sheet.profile = engine::math::Curve(std::vector<engine::math::CurveKey>{engine::math::CurveKey{0.5f, 0, 0, 0}});
    sheet.Build(kTriangle, false);
    EXPECT_EQ(sheet.mesh()->VertexCount(), 0u);

    engine::core::SceneObject& splashes = stage.gui.Object("Splashes");
    auto& emitter = splashes.Add<engine::particles::ParticleEmitter>();
    auto& fall = stage.gui.Object("Fall").Add<EffectWaterfallCreator>();
    fall.particleSystemSplashes = &emitter;
    fall.splashesEmiterSize = 2;
    fall.curve.isClosed = false;
    // A length of 3 at a spacing of 1 gives at least three points, hence the 6 vertices or more
    // expected below.
    fall.curve.points = {{{0, 0, 0}, {}, {}}, {{3, 0, 0}, {}, {}}};
    fall.lengthSpacing = 1;
    fall.Recalculate();
    const engine::render::Mesh* strip = fall.splashesMesh();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->name, "SplashesEmitter");
    EXPECT_EQ(emitter.shape.mesh, strip);
    const std::size_t n = strip->VertexCount();
    ASSERT_GE(n, 6u);
    // With two vertices a point, these are the pairs at both open ends; vertex 2 below is the
    // first one inside.
    for (std::size_t v : {std::size_t{0}, std::size_t{1}, n - 2, n - 1}) {
        EXPECT_EQ(strip->Colors()[v], (engine::math::Color32{0, 0, 0, 0})) << v;
    }
    EXPECT_EQ(strip->Colors()[2], (engine::math::Color32{255, 255, 255, 255}));
    // Destroying the component takes its emitter mesh off the emitter.
    stage.host.Table().DestroyNow(&fall.Owner());
    // `fall` and `strip` must not be used after the destruction; the emitter can still be read
    // because it sits on another object.
    EXPECT_EQ(emitter.shape.mesh, nullptr);
}

}  // namespace
}  // namespace tamrows::client
