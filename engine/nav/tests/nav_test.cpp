/*
 * Builds small navigation meshes from flat floors and box blockers, then checks paths, surface
 * samples, casts, refused updates and walking agents against values worked out by plain geometry.
 * The fixture keeps one NavData registered with the host's NavWorld. Tests refill it with
 * UpdateSync and then query through the world, so a rebuilt mesh is seen without registering
 * again. Agent tests put an agent down, give it a path and step the host frame by frame. The last
 * test adds an animation whose events record where the agent stands, to pin the order of work
 * inside a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip_events.h"
#include "engine/host/test_world.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav.h"

namespace engine::nav {
namespace {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

constexpr AreaMask kFloor = 1;  // area 0 only
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float Distance(Vector3 a, Vector3 b) { return std::sqrt(math::SquaredLength(a - b)); }
// Ignores height, for checks that are about where a point lies on the floor and not how high the
// built surface came out there.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A flat square of `side` at height 0 in its own space.
render::Mesh Plane(float sideX, float sideZ) {
    render::Mesh mesh("plane");
    const float x = sideX / 2, z = sideZ / 2;
    mesh.SetPositions({{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}});
    // Both triangles are wound so that the cross product of their first two edges points up (+y);
    // the two must agree for the square to face one way.
    mesh.SetIndices(0, {0, 2, 1, 0, 3, 2});
    return mesh;
}

BuildSource Floor(const render::Mesh& mesh, Vector3 at = {}) {
    BuildSource source;
    // The source keeps the mesh's address, so the mesh has to outlive every update that uses the
    // source.
    source.mesh = &mesh;
    source.placement = Matrix4x4::Compose(at, Quaternion::Identity(), {1, 1, 1});
    return source;
}

// A rectangle blocker of `sizeX` × `sizeY` turned `degrees` about the vertical, its box 0.2 larger.
BuildSource Blocker(Vector3 center, float sizeX, float sizeY, float degrees) {
    BuildSource source;
    // sizeY runs along z, and the box is 1 high. The extra 0.2 is split between two sides, so the
    // box reaches 0.1 past the rectangle: a sizeX of 4 gives edges at ±2.1.
    source.size = {sizeX + 0.2f, 1, sizeY + 0.2f};
    source.placement = Matrix4x4::Compose(center, Quaternion::FromEuler(0, degrees, 0), {1, 1, 1});
    // Area 1 is outside kFloor, so queries with that mask must avoid the box while kAllAreas may
    // cross it.
    source.area = 1;
    return source;
}

// The corners of a blocker's rectangle (grown by `grow` a side) in x–z, placed as its box.
std::vector<Vector3> Footprint(Vector3 center, float sizeX, float sizeY, float degrees, float grow) {
    const Matrix4x4 placement = Matrix4x4::Compose(center, Quaternion::FromEuler(0, degrees, 0), {1, 1, 1});
    const float hx = sizeX / 2 + grow, hz = sizeY / 2 + grow;
    std::vector<Vector3> corners;
    // The corners run round the rectangle in order, which Inside needs because it treats
    // neighbours in the list as edges.
    for (auto [x, z] : {std::pair{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}}) {
        Vector3 corner = placement.MapPoint({x, 0, z});
        corner.y = 0;
        corners.push_back(corner);
    }
    return corners;
}

// A point is inside when it lies on the same side of every edge. Zero counts as negative, and with
// Footprint's corner order the interior is positive, so a point exactly on an edge counts as
// outside and a path may touch the outline.
bool Inside(const std::vector<Vector3>& convex, Vector3 p) {
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < convex.size(); ++i) {
        const Vector3 a = convex[i], b = convex[(i + 1) % convex.size()];
        const float cross = (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
        (cross > 0 ? positive : negative) = true;
    }
    return !(positive && negative);
}

// The shortest way from a to b round a convex polygon (a and b outside it): the shorter of the two
// chains of the hull of a, b and the corners between a and b.
float WayRound(Vector3 a, Vector3 b, const std::vector<Vector3>& convex) {
    std::vector<Vector3> points = convex;
    points.push_back(a);
    points.push_back(b);
    // The chain building below needs the points sorted by x, with z deciding ties.
    std::sort(points.begin(), points.end(), [](Vector3 p, Vector3 q) { return p.x < q.x || (p.x == q.x && p.z < q.z); });
    const auto cross = [](Vector3 o, Vector3 p, Vector3 q) { return (p.x - o.x) * (q.z - o.z) - (p.z - o.z) * (q.x - o.x); };
    std::vector<Vector3> hull;
    // One pass builds the chain on one side of the hull and the next, over the reversed points,
    // the other side.
    for (int pass = 0; pass < 2; ++pass) {
        // Points kept by the first pass lie below start, so the second pass cannot pop them.
        const std::size_t start = hull.size();
        for (const Vector3& p : points) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
            hull.push_back(p);
        }
        // The last point of a pass is the first of the next one, so it is dropped here to appear
        // once.
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    // Finds a and b by exact equality, so both must be corners of the hull.
    const auto at = [&](Vector3 p) { return std::find(hull.begin(), hull.end(), p) - hull.begin(); };
    const std::size_t n = hull.size(), ia = static_cast<std::size_t>(at(a)), ib = static_cast<std::size_t>(at(b));
    float one = 0, all = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float edge = FlatDistance(hull[i], hull[(i + 1) % n]);
        all += edge;
        // Edge i belongs to the chain from a to b when its offset from a is smaller than b's.
        // Adding n undoes the unsigned wrap. With n = 5, ia = 3 and ib = 1, b's offset is 3, so
        // edges 3, 4 and 0 (offsets 0, 1 and 2) count and edges 1 and 2 do not.
        if ((i - ia + n) % n < (ib - ia + n) % n) one += edge;
    }
    return std::min(one, all - one);
}

// A path of no corners or of one has length 0.
float PathLength(const NavPath& path) {
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);
    return length;
}

// 20 × 20 floor at the origin, the bounds round it, its data registered in the host's navigation.
struct NavFixture : ::testing::Test {
    // The order of the members matters: nav refers into world, and registration is made from nav
    // and data. Destruction runs backwards, so the registration goes before the data and the data
    // before the world.
    host::testing::World world;
    NavWorld& nav = world.host().Nav();
    render::Mesh plane = Plane(20, 20);
    BuildSettings settings;
    // Centre and half extents: the box runs from -10.5 to 10.5 in x and z, half a unit past the
    // floor's edge.
    math::Box bounds{{0, 0, 0}, {10.5f, 5, 10.5f}};
    NavData data;
    NavWorld::Registration registration = nav.Add(data);

    // FindPath's result is dropped here, as the tests read the outcome from the path's status.
    NavPath Path(Vector3 from, Vector3 to, AreaMask mask = kFloor) {
        NavPath path;
        nav.FindPath(from, to, mask, path);
        return path;
    }
    NavigationAgent& Agent(const std::string& name) {
        NavigationAgent& agent = world.host().Table().Create(name).Add<NavigationAgent>();
        agent.baseOffset = -0.2f;
        // At 60 steps a second this allows a change of about 1.67 per step, so an agent reaches
        // its speed of 2 in two steps and timings stay close to distance over speed.
        agent.acceleration = 100;
        agent.radius = 0.3f;
        agent.angularSpeed = 400;
        agent.speed = 2.0f;
        agent.stoppingDistance = 0.1f;
        return agent;
    }
    // Warps first and plans from nextPosition, so that the path starts where the agent really
    // landed. A failed ASSERT leaves only this helper; the calling test goes on.
    void Walk(NavigationAgent& agent, Vector3 from, Vector3 to) {
        ASSERT_TRUE(agent.Warp(from));
        ASSERT_TRUE(agent.SetPath(Path(agent.nextPosition(), to)));
    }
};

TEST_F(NavFixture, PathsGoRoundBlockersCloseToTheShortestWay) {
    struct Case {
        Vector3 center;
        float sizeX, sizeY, degrees;
        Vector3 from, to;
    };
    const Case cases[] = {
        {{0, 0, 0}, 4, 2, 45, {-6, 0, 0}, {6, 0, 0}},
        {{0, 0, 0}, 6, 1, 0, {0, 0, -5}, {0, 0, 5}},
        {{1, 0, -1}, 3, 3, 45, {-5, 0, -1}, {6, 0, -1}},
        {{1, 0, -1}, 3, 3, 45, {-5, 0, -5}, {6, 0, 4}},
        {{-2, 0, 3}, 8, 0.6f, 30, {-2, 0, -2}, {-2, 0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blocker " << c.sizeX << "x" << c.sizeY << " at " << c.degrees << " degrees");
        // Each case rebuilds the same registered data, replacing the blocker of the case before.
        data.UpdateSync({Floor(plane), Blocker(c.center, c.sizeX, c.sizeY, c.degrees)}, settings, bounds);
        const NavPath path = Path(c.from, c.to);
        ASSERT_EQ(path.status, PathStatus::Complete);
        // Two ends and at least one bend, since the blocker lies across the straight line in every
        // case.
        ASSERT_GE(path.corners.size(), 3u);
        // The bare rectangle, 0.1 smaller on each side than the box that was built, which leaves
        // room for the mesh's edge to be slightly off.
        const std::vector<Vector3> object = Footprint(c.center, c.sizeX, c.sizeY, c.degrees, 0);
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            // Both ends of the segment are sampled too, so the corners themselves are checked.
            for (int k = 0; k <= 50; ++k) {
                const Vector3 p = path.corners[i - 1] + (path.corners[i] - path.corners[i - 1]) * (k / 50.0f);
                EXPECT_FALSE(Inside(object, p)) << "segment " << i << " enters at " << p.x << ", " << p.z;
            }
        }
        // Grown by 0.1 to match the built box. For the 6 × 1 blocker the way goes by (3.1, -0.6)
        // and (3.1, 0.6): 5.38 + 1.2 + 5.38, about 11.96 against 10 straight through, with a
        // tolerance of about 0.6.
        const float shortest = WayRound(c.from, c.to, Footprint(c.center, c.sizeX, c.sizeY, c.degrees, 0.1f));
        EXPECT_NEAR(PathLength(path), shortest, 0.05f * shortest);
    }
}

TEST_F(NavFixture, AreasStayInTheMeshAndMasksChooseThem) {
    render::Mesh upper = Plane(6, 6);
    BuildSource cloud;
    cloud.size = {1.53f, 2000, 1.1475f};
    // Centred at height 1000 and 2000 tall, the box spans heights 0 to 2000 and so cuts the floor
    // at 0 as well as the one at 3.
    cloud.placement = Matrix4x4::Compose({5, 0 + 1000, 5}, Quaternion::Identity(), {1, 1, 1});
    cloud.area = 1;
    data.UpdateSync({Floor(plane), Floor(upper, {5, 3, 5}), Blocker({0, 0, 0}, 4, 2, 0), cloud}, settings, bounds);

    // The cast over all areas crosses the blocker; over area 0 it stops at the box's edge (x = −2.1).
    const SurfaceRay all = nav.SurfaceRaycast({-6, 0, 0}, {6, 0, 0}, kAllAreas);
    EXPECT_FALSE(all.stopped);
    EXPECT_NEAR(all.point.x, 6, 1e-4);
    const SurfaceRay floor = nav.SurfaceRaycast({-6, 0, 0}, {6, 0, 0}, kFloor);
    EXPECT_TRUE(floor.stopped);
    EXPECT_NEAR(floor.point.x, -2.1f, 0.2f);

    // The cloud cuts both floors over its cell: area-0 samples land outside it, all-area ones inside.
    for (float height : {0.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "floor at " << height);
        // The point is in the middle of the cut, so the masked sample has to move sideways. The
        // range of 5 would also reach the other floor 3 away, which the height check below rules
        // out.
        const SampleHit masked = nav.SampleNearest({5, height, 5}, 5, kFloor);
        ASSERT_TRUE(masked.hit);
        EXPECT_NEAR(masked.position.y, height, 0.15f);
        // Outside the box on one axis is enough. The limits are half its size, 1.53 / 2 and 1.1475
        // / 2, less 0.2 of slack for the mesh's edge.
        EXPECT_TRUE(std::abs(masked.position.x - 5) >= 0.765f - 0.2f || std::abs(masked.position.z - 5) >= 0.574f - 0.2f)
            << masked.position.x << ", " << masked.position.z;
        const SampleHit any = nav.SampleNearest({5, height, 5}, 5, kAllAreas);
        ASSERT_TRUE(any.hit);
        EXPECT_LT(FlatDistance(any.position, {5, 0, 5}), 0.05f);
    }
}

TEST_F(NavFixture, SamplesReachOnlyWhatIsBuiltAndRegistered) {
    data.UpdateSync({Floor(plane)}, settings, bounds);
    struct Case {
        Vector3 point;
        float maxDistance;
        bool hit;
    };
    // The floor is at height 0, so a point 0.9 above it is found within 1.0 and not within 0.5. A
    // NaN height or range finds nothing, and x = 30 is 20 past the floor's edge.
    const Case cases[] = {
        {{2, 0.9f, 3}, 1.0f, true},      {{2, 0.9f, 3}, 0.5f, false}, {{2, 4, 3}, 5.0f, true},
        {{2, kNaN, 3}, 5.0f, false},     {{2, 0.9f, 3}, kNaN, false}, {{30, 0, 0}, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << " within " << c.maxDistance);
        const SampleHit hit = nav.SampleNearest(c.point, c.maxDistance, kFloor);
        ASSERT_EQ(hit.hit, c.hit);
        if (c.hit) {
            // Straight above a floor at height 0, the distance found is the point's own height.
            EXPECT_NEAR(hit.distance, c.point.y, 0.1f);
            EXPECT_LT(FlatDistance(hit.position, c.point), 1e-3f);
        }
    }
    EXPECT_FALSE(nav.SampleNearest({2, 0, 3}, 1, 1u << 5).hit) << "no polygon of area 5";

    // This floor spans x from 90 to 110, while the bounds end at 10.5.
    BuildSource far = Floor(plane, {100, 0, 0});
    const struct {
        const char* name;
        std::vector<BuildSource> sources;
    } empties[] = {{"a box only", {Blocker({0, 0, 0}, 4, 4, 0)}}, {"a floor outside the bounds", {far}}, {"nothing", {}}};
    for (const auto& empty : empties) {
        SCOPED_TRACE(empty.name);
        // An update that builds nothing is accepted and replaces the old mesh, unlike a refused
        // one, which throws and keeps it.
        data.UpdateSync(empty.sources, settings, bounds);
        EXPECT_EQ(data.PolygonCount(), 0);
        EXPECT_FALSE(nav.SampleNearest({0, 0, 0}, 5, kAllAreas).hit);
        EXPECT_EQ(Path({0, 0, 0}, {1, 0, 1}).status, PathStatus::Invalid);
    }

    // The floor is built again and sampled once, so that the miss after Remove can come only from
    // the registration.
    data.UpdateSync({Floor(plane)}, settings, bounds);
    ASSERT_TRUE(nav.SampleNearest({0, 0, 0}, 1, kFloor).hit);
    registration.Remove();
    EXPECT_FALSE(nav.SampleNearest({0, 0, 0}, 1, kFloor).hit);
    // With no mesh to cross, a cast reports that it was stopped.
    EXPECT_TRUE(nav.SurfaceRaycast({0, 0, 0}, {1, 0, 0}, kFloor).stopped);
    EXPECT_FALSE(registration.registered());
    EXPECT_TRUE(world.UnexpectedErrors().empty());

    // A registration may outlive its world, and its data registered again answer.
    auto other = std::make_unique<NavWorld>(world.host().Loop());
    NavWorld::Registration outliving = other->Add(data);
    // The world goes first here: the registration must notice, and the Remove after it must do
    // nothing.
    other.reset();
    EXPECT_FALSE(outliving.registered());
    outliving.Remove();
    // The data is not updated again, so the hit shows that its polygons survived being removed and
    // the end of the other world.
    registration = nav.Add(data);
    EXPECT_TRUE(nav.SampleNearest({0, 0, 0}, 1, kFloor).hit);
}

TEST_F(NavFixture, UpdatesInPlaceAndPartialPathsEndAtTheNearestReachablePoint) {
    data.UpdateSync({Floor(plane), Blocker({0, 0, 0}, 4, 2, 45)}, settings, bounds);
    EXPECT_GT(Path({-6, 0, 0}, {6, 0, 0}).corners.size(), 2u);
    // The registration is left alone: new queries must see the new mesh, where the blocker is gone
    // and the path has just its two ends.
    data.UpdateSync({Floor(plane)}, settings, bounds);
    const NavPath straight = Path({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(straight.status, PathStatus::Complete);
    EXPECT_EQ(straight.corners.size(), 2u);

    // The island spans x from 12.5 to 15.5, which leaves a gap of 2.5 to the floor's edge at 10.
    render::Mesh island = Plane(3, 3);
    // Reaches from -11 to 17 in x, so both floors are built and the gap alone keeps the path from
    // completing.
    const math::Box wide{{3, 0, 0}, {14, 5, 11}};
    data.UpdateSync({Floor(plane), Floor(island, {14, 0, 2})}, settings, wide);
    const NavPath partial = Path({-6, 0, 0}, {14, 0, 2});
    EXPECT_EQ(partial.status, PathStatus::Partial);
    ASSERT_FALSE(partial.corners.empty());
    // The path should end at the floor's edge facing the island, level with the target in z.
    EXPECT_LT(FlatDistance(partial.corners.back(), {9.8f, 0, 2}), 0.3f);
}

TEST_F(NavFixture, RefusedUpdatesNameTheCauseAndKeepThePreviousData) {
    data.UpdateSync({Floor(plane)}, settings, bounds);
    const int polygons = data.PolygonCount();
    ASSERT_GT(polygons, 0);
    core::SceneObject& owner = world.host().Table().Create("shed");
    render::Mesh broken = Plane(4, 4);
    // Just one coordinate is NaN and the indices stay as they were, so a single bad vertex must be
    // enough to refuse the mesh.
    broken.SetPositions({{0, 0, 0}, {1, kNaN, 0}, {1, 0, 1}, {0, 0, 1}});
    BuildSource nanSource = Floor(broken);
    nanSource.owner = &owner;
    BuildSource badArea = Floor(plane);
    badArea.owner = &owner;
    // 32 and the -1 below are the values just outside 0 to 31.
    badArea.area = 32;
    BuildSource negativeArea = Blocker({0, 0, 0}, 1, 1, 0);
    negativeArea.owner = &owner;
    negativeArea.area = -1;
    // Each case gives a text the error must contain: the owner's name for a bad source, the bounds
    // or the voxel limit otherwise. Half extents of 819.3 make a side of 1638.6, which is 8,193
    // voxels of 0.2.
    const struct {
        const char* name;
        std::vector<BuildSource> sources;
        math::Box bounds;
        std::string named;
    } cases[] = {
        {"NaN vertex", {Floor(plane), nanSource}, bounds, "\"shed\""},
        {"area 32", {badArea}, bounds, "\"shed\""},
        {"area -1", {Floor(plane), negativeArea}, bounds, "\"shed\""},
        {"empty bounds", {Floor(plane)}, math::Box{{0, 0, 0}, {0, 5, 10}}, "bounds (0, -5, -10)"},
        {"NaN bounds", {Floor(plane)}, math::Box{{kNaN, 0, 0}, {1, 1, 1}}, "bounds"},
        {"8,193 voxels", {Floor(plane)}, math::Box{{0, 0, 0}, {819.3f, 5, 10}}, "over 8192 voxels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            data.UpdateSync(c.sources, settings, c.bounds);
            // Reached only when the update did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const NavError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        // The same count and a working sample show that the refused update left the earlier mesh
        // in use.
        EXPECT_EQ(data.PolygonCount(), polygons);
        EXPECT_TRUE(nav.SampleNearest({0, 0, 0}, 1, kFloor).hit);
    }
    // 8,192 voxels a side is still built; a box of zero size adds nothing.
    data.UpdateSync({Floor(plane), Blocker({0, 0, 0}, -0.2f, 4, 0)}, settings, math::Box{{0, 0, 0}, {819.2f, 5, 10.5f}});
    // A width of -0.2 plus Blocker's 0.2 is zero, so the way through the origin stays straight.
    // The bounds are 1638.4 wide, exactly 8,192 voxels of 0.2.
    const NavPath path = Path({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(path.status, PathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_EQ(Path({-6, kNaN, 0}, {6, 0, 0}).status, PathStatus::Invalid);
}

TEST_F(NavFixture, AgentsWalkReachStopAndAccelerate) {
    data.UpdateSync({Floor(plane)}, settings, bounds);
    NavigationAgent& agent = Agent("walker");
    Walk(agent, {-3, 0, 1}, {3, 0, 1});
    EXPECT_NEAR(agent.remainingDistance(), 6, 0.01f);
    int frames = 0;
    // The frame cap ends the loop if the agent never arrives.
    while (agent.remainingDistance() > agent.stoppingDistance && frames < 600) {
        world.host().Step();
        ++frames;
    }
    // 6 units at speed 2 take 3 seconds, or 180 frames. The tolerance of 0.1 s covers the start
    // and the stop 0.1 short of the end.
    EXPECT_NEAR(frames / 60.0, 3.0, 0.1);
    world.host().Step();
    EXPECT_EQ(math::SquaredLength(agent.desiredVelocity()), 0);

    agent.ResetPath();
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_FALSE(agent.hasPath());

    Walk(agent, {-3, 0, 1}, {3, 0, 1});
    // A warp drops the path given just before and lands on the surface, although the target is 0.7
    // above it.
    ASSERT_TRUE(agent.Warp({1, 0.7f, -2}));
    EXPECT_LT(Distance(agent.nextPosition(), {1, 0, -2}), 0.1f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);

    // A velocity of twice the speed holds for one step, then the agent accelerates back (at most
    // 100 × 1/60 a step).
    Walk(agent, {-3, 0, 1}, {3, 0, 1});
    // Half a second, enough to be walking steadily at speed 2 with most of the path still ahead.
    world.host().Step(30);
    agent.SetVelocity({4, 0, 0});
    // The second step loses 100 / 60, giving about 2.33. Another full loss would give 0.67, so the
    // third must stop at the agent's speed of 2.
    const std::vector<float> expected = {4.0f, 4.0f - 100.0f / 60, 2.0f};
    for (float speed : expected) {
        const Vector3 before = agent.nextPosition();
        world.host().Step();
        EXPECT_NEAR(Distance(agent.nextPosition(), before) * 60, speed, 0.02f);
        EXPECT_NEAR(std::sqrt(math::SquaredLength(agent.velocity())), speed, 0.02f);
    }

    // An invalid path changes nothing; an agent off every mesh has no path and logs nothing.
    NavPath invalid;
    // Corners alone do not make a path usable: the status is still the default, and SetPath must
    // refuse it.
    invalid.corners = {{0, 0, 0}, {1, 0, 0}};
    const float remaining = agent.remainingDistance();
    EXPECT_FALSE(agent.SetPath(invalid));
    EXPECT_EQ(agent.remainingDistance(), remaining);
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    EXPECT_FALSE(nav.FindPath({50, 0, 50}, {0, 0, 0}, kFloor, invalid));
    EXPECT_EQ(invalid.status, PathStatus::Invalid);
    // The two corners set above must be gone, so a failed search clears the path it was given.
    EXPECT_TRUE(invalid.corners.empty());
    EXPECT_TRUE(world.UnexpectedErrors().empty());
}

TEST_F(NavFixture, AvoidanceKeepsHeadOnAgentsApartByQualityAndPriority) {
    data.UpdateSync({Floor(plane)}, settings, bounds);
    struct Case {
        AvoidanceQuality quality;
        int priorityA, priorityB;
        bool apart;
        // The most agent A leaves its line, at most (nullopt: not checked).
        std::optional<float> aDeviation;
    };
    // The agents meet head on along z = 0. With priorities 50 and 99, agent A must hold its line
    // to within 0.01, so B does the giving way.
    const Case cases[] = {
        {AvoidanceQuality::Good, 50, 50, true, std::nullopt},
        {AvoidanceQuality::Medium, 50, 50, true, std::nullopt},
        {AvoidanceQuality::Off, 50, 50, false, std::nullopt},
        {AvoidanceQuality::Good, 50, 99, true, 0.01f},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << static_cast<int>(c.quality) << ", priorities " << c.priorityA
                                        << "/" << c.priorityB);
        NavigationAgent& a = Agent("a" + std::to_string(round));
        NavigationAgent& b = Agent("b" + std::to_string(round++));
        for (NavigationAgent* agent : {&a, &b}) agent->avoidanceQuality = c.quality;
        a.avoidancePriority = c.priorityA;
        b.avoidancePriority = c.priorityB;
        Walk(a, {-4, 0, 0}, {4, 0, 0});
        Walk(b, {4, 0, 0}, {-4, 0, 0});
        float closest = 100, deviation = 0;
        // 300 frames are 5 seconds; 8 units at speed 2 take 4, which leaves a second for going
        // round.
        for (int frame = 0; frame < 300; ++frame) {
            world.host().Step();
            closest = std::min(closest, FlatDistance(a.nextPosition(), b.nextPosition()));
            deviation = std::max(deviation, std::abs(a.nextPosition().z));
        }
        // Apart means never closer than the two radii together, 0.6. The comparison works both
        // ways, so with avoidance off the agents must really come closer.
        EXPECT_EQ(closest >= a.radius + b.radius, c.apart) << "closest " << closest;
        EXPECT_LT(a.remainingDistance(), 0.2f);
        EXPECT_LT(b.remainingDistance(), 0.2f);
        if (c.aDeviation) {
            EXPECT_LE(deviation, *c.aDeviation);
        }
        // Removes both agents so that the next pair, on the same line, meets nobody else.
        a.Owner().Table().DestroyNow(&a.Owner());
        b.Owner().Table().DestroyNow(&b.Owner());
    }
}

TEST_F(NavFixture, AnAgentPressedIntoADeadEndStallsWithoutShaking) {
    data.UpdateSync({Floor(plane)}, settings, bounds);
    NavigationAgent& agent = Agent("stuck");
    Walk(agent, {-3, 0, 0}, {5, 0, 0});
    // A wall across the floor after the path was found: the walk keeps pressing into it.
    BuildSource wall = Blocker({1, 0, 0}, 0.4f, 30, 0);
    data.UpdateSync({Floor(plane), wall}, settings, bounds);
    // Three seconds, while the 3.7 units to the wall take under two, so the agent has been
    // pressing for a while.
    world.host().Step(180);
    std::vector<Vector3> last;
    for (int i = 0; i < 10; ++i) {
        world.host().Step();
        last.push_back(agent.nextPosition());
        EXPECT_LT(math::SquaredLength(agent.velocity()), 0.02f);
        // The wanted velocity must still differ from the actual one: the agent is held back and
        // has not given up its path.
        EXPECT_GE(math::SquaredLength(agent.desiredVelocity() - agent.velocity()), 1e-10f);
    }
    // 0.7 is the near face of the box, 1 - (0.4 + 0.2) / 2.
    EXPECT_LT(agent.nextPosition().x, 1 - 0.3f);
    for (const Vector3& p : last) EXPECT_LT(Distance(p, last.front()), 1e-3f);
}

// Reads where an agent is whenever a clip event of its object's animation fires.
class PositionProbe : public core::Component {
public:
    // Both pointers must be set before the first event fires, since See uses them unchecked.
    NavigationAgent* agent = nullptr;
    const int* frame = nullptr;
    std::vector<std::pair<int, Vector3>> seen;
    void See(const anim::ClipEvent&) { seen.emplace_back(*frame, agent->nextPosition()); }
};

TEST_F(NavFixture, TheHostsAgentsStepBeforeTheAnimationOfTheSameFrame) {
    ASSERT_EQ(NavWorld::Of(world.host().Table()), &world.host().Nav());
    data.UpdateSync({Floor(plane)}, settings, bounds);
    NavigationAgent& agent = Agent("walker");
    Walk(agent, {-3, 0, 0}, {3, 0, 0});
    // The handlers are registered through static calls, so they are cleared before and after to
    // keep this test apart from others.
    anim::ClipEvents::Clear();
    anim::ClipEvents::Handler("See", &PositionProbe::See);
    core::SceneObject& animated = world.host().Table().Create("Animated");
    anim::AnimationPlayer& player = animated.Add<anim::AnimationPlayer>();
    PositionProbe& probe = animated.Add<PositionProbe>();
    probe.agent = &agent;
    // Frames counted from the first phase, so the probe and the frame's end agree on the frame.
    int frame = 0;
    probe.frame = &frame;
    const auto count = world.host().Loop().Attach(loop::Phase::Clocks, [&] { ++frame; });
    auto clip = std::make_shared<anim::Clip>();
    clip->name = "probe";
    // The 40 steps below last about 0.67 s: past the last event at 0.5 and short of the clip's
    // end, so each event fires once.
    clip->length = 1;
    for (float t : {0.1f, 0.3f, 0.5f}) {
        anim::ClipEventRecord event;
        event.time = t;
        event.function = "See";
        clip->events.push_back(event);
    }
    anim::AnimationGraph graph = anim::AnimationGraph::Create("probe", anim::TimeMode::Scaled);
    // The clip drives the player on the object that also holds the probe, which is how the events
    // reach See.
    anim::GraphOutput::Create(graph, "out", player).SetSource(anim::ClipPlayer::Create(graph, clip));
    graph.Play();
    std::vector<std::pair<int, Vector3>> frameEnds;
    const auto hook = world.host().Loop().Attach(loop::Phase::FrameEndHooks, [&] { frameEnds.emplace_back(frame, agent.nextPosition()); });
    world.host().Step(40);
    anim::ClipEvents::Clear();
    ASSERT_EQ(probe.seen.size(), 3u);
    for (const auto& [frame, position] : probe.seen) {
        const auto end = std::find_if(frameEnds.begin(), frameEnds.end(), [&](const auto& e) { return e.first == frame; });
        ASSERT_NE(end, frameEnds.end());
        // There must be an earlier frame's end to compare with.
        ASSERT_NE(end, frameEnds.begin());
        // The event sees this frame's step: where the frame ends, not where the last one ended.
        EXPECT_LT(Distance(position, end->second), 1e-6f) << "frame " << frame;
        // At speed 2 the agent moves about 0.033 a frame, so a position left over from the frame
        // before would show clearly.
        EXPECT_GT(Distance(position, std::prev(end)->second), 1e-3f) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine::nav
