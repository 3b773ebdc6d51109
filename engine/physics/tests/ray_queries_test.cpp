#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/physics/shapes.h"

namespace engine::physics {
namespace {

using math::Quaternion;
using math::Ray;
using math::Vector2;
using math::Vector3;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr content::LayerSet kAll{0xFFFFFFFFu};

template <class Shape>
Shape& Place(core::ObjectTable& table, const std::string& name, Vector3 position,
             Quaternion rotation = Quaternion::Identity(), Vector3 scale = {1, 1, 1}) {
    core::SceneObject& object = table.Create(name);
    object.localPosition = position;
    object.localRotation = rotation;
    object.localScale = scale;
    return object.Add<Shape>();
}

std::string Names(std::span<const Hit> hits) {
    std::string names;
    for (const Hit& hit : hits) names += hit.shape->Owner().name + ";";
    return names;
}

// Twelve flat and twelve solid shapes along the ray down +z, one a unit apart; shape 3 of each kind
// is on layer 4, shape 5 disabled, shape 7's object inactive, and shapes 9 and 10 of each kind meet
// the ray at the same distance (the earlier made comes first).
TEST(RayQueriesTest, CastsKeepTheNearestHitsInOrderUpToTheBuffer) {
    core::ObjectTable table;
    std::vector<core::Component*> flat, solid;
    for (int i = 11; i >= 0; --i) {  // made farthest first, so the order is the casts' own work
        const float z = i == 10 ? 9.0f : static_cast<float>(i);
        FlatBox& box = Place<FlatBox>(table, "flat " + std::to_string(i), {0.2f, -0.1f, z + 2});
        box.size = {2, 2};
        flat.insert(flat.begin(), &box);
        SolidBox& cube = Place<SolidBox>(table, "solid " + std::to_string(i), {0, 0, z + 2.5f});
        cube.size = {1, 1, 0.5f};
        solid.insert(solid.begin(), &cube);
    }
    const Ray ray({0, 0, 0}, {0, 0, 1});
    const content::LayerSet notFour{~(1u << 4)};
    {
        // All twelve of each kind are on the ray: the buffers keep the ten nearest.
        std::array<Hit, 10> flatHits, solidHits;
        ASSERT_EQ(RayQueries::CastFlat(ray, kInfinity, kAll, flatHits), 10);
        ASSERT_EQ(RayQueries::Cast(ray, kInfinity, kAll, solidHits), 10);
        EXPECT_EQ(Names(flatHits), "flat 0;flat 1;flat 2;flat 3;flat 4;flat 5;flat 6;flat 7;flat 8;flat 10;");
        EXPECT_EQ(Names(solidHits), "solid 0;solid 1;solid 2;solid 3;solid 4;solid 5;solid 6;solid 7;solid 8;solid 10;");
    }
    for (std::vector<core::Component*>* shapes : {&flat, &solid}) {
        (*shapes)[3]->Owner().SetLayer(4);
        (*shapes)[5]->SetEnabled(false);
        (*shapes)[7]->Owner().SetActive(false);
    }

    struct Case {
        float maxDistance;
        content::LayerSet mask;
        std::size_t buffer;
        std::string flat, solid;
    };
    const std::vector<Case> cases = {
        {kInfinity, notFour, 10, "flat 0;flat 1;flat 2;flat 4;flat 6;flat 8;flat 10;flat 9;flat 11;",
         "solid 0;solid 1;solid 2;solid 4;solid 6;solid 8;solid 10;solid 9;solid 11;"},
        {kInfinity, kAll, 10, "flat 0;flat 1;flat 2;flat 3;flat 4;flat 6;flat 8;flat 10;flat 9;flat 11;",
         "solid 0;solid 1;solid 2;solid 3;solid 4;solid 6;solid 8;solid 10;solid 9;solid 11;"},
        {kInfinity, kAll, 4, "flat 0;flat 1;flat 2;flat 3;", "solid 0;solid 1;solid 2;solid 3;"},
        // A 10-unit cast stops at 10: flat 8 lies at 10, solid 8's face at 10.25.
        {10, kAll, 10, "flat 0;flat 1;flat 2;flat 3;flat 4;flat 6;flat 8;", "solid 0;solid 1;solid 2;solid 3;solid 4;solid 6;"},
        {kInfinity, {1u << 4}, 10, "flat 3;", "solid 3;"},
        {kInfinity, kAll, 0, "", ""},
        {-1, kAll, 10, "", ""},
        {std::numeric_limits<float>::quiet_NaN(), kAll, 10, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxDistance) + " " + std::to_string(c.buffer));
        std::vector<Hit> flatHits(c.buffer), solidHits(c.buffer);
        const int flatCount = RayQueries::CastFlat(ray, c.maxDistance, c.mask, flatHits);
        const int solidCount = RayQueries::Cast(ray, c.maxDistance, c.mask, solidHits);
        EXPECT_EQ(Names(std::span(flatHits).first(flatCount)), c.flat);
        EXPECT_EQ(Names(std::span(solidHits).first(solidCount)), c.solid);
    }

