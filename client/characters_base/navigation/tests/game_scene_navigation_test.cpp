/*
 * Exercises GameSceneNavigation in a small running entity world, from its rebuild bookkeeping to
 * its path queries. The rebuild tests change blockers, run frames and then read rebuildCount() and
 * sourceList(), in which the base mesh counts as one source. The query tests lean on the fixture's
 * ground, a square reaching 10 from the origin in x and z, so many expected numbers follow from
 * that size. Two pieces of state outlive a single call: the global random generator, seeded before
 * the tests that draw from it, and the last trimmed path, which is read through a static function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/characters_base/navigation/tests/support/navigation_world.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "engine/core/log.h"
#include "engine/math/global_random.h"
#include "shared/framework/versioning/version_errors.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;
using testing::LogBehaviour;
using testing::NavigationWorld;

// Leaves y out, so a height difference between the mesh surface and an object does not count as
// distance.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The count starts at 1 because the fixture's constructor has already started the navigation.
// Three changes in one frame then raise it to 2, not 4, and idle frames leave it there.
TEST(GameSceneNavigationTest, ChangesOfOneFrameRebuildOnceAtItsEnd) {
    NavigationWorld world;
    ASSERT_EQ(world.navigation->rebuildCount(), 1);
    LogBehaviour& a = world.Behaviour("A", {3, 0, 3});
    LogBehaviour& b = world.Behaviour("B", {-3, 0, -3});
    ClientCloud cloud(world.entities.scene->clouds());
    cloud.worldPosition = {5, 0, -5};

    world.navigation->AddNavigationBlocker(a, a.position(), 2, 2);
    world.navigation->AddNavigationBlocker(b, b.position(), 2, 2);
    WorldServices::Current().setCloudBlock(cloud, true);
    EXPECT_EQ(world.navigation->rebuildCount(), 1) << "nothing is built before the frame ends";
    world.entities.world.Frames(1);
    EXPECT_EQ(world.navigation->rebuildCount(), 2);
    EXPECT_EQ(world.navigation->sourceList().size(), 4u) << "base mesh, two blockers, one cloud";
    world.entities.world.Frames(3);
    EXPECT_EQ(world.navigation->rebuildCount(), 2);
    // The blockers cut the walkable area: the nearest walkable point leaves the rectangle.
    EXPECT_GT(Flat(world.navigation->FindClosestPoint(a.position(), 5), a.position()), 1.0f);
    // The negative radius tightens the query: with the half unit it allows on top, the reach is
    // −0.1 + 0.5 = 0.4, so walkable ground beside the cloud's block does not count as being on it.
    EXPECT_FALSE(world.navigation->IsOnNavigation(cloud.worldPosition, -0.1f));

    // Removing one that never registered changes nothing; removing a registered one rebuilds.
    LogBehaviour& never = world.Behaviour("Never", {0, 0, 6});
    world.navigation->RemoveNavigationBlocker(never);
    world.entities.world.Frames(2);
    EXPECT_EQ(world.navigation->rebuildCount(), 2);
    world.navigation->RemoveNavigationBlocker(a);
    world.entities.world.Frames(1);
    // The list of blockers is read anew by this rebuild, so the ground under the removed one is
    // walkable again and the closest point falls back onto its position.
    EXPECT_EQ(world.navigation->rebuildCount(), 3);
    EXPECT_LT(Flat(world.navigation->FindClosestPoint(a.position(), 5), a.position()), 0.01f);
}

// Takes its blocker off the navigation while its object is destroyed, as an entity despawning with
// the scene does.
class RemovesBlockerOnDestroy final : public engine::core::Component {
public:
    // Both pointers are filled in after Add and must be set before the owner is destroyed, since
    // OnDestroying uses them without a check.
    GameSceneNavigation* navigation = nullptr;
    EntityBehaviour* blocker = nullptr;
    void OnDestroying() override { navigation->RemoveNavigationBlocker(*blocker); }
};

TEST(GameSceneNavigationTest, ABlockerRemovedWhileTheSceneIsTornDownStartsNoRebuild) {
    NavigationWorld world;
    LogBehaviour& a = world.Behaviour("A", {3, 0, 3});
    world.navigation->AddNavigationBlocker(a, a.position(), 2, 2);
    // Lets the rebuild for the added blocker finish first, so the removal during destruction is a
    // fresh change to a registered blocker, the kind that otherwise requests a rebuild.
    world.entities.world.Frames(1);
    auto& remover = world.entities.root->Add<RemovesBlockerOnDestroy>();
    remover.navigation = world.navigation;
    remover.blocker = &a;
    std::vector<std::string> errors;
    const auto listening = engine::core::Log::Listen([&](engine::core::LogType type, const std::string& text, const std::string&) {
        if (type == engine::core::LogType::Error) errors.push_back(text);
    });
    engine::core::DestroyNow(world.entities.root);
    // The navigation went with its root object. Clearing the pointer makes the fixture's
    // destructor skip Dispose(), which would otherwise run on a destroyed component.
    world.navigation = nullptr;
    world.entities.scene = nullptr;
    world.entities.world.Frames(1);
    EXPECT_EQ(errors, std::vector<std::string>{}) << "no routine is started on the scene being destroyed";
}

// With `start` false the services are installed but nothing is built, so the blocker is merely
// recorded. Starting then builds at once, without a frame in between, from two sources: mesh and
// blocker. The frames after it show that no request was left over to build a second time.
TEST(GameSceneNavigationTest, BlockerBeforeStartIsInTheFirstBuildWithoutARoutine) {
    NavigationWorld world(false);
    LogBehaviour& a = world.Behaviour("A", {2, 0, 0});
    world.navigation->AddNavigationBlocker(a, a.position(), 2, 2);
    world.entities.world.Frames(2);
    EXPECT_EQ(world.navigation->rebuildCount(), 0);
    WorldServices::Current().startNavigation(*world.entities.scene);
    EXPECT_EQ(world.navigation->rebuildCount(), 1);
    EXPECT_EQ(world.navigation->sourceList().size(), 2u);
    world.entities.world.Frames(2);
    EXPECT_EQ(world.navigation->rebuildCount(), 1);
}

// The first request loses its routine before it can build, so the count stays at 1 even after
// reactivation. The second request must start a new routine, and its single rebuild covers both
// blockers: mesh + first + second = 3 sources.
TEST(GameSceneNavigationTest, ARequestCutOffByDeactivationIsTakenUpByTheNext) {
    NavigationWorld world;
    LogBehaviour& first = world.Behaviour("First", {3, 0, 3});
    LogBehaviour& second = world.Behaviour("Second", {-3, 0, -3});
    world.navigation->AddNavigationBlocker(first, first.position(), 1, 1);
    // The scene object goes inactive before the frame ends: its routines stop.
    world.entities.root->SetActive(false);
    world.entities.world.Frames(1);
    world.entities.root->SetActive(true);
    EXPECT_EQ(world.navigation->rebuildCount(), 1);
    world.navigation->AddNavigationBlocker(second, second.position(), 1, 1);
    world.entities.world.Frames(1);
    EXPECT_EQ(world.navigation->rebuildCount(), 2) << "the pending request must not block later ones";
    EXPECT_EQ(world.navigation->sourceList().size(), 3u);
}

TEST(GameSceneNavigationTest, DestroyedBlockersGoAndInactiveOnesWait) {
    NavigationWorld world;
    LogBehaviour& gone = world.Behaviour("Gone", {3, 0, 0});
    LogBehaviour& resting = world.Behaviour("Resting", {-3, 0, 0});
    world.navigation->AddNavigationBlocker(gone, gone.position(), 1, 1);
    world.navigation->AddNavigationBlocker(resting, resting.position(), 1, 1);
    // Neither blocker is removed explicitly. The rebuild has to notice for itself that one object
    // is gone and that the other behaviour is disabled, which leaves the mesh as the one source.
    engine::core::DestroyNow(&gone.Owner());
    resting.SetEnabled(false);
    world.entities.world.Frames(2);
    EXPECT_EQ(world.navigation->sourceList().size(), 1u);
    resting.SetEnabled(true);
    // Builds directly instead of through a frame, so the test does not depend on whether enabling
    // a behaviour requests a rebuild. The disabled blocker was kept in the list and comes back;
    // the destroyed one does not.
    world.navigation->RebuildNow();
    EXPECT_EQ(world.navigation->sourceList().size(), 2u);
}

TEST(GameSceneNavigationTest, FindPathToTeleportsWhereItCannotWalk) {
    NavigationWorld world;
    EntityController& walker = world.Character("Walker", {-3, 0, -3});
    LogBehaviour& wall = world.Behaviour("Wall", {0, 0, 0});
    // A wall along (1, 0, −1) through the origin, across the way from (−3, −3) to (3, 3).
    world.navigation->AddNavigationBlocker(wall, wall.position(), 14, 1);
    world.navigation->RebuildNow();

    struct Case {
        std::string name;
        PathDestination destination;
        Vector3 from;
        float maxPathLength;
        PathType type;
        Vector3 position;
    };
    // The straight way is about 8.5 long and would fit into 10. The wall reaches 7 to either side,
    // to about (4.95, −4.95), so a way round its end takes at least 8.2 + 8.2 = 16.4: within 30
    // but beyond 10. With length 0 the radius alone decides: 0.3 away is inside 1 and yields a
    // path, 3 away does not.
    const std::vector<Case> cases = {
        {"round the wall within the length", PathDestination({3, 0, 3}, 0.5f, nullptr), {-3, 0, -3}, 30, PathType::Path, {}},
        {"round the wall too long", PathDestination({3, 0, 3}, 0.5f, nullptr), {-3, 0, -3}, 10, PathType::Teleport, {}},
        {"off the mesh: radius − 0.1 before it", PathDestination({0, 0, 40}, 1, nullptr), {0, 0, 0}, 100, PathType::Teleport,
         {0, 0, 39.1f}},
        {"length 0 inside the radius", PathDestination({-2.7f, 0, -3}, 1, nullptr), {-3, 0, -3}, 0, PathType::Path, {}},
        {"length 0 outside the radius", PathDestination({-6, 0, -3}, 1, nullptr), {-3, 0, -3}, 0, PathType::Teleport, {}},
    };
    for (const Case& c : cases) {
        walker.Owner().SetPosition(c.from);
        const PathData result = world.navigation->FindPathTo(c.destination, &walker, c.from, c.maxPathLength);
        EXPECT_EQ(result.type, c.type) << c.name;
        EXPECT_EQ(result.path.has_value(), c.type == PathType::Path) << c.name;
        // A zero vector in the table means that no position is expected, so a case whose expected
        // position is the origin itself could not be checked this way.
        if (c.position != Vector3{}) {
            EXPECT_LT(engine::math::Distance(result.position, c.position), 1e-4f) << c.name;
        }
    }
}

TEST(GameSceneNavigationTest, NudgePositionKeepsCharactersApart) {
    NavigationWorld world;
    EntityController& first = world.Character("First", {0, 0, 0});
    EntityController& second = world.Character("Second", {-4, 0, 0});
    // The nudge measures against this predicted position, not against where the object stands,
    // which is still the origin.
    first.setPredictedPosition({2, 0, 2});
    engine::math::GlobalRandom::Seed(7);
    // The wanted point coincides with the other's target, so the two give no direction to push in.
    // The test fixes just the resulting distance and repeats the draw; the seed makes the run
    // repeatable.
    for (int i = 0; i < 5; ++i) {
        const Vector3 nudged = world.navigation->NudgePosition(&second, {2, 0, 2}, 1);
        EXPECT_NEAR(engine::math::Distance(nudged, {2, 0, 2}), 1, 1e-4f);
    }
    // Near (not on) the other's target: pushed toward the own position.
    const Vector3 toward = world.navigation->NudgePosition(&second, {1.8f, 0, 2}, 1);
    EXPECT_NEAR(engine::math::Distance(toward, {2, 0, 2}), 1, 1e-4f);
    // The mover stands at x = −4, so being pushed toward its own position lowers x below the 1.8
    // it asked for.
    EXPECT_LT(toward.x, 1.8f);
    // Alone (the only other character is the mover itself, or destroyed): the input.
    EXPECT_EQ(world.navigation->NudgePosition(&first, {2, 0, 2}, 1), (Vector3{2, 0, 2}));
    engine::core::DestroyNow(&second.Owner());
    // With no mover given, the first character still counts as another one, but (5, 5) is about
    // 4.2 from its target (2, 2), well over the distance of 1, so the input comes back.
    EXPECT_EQ(world.navigation->NudgePosition(nullptr, {5, 0, 5}, 1), (Vector3{5, 0, 5}));
    engine::core::DestroyNow(&first.Owner());
    // This is the very point that was pushed away above. It stays put now that the character
    // aiming at it has been destroyed, so destroyed characters must not be measured against.
    EXPECT_EQ(world.navigation->NudgePosition(nullptr, {2, 0, 2}, 1), (Vector3{2, 0, 2}));
}

// From the centre the edge is nearly 10 away, so a path of length 4 cannot reach it and gives no
// result, while 40 reaches it in whatever direction is drawn.
TEST(GameSceneNavigationTest, RandomPathEndsOnlyAtTheEdge) {
    NavigationWorld world;
    engine::math::GlobalRandom::Seed(3);
    const auto anywhere = [](Vector3) { return true; };
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(world.navigation->GenerateRandomPath({0, 0, 0}, nullptr, anywhere, 4, nullptr, 0.5f).has_value());
    }
    for (int i = 0; i < 20; ++i) {
        const auto path = world.navigation->GenerateRandomPath({0, 0, 0}, nullptr, anywhere, 40, nullptr, 0.5f);
        ASSERT_TRUE(path.has_value());
        ASSERT_EQ(path->size(), 2u);
        // The ground is a square, so whichever side is hit, the larger of |x| and |z| is close to
        // 10; the straight distance would vary with the direction.
        EXPECT_GT(std::max(std::abs((*path)[1].x), std::abs((*path)[1].z)), 9.0f);
    }
    // A filter that rejects each point leaves no path, even with length to spare.
    EXPECT_FALSE(world.navigation->GenerateRandomPath({0, 0, 0}, nullptr, [](Vector3) { return false; }, 40, nullptr, 0.5f));
}

// The navigation is started but has nothing to walk on. Path requests fall back to a teleport,
// here 1 − 0.1 = 0.9 before the destination, so 4 − 0.9 = 3.1, and the closest point is the input
// unchanged.
TEST(GameSceneNavigationTest, WithoutBaseMeshEveryQueryAnswers) {
    NavigationWorld world(true, false);
    const PathData result = world.navigation->FindPathTo(PathDestination({4, 0, 0}, 1, nullptr), nullptr, {0, 0, 0}, 100);
    EXPECT_EQ(result.type, PathType::Teleport);
    EXPECT_LT(engine::math::Distance(result.position, {3.1f, 0, 0}), 1e-4f);
    EXPECT_EQ(world.navigation->FindClosestPoint({1, 2, 3}, 5), (Vector3{1, 2, 3}));
    EXPECT_FALSE(world.navigation->IsOnNavigation({0, 0, 0}, 1));
    EXPECT_FALSE(world.navigation->GenerateRandomPath({0, 0, 0}, nullptr, {}, 40, nullptr, 0.5f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A destination that is not a number is refused with an exception instead of becoming a
    // teleport position.
    EXPECT_THROW(world.navigation->FindPathTo(PathDestination({nan, 0, 0}, 1, nullptr), nullptr, {0, 0, 0}, 100),
                 korv::ArgumentException);
}

TEST(GameSceneNavigationTest, IsOnNavigationAcceptsHalfAUnitBeyondTheRadius) {
    NavigationWorld world;
    // The walkable edge lies near z = 9.8 (the agent radius in from the plane's edge).
    EXPECT_TRUE(world.navigation->IsOnNavigation({0, 0, 11.5f}, 1.5f));
    // The point lies 11.5 − 9.8 = 1.7 outside the edge. A radius of 1.5 reaches 2.0 and covers
    // that; a radius of 1.0 reaches 1.5 and falls short.
    EXPECT_FALSE(world.navigation->IsOnNavigation({0, 0, 11.5f}, 1.0f));
    EXPECT_TRUE(world.navigation->IsOnNavigation({0, 0, 0}, 0));
}

// The path is changed in place, and the two ways of not being cut differ: running out of length
// before reaching the circle empties the optional, while coming to the path's end within the
// length leaves it whole.
TEST(GameSceneNavigationTest, FilterNavigationPathEndsWhereThePathEntersTheCircle) {
    using Path = std::optional<std::vector<Vector3>>;
    struct Case {
        std::string name;
        Path path;
        Vector3 target;
        float distance, maxPathLength;
        Path expected;
    };
    // In the second case the segment from (5, 0, 0) to (5, 0, 5) enters the circle of radius 1 at
    // z = 4, which becomes the last corner. In the third the first segment alone is 10 long
    // against a budget of 5.
    const std::vector<Case> cases = {
        {"last segment cut at the rim", Path({{0, 0, 0}, {10, 0, 0}}), {10, 0, 0}, 2, 20, Path({{0, 0, 0}, {8, 0, 0}})},
        {"later corners dropped", Path({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {5, 0, 10}}), {5, 0, 5}, 1, 100,
         Path({{0, 0, 0}, {5, 0, 0}, {5, 0, 4}})},
        {"budget used up", Path({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}), {0, 0, 30}, 1, 5, std::nullopt},
        {"never inside: unchanged", Path({{0, 0, 0}, {1, 0, 0}}), {0, 0, 3}, 1, 100, Path({{0, 0, 0}, {1, 0, 0}})},
    };
    for (const Case& c : cases) {
        Path path = c.path;
        GameSceneNavigation::FilterNavigationPath(c.target, c.distance, c.maxPathLength, path);
        ASSERT_EQ(path.has_value(), c.expected.has_value()) << c.name;
        if (!path) continue;
        ASSERT_EQ(path->size(), c.expected->size()) << c.name;
        for (std::size_t i = 0; i < path->size(); ++i) {
            EXPECT_LT(engine::math::Distance((*path)[i], (*c.expected)[i]), 1e-4f) << c.name << " corner " << i;
        }
    }
    // Three corners are the result of the second case. The two cases after it trim nothing and so
    // leave the kept path alone; a trimming case added at the end of the table would change this
    // number.
    EXPECT_EQ(GameSceneNavigation::lastPathfinding().size(), 3u) << "the last trimmed path is kept";
}

TEST(GameSceneNavigationTest, FallbackTeleportLocation) {
    struct Case {
        Vector3 to, from;
        float distance;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {5, 0, 0}, 1, {0.9f, 0, 0}},    // radius − 0.1 toward the character
        {{0, 0, 0}, {0.5f, 0, 0}, 1, {0.5f, 0, 0}}, // already that close: where it stands
        {{0, 0, 0}, {5, 0, 0}, 0, {-0.1f, 0, 0}},   // a negative distance lies beyond the point
        {{1, 0, 1}, {1, 0, 1}, 0, {1, 0, 1}},       // on the point
    };
    // In the last case both points coincide and there is no direction between them. A NaN result
    // would fail here too, because a comparison with NaN is false.
    for (const Case& c : cases) {
        EXPECT_LT(engine::math::Distance(GameSceneNavigation::GetFallbackTeleportLocation(c.to, c.from, c.distance), c.expected),
                  1e-5f);
    }
}

}  // namespace
}  // namespace tamrows::client
