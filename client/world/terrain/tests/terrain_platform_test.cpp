#include "client/world/terrain/terrain_platform.h"

#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "client/world/terrain/terrain_mesh_generator.h"
#include "client/world/terrain/tests/support/terrain_fixture.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;
using testing::TerrainFixture;
using testing::WallBands;

// A clockwise square (x right, z up) without jitter, so the wall's foot of a raised platform lies
// outside its top.
void Square(TerrainPlatform& platform) {
    platform.control = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    platform.jag = 0;
}

// The bands r (between rows r and r + 1) that some wall triangle joins.
std::set<std::size_t> JoinedBands(const engine::render::Mesh& mesh, std::size_t rows) {
    std::set<std::size_t> bands;
    const auto& indices = mesh.Indices(0);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::set<std::size_t> rowsOf;
        for (std::size_t k = 0; k < 3; ++k) rowsOf.insert(indices[t + k] % rows);
        if (rowsOf.size() == 2 && *rowsOf.rbegin() == *rowsOf.begin() + 1) bands.insert(*rowsOf.begin());
    }
    return bands;
}

std::size_t DegenerateTriangles(const engine::render::Mesh& mesh) {
    const auto& indices = mesh.Indices(0);
    std::size_t count = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] == indices[t + 1] && indices[t + 1] == indices[t + 2]) ++count;
    }
    return count;
}