    std::array<Hit, 10> hits;
    ASSERT_EQ(RayQueries::Cast(ray, kInfinity, kAll, hits), 10);
    EXPECT_FLOAT_EQ(hits[0].distance, 2.25f);
    EXPECT_EQ(hits[0].point, (Vector3{0, 0, 2.25f}));
    EXPECT_EQ(hits[0].normal, (Vector3{0, 0, -1}));
    ASSERT_EQ(RayQueries::CastFlat(ray, kInfinity, kAll, hits), 10);
    EXPECT_FLOAT_EQ(hits[1].distance, 3);
    EXPECT_EQ(hits[1].normal, (Vector3{0, 0, -1}));

    // Rays that are not finite meet nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Ray& bad : {Ray({nan, 0, 0}, {0, 0, 1}), Ray({0, 0, 0}, {0, nan, 1}), Ray({0, kInfinity, 0}, {0, 0, 1}),
                           Ray({0, 0, 0}, {0, 0, 0})}) {
        EXPECT_EQ(RayQueries::Cast(bad, kInfinity, kAll, hits), 0);
        EXPECT_EQ(RayQueries::CastFlat(bad, kInfinity, kAll, hits), 0);
    }
}

TEST(FlatShapeTest, ARayMeetsAFlatShapeInItsObjectsZPlaneWhereTheShapeContainsThePoint) {
    core::ObjectTable table;
    // A 4 × 2 box turned 90 degrees about z and doubled: 4 wide along x, 8 tall along y around (10, 0).
    FlatBox& box = Place<FlatBox>(table, "Box", {10, 0, 5}, Quaternion::FromEuler(0, 0, 90), {2, 2, 1});
    box.offset = {0, 0};
    box.size = {4, 2};
    FlatPolygon& triangle = Place<FlatPolygon>(table, "Triangle", {0, 0, -3});
    triangle.points = {{0, 0}, {4, 0}, {0, 4}};

    struct Case {
        const FlatShape* shape;
        Ray ray;
        bool hits;
        float distance;
    };
    const std::vector<Case> cases = {
        {&box, Ray({10, 3.9f, 0}, {0, 0, 1}), true, 5},
        {&box, Ray({11.9f, 0, 0}, {0, 0, 1}), true, 5},
        {&box, Ray({12.1f, 0, 0}, {0, 0, 1}), false, 0},  // outside the turned box's width
        {&box, Ray({10, 4.1f, 0}, {0, 0, 1}), false, 0},
        {&box, Ray({10, 0, 10}, {0, 0, -1}), true, 5},   // from the far side
        {&box, Ray({10, 0, 6}, {0, 0, 1}), false, 0},    // the plane lies behind
        {&box, Ray({10, 0, 0}, {1, 0, 0}), false, 0},    // parallel
        {&box, Ray({7, 0, 2}, {1, 0, 1}), true, 3 * std::sqrt(2.0f)},
        {&triangle, Ray({1, 1, -10}, {0, 0, 1}), true, 7},
        {&triangle, Ray({3, 3, -10}, {0, 0, 1}), false, 0},  // beyond the long edge
        {&triangle, Ray({-0.5f, 1, -10}, {0, 0, 1}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape->Owner().name + " from (" + std::to_string(c.ray.origin().x) + ", " +
                     std::to_string(c.ray.origin().y) + ", " + std::to_string(c.ray.origin().z) + ")");
        const std::optional<Hit> hit = c.shape->Intersect(c.ray, kInfinity);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-5);
        EXPECT_NEAR(hit->point.z, c.shape->Owner().Position().z, 1e-5);
        EXPECT_TRUE(c.shape->Contains({hit->point.x, hit->point.y}));
        EXPECT_EQ(hit->normal, (Vector3{0, 0, c.ray.direction().z > 0 ? -1.0f : 1.0f}));
        EXPECT_FALSE(c.shape->Intersect(c.ray, c.distance * 0.99f).has_value());
    }
    EXPECT_TRUE(box.Contains({8.1f, -3.9f}));
    EXPECT_FALSE(box.Contains({7.9f, 0}));

    // Under three points a polygon contains nothing, even a point it runs through.
    triangle.points = {{0, 0}, {4, 0}};
    EXPECT_FALSE(triangle.Contains({0, 0}));
    EXPECT_FALSE(triangle.Intersect(Ray({1, 0, -10}, {0, 0, 1}), kInfinity).has_value());
    triangle.points = {};
    EXPECT_FALSE(triangle.Contains({0, 0}));

    const math::Box bounds = box.WorldBounds();
    EXPECT_NEAR(bounds.min().x, 8, 1e-5);
    EXPECT_NEAR(bounds.max().x, 12, 1e-5);
    EXPECT_NEAR(bounds.min().y, -4, 1e-5);
    EXPECT_NEAR(bounds.max().y, 4, 1e-5);
    EXPECT_EQ(bounds.extents.z, 0);
}

