#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "client/visuals/geometry/chunk_map.h"
#include "client/visuals/geometry/poly_bezier.h"
#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "client/visuals/geometry/snap_object.h"
#include "engine/core/object_table.h"
#include "engine/math/quaternion.h"
#include "engine/render/display.h"
#include "engine/ui/ui_mesh.h"

namespace tamrows::client {
namespace {

using engine::math::Rect;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;
using Indices = std::vector<std::int32_t>;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MeshHelpers, StripsFansAndSortedTriangles) {
    struct Case {
        const char* what;
        void (*add)(Indices&);
        Indices expected;
    };
    const Case cases[] = {
        {"strip quads from the start gap", [](Indices& i) { RuntimeGeneratedMesh::AddStripQuads(i, 10, 14, -1); },
         {10, 14, 11, 15, 11, 14, 11, 15, 12, 16, 12, 15, 12, 16, 13, 17, 13, 16}},
        {"strip quads by count", [](Indices& i) { RuntimeGeneratedMesh::AddStripQuads(i, 0, 5, 2); }, {0, 5, 1, 6, 1, 5}},
        {"strip of one pair makes nothing", [](Indices& i) { RuntimeGeneratedMesh::AddStripQuads(i, 0, 5, 1); }, {}},
        {"strip with the right side first", [](Indices& i) { RuntimeGeneratedMesh::AddStripQuads(i, 5, 0, -1); }, {}},
        {"convex fan from the last vertex", [](Indices& i) { RuntimeGeneratedMesh::AddConvexPolygon(i, 2, 5); },
         {6, 2, 3, 6, 3, 4, 6, 4, 5}},
        {"convex triangle", [](Indices& i) { RuntimeGeneratedMesh::AddConvexPolygon(i, 0, 3); }, {2, 0, 1}},
        {"convex of two vertices", [](Indices& i) { RuntimeGeneratedMesh::AddConvexPolygon(i, 0, 2); }, {}},
        {"convex of none", [](Indices& i) { RuntimeGeneratedMesh::AddConvexPolygon(i, 0, 0); }, {}},
    };
    for (const Case& c : cases) {
        Indices indices{99};  // appended after what is there
        c.add(indices);
        Indices expected{99};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(indices, expected) << c.what;
    }

    // Three triangles at heights 5, 1 and 3 along y; sorting by y keeps each one's corner order.
    const std::vector<Vector3> positions{{0, 5, 0}, {1, 5, 0}, {0, 5, 1}, {0, 1, 0}, {1, 1, 0},
                                         {0, 1, 1}, {0, 3, 0}, {1, 3, 0}, {0, 3, 1}};
    Indices triangles{0, 2, 1, 4, 3, 5, 8, 7, 6};
    RuntimeGeneratedMesh::SortTriangles(triangles, positions, {0, 1, 0});
    EXPECT_EQ(triangles, (Indices{4, 3, 5, 8, 7, 6, 0, 2, 1}));
    RuntimeGeneratedMesh::SortTriangles(triangles, positions, {0, -1, 0});
    EXPECT_EQ(triangles, (Indices{0, 2, 1, 8, 7, 6, 4, 3, 5}));
    // A triangle naming a missing vertex goes last; a partial one stays at the end; none is empty.
    Indices broken{0, 1, 42, 3, 4, 5, 7};
    RuntimeGeneratedMesh::SortTriangles(broken, positions, {0, 1, 0});
    EXPECT_EQ(broken, (Indices{3, 4, 5, 0, 1, 42, 7}));
    Indices none;
    RuntimeGeneratedMesh::SortTriangles(none, positions, {0, 1, 0});
    EXPECT_TRUE(none.empty());
}

// A generated mesh of one triangle per rebuild, counting its rebuilds.
class CountingMesh : public RuntimeGeneratedMesh {
public:
    int rebuilds = 0;
    void Recalculate() override {
        RuntimeGeneratedMesh::Recalculate();
        ++rebuilds;
    }
};

TEST(MeshHelpers, ValidateRebuildsOnlyAMeshThatExistsOrIsShown) {
    engine::core::ObjectTable table;
    // A created object rebuilds its own mesh.
    engine::core::SceneObject& built = table.Create("built");
    auto& own = built.Add<CountingMesh>();
    ASSERT_EQ(own.rebuilds, 1);
    own.DoValidate();
    EXPECT_EQ(own.rebuilds, 2);

    // Not yet created: without a shown mesh nothing is built; with one (a copy's leftover display)
    // the component builds its own and shows it instead.
    engine::core::SceneObject& waiting = table.Create("waiting");
    waiting.SetActive(false);
    auto& later = waiting.Add<CountingMesh>();
    later.DoValidate();
    EXPECT_EQ(later.rebuilds, 0);
    EXPECT_EQ(later.mesh(), nullptr);
    engine::render::Mesh leftover("leftover");
    waiting.Add<engine::render::MeshDisplay>().mesh = &leftover;
    later.DoValidate();
    EXPECT_EQ(later.rebuilds, 1);
    ASSERT_NE(later.mesh(), nullptr);
    EXPECT_EQ(waiting.Get<engine::render::MeshDisplay>()->mesh, later.mesh());
}

TEST(ChunkMap, FindsTheItemsOfTheChunksARectangleTouches) {
    ChunkMap<int> map(10);
    struct Placement {
        Vector2 at;
        Vector2Int chunk;
    };
    const Placement placements[] = {
        {{0, 0}, {0, 0}}, {{5, 5}, {0, 0}},     // a half goes to the even chunk
        {{15, 0}, {2, 0}}, {{14.9f, 0}, {1, 0}},
        {{-5, -25}, {0, -2}}, {{-16, 4}, {-2, 0}},
    };
    int value = 0;
    for (const Placement& p : placements) {
        EXPECT_EQ(map.ToChunkPos(p.at), p.chunk) << p.at.x << ", " << p.at.y;
        map.Add(p.at, value++);
    }

    struct Query {
        Rect rect;
        std::vector<int> candidates;
    };
    const Query queries[] = {
        {{-1, -1, 2, 2}, {0, 1}},
        {{0, 0, 15, 0}, {0, 1, 3, 2}},     // x outer, y inner: chunk (1, 0) before (2, 0)
        {{-20, -30, 40, 40}, {5, 4, 0, 1, 3, 2}},
        {{100, 100, 5, 5}, {}},
        {{30, 0, -20, 0}, {}},             // a reversed span covers nothing
        {{-1e9f, -1e9f, 2e9f, 2e9f}, {5, 4, 0, 1, 3, 2}},  // 10^16 chunks: walks the map, same order
        {{-kInf, -kInf, kInf, kInf}, {}},  // no finite chunk: the runtime's conversion's one chunk
    };
    for (const Query& q : queries) {
        std::vector<int> found;
        map.PopuplateCandidates(q.rect, found);
        EXPECT_EQ(found, q.candidates) << q.rect.x << ", " << q.rect.y << " " << q.rect.width;
    }

    // One point's chunk as a view: the items of that chunk in the order added, none off the map.
    const std::span<const int> near = map.ItemsAt({-4, 3});
    EXPECT_EQ(std::vector<int>(near.begin(), near.end()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(map.ItemsAt({100, 100}).empty());

    map.Remove({1, 1}, 1);
    map.Remove({1, 1}, 77);   // not there
    map.Remove({500, 0}, 0);  // no such chunk
    std::vector<int> found;
    map.PopuplateCandidates({0, 0, 0, 0}, found);
    EXPECT_EQ(found, (std::vector<int>{0}));
    map.Clear();
    found.clear();
    map.PopuplateCandidates({-1e9f, -1e9f, 2e9f, 2e9f}, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(map.chunks().empty());

    // A chunk size of 0 puts everything in one chunk instead of failing.
    ChunkMap<int> flat(0);
    flat.Add({3, 4}, 1);
    flat.Add({-3, 9}, 2);
    EXPECT_EQ(flat.chunks().size(), 1u);
}

TEST(SnapObject, PointsFollowThePositionAndUndoTheRotation) {
    engine::core::ObjectTable table;
    engine::core::SceneObject& object = table.Create("snap");
    object.SetPosition({10, 1, 5});
    object.SetRotation(engine::math::Quaternion::FromEuler(0, 90, 0));
    auto& snap = object.Add<SnapObject>();
    snap.snapPoints = {{1, 0, 0}, {0, 2, 0}};
    const std::vector<Vector3> points = snap.points();
    ASSERT_EQ(points.size(), 2u);
    // The inverse of a quarter turn about y takes +x to +z: d = (0, 0, 1), mirrored in z.
    EXPECT_NEAR(points[0].x, 10, 1e-5);
    EXPECT_NEAR(points[0].y, 1, 1e-5);
    EXPECT_NEAR(points[0].z, 4, 1e-5);
    EXPECT_NEAR(points[1].y, 3, 1e-5);
    snap.snapPoints.clear();
    EXPECT_TRUE(snap.points().empty());
}

TEST(BezierHelpers, StraightLinesGroundLevelAndRibbons) {
    const BezierCurveDescription line = BezierCurveDescription::MakeStraightLineCurve({0, 0, 0}, {6, 0, 0});
    EXPECT_EQ(line.p1, (Vector3{2, 0, 0}));
    EXPECT_EQ(line.p2, (Vector3{4, 0, 0}));
    EXPECT_FLOAT_EQ(line.EstimateLength(), 6);
    const BezierCurveDescription point = BezierCurveDescription::MakeStraightLineCurve({1, 2, 3}, {1, 2, 3});
    EXPECT_FLOAT_EQ(point.EstimateLength(), 0);

    PolyBezier curve;
    curve.points = {{{1, 5, 1}, {0, 2, -1}, {0, -3, 1}}, {{4, -1, 0}, {1, 1, 1}, {1, 1, 1}}};
    curve.SetGroundLevel(0.5f);
    for (const CurvePoint& p : curve.points) {
        EXPECT_EQ(p.pos.y, 0.5f);
        EXPECT_EQ(p.c0.y, 0);
        EXPECT_EQ(p.c1.y, 0);
    }
    EXPECT_EQ(curve.points[0].pos.x, 1);
    EXPECT_EQ(curve.points[0].c0.z, -1);

    // A ribbon of half width 1 along the x axis: 42 vertices, the left side at z = +1, 40 triangles.
    engine::ui::UiMeshBuilder builder;
    builder.AddVertex({});  // cleared first
    const float length = line.GeneratePath(builder, 1, 0.5f);
    EXPECT_FLOAT_EQ(length, 6);
    ASSERT_EQ(builder.vertices.size(), 42u);
    ASSERT_EQ(builder.triangles.size(), 120u);
    EXPECT_NEAR(builder.vertices[0].position.z, 1, 1e-5);
    EXPECT_NEAR(builder.vertices[1].position.z, -1, 1e-5);
    EXPECT_EQ(builder.vertices[0].uv0, (Vector2{0, 0}));
    EXPECT_EQ(builder.vertices[41].uv0.y, 1);
    EXPECT_NEAR(builder.vertices[41].uv0.x, 3, 1e-4);
    EXPECT_EQ(builder.vertices[7].color, (engine::math::Color32{255, 255, 255, 255}));
    EXPECT_EQ((std::vector<std::uint32_t>(builder.triangles.end() - 6, builder.triangles.end())),
              (std::vector<std::uint32_t>{38, 39, 40, 40, 39, 41}));
    // A curve collapsed to a point gives a ribbon of zero width and length, never NaN.
    EXPECT_NEAR(point.GeneratePath(builder, 1, 1), 0, 1e-4);
    for (const engine::ui::UiVertex& v : builder.vertices) {
        EXPECT_NEAR(engine::math::Distance(v.position, Vector3{1, 2, 3}), 0, 1e-5);
        EXPECT_TRUE(std::isfinite(v.uv0.x));
    }
}

}  // namespace
}  // namespace tamrows::client