TEST(TerrainPlatform, TheWallsRowsAndBandsFollowItsHeight) {
    struct Case {
        const char* name;
        float localY;
        std::set<std::size_t> bands;
        bool gap;
        std::vector<float> firstColumnV;
    };
    const Case cases[] = {
        // Raised, taller than both edge bands (h = 200 ÷ 2 ÷ 100 = 1: edges of 0.2 each).
        {"raised", 1, {0, 1, 2, 3, 4}, false, {1, 0.9f, 0.7f, 0.3f, 0.1f, 0}},
        // No taller than topEdge + bottomEdge: the edge rows are written, nothing joins them.
        {"low", 0.3f, {0, 1, 3, 4}, true, {1, 0.9f, 0.7f, 0.3f, 0.1f, 0}},
        // Sunken: the reversed list, the rim row at 1 − BottomBend and the foot lip at 1.
        {"sunken", -1, {0, 1, 2, 3, 4}, false, {0, 0.1f, 0.3f, 0.7f, 0.9f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainFixture fixture;
        TerrainPlatform& platform = fixture.AddPlatform("Platform", {0, c.localY, 0}, &fixture.Wall());
        Square(platform);
        fixture.AddView();
        const std::size_t n = platform.internalPoly.size();
        const engine::render::Mesh& mesh = platform.mesh();
        ASSERT_EQ(mesh.VertexCount(), 6 * n);
        EXPECT_EQ(JoinedBands(mesh, 6), c.bands);
        EXPECT_EQ(mesh.Indices(0).size(), (n - 1) * 5 * 6);
        EXPECT_EQ(DegenerateTriangles(mesh), c.gap ? 2 * (n - 1) : 0u);
        for (std::size_t r = 0; r < 6; ++r) EXPECT_NEAR(mesh.Uv(0)[r].y, c.firstColumnV[r], 1e-6f) << r;
        EXPECT_EQ(platform.outerHeight, -c.localY);
    }
}

TEST(TerrainPlatform, TheSeamColumnsMeetWithTheWholeRepeatCount) {
    TerrainFixture fixture;
    TerrainPlatform& platform = fixture.AddPlatform("Platform", {0, 1, 0}, &fixture.Wall());
    Square(platform);
    fixture.AddView();
    const std::vector<Vector2>& q = platform.internalPoly;
    const std::size_t n = q.size();
    float perimeter = 0;
    for (std::size_t i = 1; i < n; ++i) perimeter += TerrainPlatform::UvDistance(q[i - 1], q[i]);
    const engine::render::Mesh& mesh = platform.mesh();
    for (std::size_t r = 0; r < 6; ++r) {
        EXPECT_EQ(mesh.Positions()[r], mesh.Positions()[(n - 1) * 6 + r]);
        EXPECT_EQ(mesh.Uv(0)[r].x, 0);
        // Texture repeats: the perimeter over the texture's width in units (200 ÷ 100).
        EXPECT_EQ(mesh.Uv(0)[(n - 1) * 6 + r].x, std::ceil(perimeter / 2));
    }
}

TEST(TerrainPlatform, PixelsPerUnitZeroBehavesAsAHundred) {
    const auto build = [](float pixelsPerUnit) {
        TerrainFixture fixture;
        WallBands bands;
        bands.pixelsPerUnit = pixelsPerUnit;
        TerrainPlatform& platform = fixture.AddPlatform("Platform", {0, 1, 0}, &fixture.Wall(bands));
        Square(platform);
        fixture.AddView();
        return std::make_pair(platform.mesh().Positions(), platform.mesh().Uv(0));
    };
    EXPECT_EQ(build(0), build(100));
}

TEST(TerrainPlatform, BrokenInputWritesNoGeometry) {
    struct Case {
        const char* name;
        std::vector<Vector2> control;
        bool material;
        WallBands bands;
        bool top;
        const char* error;
        float localY = 0.5f;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    WallBands noWidth;
    noWidth.width = 0;
    // Every band empty and a level wall (no middle band either).
    WallBands noRows{0, 0, 1, 1, 100, 200};
    const Case cases[] = {
        {"no material", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, false, {}, false, "Terrain platform does not have material!"},
        {"two points", {{-1, -1}, {1, 1}}, true, {}, false, nullptr},
        {"a NaN point", {{-1, -1}, {nan, 1}, {1, 1}, {1, -1}}, true, {}, false, nullptr},
        // The top is still written; the wall has nothing to stand on.
        {"a texture of width 0", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, true, noWidth, true, nullptr},
        {"no rows", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, true, noRows, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainFixture fixture;
        TerrainPlatform& platform = fixture.AddPlatform("Platform", {0, c.localY, 0}, c.material ? &fixture.Wall(c.bands) : nullptr);
        platform.control = c.control;
        platform.jag = 0;
        TerrainMeshGenerator generator(TerrainView::VeryLargeRect);
        platform.GenerateMesh(generator);
        EXPECT_EQ(platform.mesh().VertexCount(), 0u);
        EXPECT_TRUE(generator.zMeshTriangles.empty());
        EXPECT_EQ(generator.mainMeshTriangles.empty(), !c.top);
        if (c.error != nullptr) {
            EXPECT_EQ(fixture.errors, std::vector<std::string>{c.error});
        } else {
            EXPECT_TRUE(fixture.errors.empty());
        }
    }
}

TEST(TerrainPlatform, FloorsAndRayCastsUseTheOutlinesWhereThePlatformStands) {
    TerrainFixture fixture;
    // The view away from the origin: bounds are relative to it, points are world points.
    fixture.viewObject.localPosition = {10, 0, 0};
    TerrainPlatform& raised = fixture.AddPlatform("Raised", {2, 1, 2}, &fixture.Wall());
    Square(raised);
    fixture.AddView();
    float height = 0;
    EXPECT_TRUE(raised.GetFloorHeight({12, 2}, height));
    EXPECT_EQ(height, 1);
    EXPECT_FALSE(raised.GetFloorHeight({16, 2}, height));

    float xMax = -1e9f;
    for (const Vector2 p : raised.internalPoly) xMax = std::max(xMax, p.x);
    Vector3 pos{};
    EXPECT_EQ(raised.Raycast(engine::math::Ray({12, 10, 2}, {0, -1, 0}), pos), TerrainRaycastResult::Hit);
    EXPECT_EQ(pos, (Vector3{12, 1, 2}));
    // Just past the top's edge the ray meets the wall's foot.
    const float x = 12 + xMax + 0.05f;
    EXPECT_EQ(raised.Raycast(engine::math::Ray({x, 10, 2}, {0, -1, 0}), pos), TerrainRaycastResult::Block);
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(raised.Raycast(engine::math::Ray({20, 10, 2}, {0, -1, 0}), pos), TerrainRaycastResult::Miss);
    EXPECT_NEAR(raised.GetDistanceToEdge({12 + xMax + 0.5f, 5, 2}), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace tamrows::client