// Whether `box` holds `p` (with a little room for rounding).
bool Holds(const math::Box& box, Vector3 p) {
    const Vector3 lo = box.min(), hi = box.max();
    const float e = 2e-3f;  // a few steps of a float near 5000
    return p.x >= lo.x - e && p.x <= hi.x + e && p.y >= lo.y - e && p.y <= hi.y + e && p.z >= lo.z - e && p.z <= hi.z + e;
}

TEST(SolidShapeTest, TurnedScaledBoxesAndMeshesAreHitFarAwayAndTheirBoundsHoldEveryCorner) {
    core::ObjectTable table;
    core::SceneObject& parent = table.Create("Parent");
    parent.localPosition = {0, 0, 5000};
    parent.localRotation = Quaternion::FromEuler(0, 30, 0);
    core::SceneObject& object = table.Create("Box", &parent);
    object.localRotation = Quaternion::FromEuler(20, 45, 10);
    object.localScale = {2, 0.5f, 3};
    SolidBox& box = object.Add<SolidBox>();
    box.centre = {1, 0, 0};
    box.size = {2, 4, 1};

    const Vector3 centre = object.ToWorldPoint(box.centre);
    const Vector3 from{3, 7, -2};
    const Ray ray(from, centre - from);
    const std::optional<Hit> hit = box.Intersect(ray, kInfinity);
    ASSERT_TRUE(hit.has_value());
    EXPECT_GT(hit->distance, 4990);
    EXPECT_LT(hit->distance, math::Distance(from, centre));
    // The hit lies on the box's surface: one local coordinate at its face.
    const Vector3 local = object.ToLocalPoint(hit->point) - box.centre;
    const float onFace = std::max({std::fabs(local.x) / 1, std::fabs(local.y) / 2, std::fabs(local.z) / 0.5f});
    EXPECT_NEAR(onFace, 1, 1e-2);
    EXPECT_NEAR(math::Length(hit->normal), 1, 1e-5);
    EXPECT_LT(math::Dot(hit->normal, ray.direction()), 0);
    EXPECT_FALSE(box.Intersect(ray, hit->distance - 1).has_value());
    // Starting inside, the ray meets no face on its way in.
    EXPECT_FALSE(box.Intersect(Ray(centre, {0, 1, 0}), kInfinity).has_value());

    const math::Box bounds = box.WorldBounds();
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = box.centre + Vector3{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.0f : -2.0f, (i & 4) ? 0.5f : -0.5f};
        EXPECT_TRUE(Holds(bounds, object.ToWorldPoint(corner))) << i;
    }

    // A mesh of two triangles (a unit square in x–y), turned and far away.
    SolidMesh& mesh = Place<SolidMesh>(table, "Mesh", {-300, 200, 8000}, Quaternion::FromEuler(0, 0, 30), {5, 5, 5});
    mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    const Vector3 target = mesh.Owner().ToWorldPoint({0.7f, 0.2f, 0});
    for (const Vector3 start : {Vector3{0, 0, 0}, Vector3{-300, 200, 9000}}) {
        const Ray toward(start, target - start);
        const std::optional<Hit> meshHit = mesh.Intersect(toward, kInfinity);
        ASSERT_TRUE(meshHit.has_value());
        EXPECT_NEAR(meshHit->distance, math::Distance(start, target), 1e-2);
        EXPECT_NEAR(std::fabs(meshHit->normal.z), 1, 1e-5);
        EXPECT_LT(math::Dot(meshHit->normal, toward.direction()), 0);
    }
    const Vector3 outside = mesh.Owner().ToWorldPoint({1.2f, 0.5f, 0});
    EXPECT_FALSE(mesh.Intersect(Ray({0, 0, 0}, outside), kInfinity).has_value());
    const math::Box meshBounds = mesh.WorldBounds();
    for (const Vector3 v : mesh.Vertices()) EXPECT_TRUE(Holds(meshBounds, mesh.Owner().ToWorldPoint(v)));

    // A bad index is refused when set, and the triangles stay as they were.
    for (const std::vector<int>& bad : {std::vector<int>{0, 1, 4}, std::vector<int>{0, 1, -1}, std::vector<int>{0, 1}}) {
        EXPECT_THROW(mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, bad), std::invalid_argument);
    }
    try {
        mesh.SetTriangles({{0, 0, 0}}, {0, 0, 7});
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "SolidMesh: index 7 (entry 2) is outside the 1 vertices");
    }
    EXPECT_EQ(mesh.Indices().size(), 6u);

    // A zero scale leaves nothing to hit.
    object.localScale = {0, 1, 1};
    EXPECT_FALSE(box.Intersect(ray, kInfinity).has_value());
}

}  // namespace
}  // namespace engine::physics
