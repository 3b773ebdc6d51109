/*
 * Tests how single clouds open, rise, block navigation and merge into bigger ones, mostly by
 * activating a small grid in a CloudWorld and unlocking clouds by id. Activation already refreshes
 * the map once, so the first expectations describe the state after that pass, and Unlock leads to
 * the next. The grids are mostly rows or small rectangles in which the distance to open ground is
 * easy to count. One test sets a cloud's fields by hand and calls Refresh directly to reach exact
 * limits.
 */
#include "client/world/clouds/client_cloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/world_services.h"
#include "client/visuals/math/world_utils.h"
#include "engine/math/global_random.h"

namespace tamrows::client {
namespace {

using configs::BasicCloudFlags;
using testing::AddFlags;
using testing::CloudWorld;
using testing::ConnectedGrid;

constexpr auto kNotPlayable = false;

// Whether the view fades a cloud drawn at `position` (it fades 0.01 lower).
bool HasFadingAt(const CloudsView& view, engine::math::Vector3 position) {
    return std::any_of(view.fadingClouds().begin(), view.fadingClouds().end(), [&](const CloudsView::FadingCloud& f) {
        return f.position.x == position.x && f.position.z == position.z && std::abs(f.position.y - (position.y - 0.01f)) < 1e-6f;
    });
}

TEST(ClientCloud, AnUnlockedCloudOpensAndStopsBeingDrawnAndItsPlayableNeighboursOpenWithIt) {
    CloudWorld world;
    // Two rows of five: cloud 0 starts unlocked.
    world.Activate(ConnectedGrid(5, 2), {.unlocked = {0}});
    // References into clientClouds hold across Unlock, which keeps the clouds in place; a second
    // Activate would rebuild the vector and leave them dangling.
    ClientCloud& start = world.cloud(0);
    EXPECT_TRUE(start.unlocked);
    EXPECT_TRUE(start.accessible);
    EXPECT_FALSE(start.cloudVisible);
    // Its right neighbour is playable and next to it: it opens without its own bit.
    ClientCloud& right = world.cloud(1);
    EXPECT_TRUE(right.accessible);
    EXPECT_FALSE(right.unlocked);
    // Two steps away: covered and drawn.
    ClientCloud& far = world.cloud(3);
    EXPECT_FALSE(far.accessible);
    EXPECT_TRUE(far.cloudVisible);
    EXPECT_EQ(world.view->fadingCount(), 0u) << "nothing was drawn before the first refresh";

    // Opening a drawn cloud hands it to the view as a fading cloud, where it was drawn.
    const engine::math::Vector3 drawnAt = far.cloudPosition;
    // Both positions are copied before the unlock, so the checks compare with where the clouds
    // were at that time, even if the refresh moves them.
    const engine::math::Vector3 openAt = start.cloudPosition;
    world.Unlock({3});
    EXPECT_FALSE(HasFadingAt(*world.view, openAt)) << "a cloud that was not drawn does not fade";
    EXPECT_TRUE(far.accessible);
    EXPECT_FALSE(far.cloudVisible);
    EXPECT_TRUE(HasFadingAt(*world.view, drawnAt));
    // The flag alone is not enough: the view keeps its own list of clouds to draw, and the opened
    // cloud must have left it.
    EXPECT_EQ(std::count_if(world.view->visibleClouds().begin(), world.view->visibleClouds().end(),
                            [&](const ClientCloud* c) { return c == &far; }),
              0);
}

// The cloud's candidate distance is its neighbour's plus 1, and the limit is 2 × its distance from
// the play area + 2. At distance 0 the limit is 2, so a neighbour at 1 opens it and one at 2 does
// not; at distance 3 the limit is 8, reached from a neighbour at 7.
TEST(ClientCloud, FogOutsideThePlayAreaOpensUpToTwiceItsDistanceFromThePlayAreaPlusTwo) {
    struct Case {
        std::int32_t distanceToPlayArea;
        std::int32_t neighbourDistance;
        bool neighbourUnlocked;
        bool opens;
    };
    const Case cases[] = {
        {0, 1, false, true},   // candidate 2
        {0, 2, false, false},  // candidate 3
        {3, 7, false, true},   // candidate 8
        {3, 8, false, false},  // candidate 9
        {0, 1000, true, true}, // an unlocked neighbour counts as one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distanceToPlayArea << " / " << c.neighbourDistance);
        CloudWorld world;
        // With no playable cloud in the grid, activation finds no rim to measure from, so the
        // distances set below are the only ones in play.
        world.Activate(ConnectedGrid(3, 1, false, kNotPlayable));
        ClientCloud& neighbour = world.cloud(0);
        ClientCloud& cloud = world.cloud(1);
        neighbour.distanceToNearestOpened = c.neighbourDistance;
        neighbour.unlocked = c.neighbourUnlocked;
        cloud.distanceToNearestPassable = c.distanceToPlayArea;
        // Called directly and not through the queue, so the neighbour is not refreshed and keeps
        // the values just given to it.
        cloud.Refresh();
        EXPECT_EQ(cloud.accessible, c.opens);
        EXPECT_EQ(cloud.distanceToNearestOpened, c.neighbourUnlocked ? 1 : c.neighbourDistance + 1);
        // A second refresh with nothing new is no change, whether the cloud opened or not.
        EXPECT_FALSE(cloud.Refresh());
    }
}

TEST(ClientCloud, ACloudWithObjectsOpensOnlyOnceOneOfThemIsFullyVisible) {
    CloudWorld world;
    // A row: 0 (unlocked), 1, 2 (object 1), 3 (not playable, holds object 1 too).
    configs::CloudGrid grid = ConnectedGrid(4, 1);
    // Object 1 lies in a playable and a non-playable cloud, so Activate keeps only cloud 2 in its
    // list. Its visibility therefore follows cloud 2 alone, and the holder, cloud 3, has to wait
    // for it.
    grid.clouds[2].objects = {SceneId{1}};
    grid.clouds[3].objects = {SceneId{1}};
    grid.clouds[3].flags = static_cast<BasicCloudFlags>(static_cast<std::int32_t>(BasicCloudFlags::ConnectLeft) |
                                                       static_cast<std::int32_t>(BasicCloudFlags::ContainsObject));
    // The object table needs two entries for id 1 to be valid; with one, the object would be
    // skipped with a warning.
    SceneClouds& clouds = world.Activate(grid, {.objects = 2, .unlocked = {0}});
    ClientCloud& holder = world.cloud(3);
    EXPECT_TRUE(holder.containsObject);
    // Cloud 2 borders open ground: object 1 shows, not interactable; the holder stays covered.
    EXPECT_EQ(clouds.GetEntityVisibility(SceneId{1}), ObjectSpawnState::NonInteractable);
    EXPECT_FALSE(holder.accessible);
    // Unlocking 1 opens its path neighbour 2, which makes object 1 fully visible, and that in turn
    // lets cloud 3 open in the same refresh pass.
    world.Unlock({1});
    EXPECT_EQ(clouds.GetEntityVisibility(SceneId{1}), ObjectSpawnState::Spawned);
    EXPECT_TRUE(holder.accessible);
}

TEST(ClientCloud, HeightsRiseByAStepPerCloudAwayFromOpenGroundAndAreDrawnAtMost20High) {
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square ? "square" : "hex");
        CloudWorld world;
        // The grids are long so that heights pass 20. From height 1, a hexagonal grid needs 28
        // steps (1 + 28 × 0.7 = 20.6) and a square one 39 (1 + 39 × 0.5 = 20.5).
        configs::CloudGrid grid = ConnectedGrid(6, square ? 100 : 40, square);
        for (auto& cell : grid.clouds) cell.h = 1;
        SceneClouds& clouds = world.Activate(grid, {.square = square, .unlocked = {0}});
        const float rise = square ? 0.5f : 0.7f;
        float highest = 0;
        for (const ClientCloud& cloud : clouds.clientClouds) {
            ASSERT_TRUE(std::isfinite(cloud.cloudHeight)) << static_cast<int>(cloud.index());
            highest = std::max(highest, cloud.cloudHeight);
            // The cap applies to the drawn position only. cloudHeight and the scale go on growing:
            // a height of 20.6 is drawn at 20 with scale 1 + 0.004 × 19.6 = 1.0784.
            const float drawn = std::min(cloud.cloudHeight, 20.0f);
            EXPECT_FLOAT_EQ(cloud.cloudPosition.y, drawn);
            EXPECT_FLOAT_EQ(cloud.scale, 1 + 0.004f * (cloud.cloudHeight - 1));
            if (cloud.partiallyVisible) {
                EXPECT_FLOAT_EQ(cloud.cloudHeight, 1);
                continue;
            }
            // The lowest neighbour decides, so the height follows the shortest way to the
            // see-through rim, whichever order the refreshes came in.
            float lowest = std::numeric_limits<float>::infinity();
            for (const ClientCloud* n : cloud.visNeighbours()) lowest = std::min(lowest, n->cloudHeight);
            EXPECT_NEAR(cloud.cloudHeight, lowest + rise, 1e-4f) << static_cast<int>(cloud.index());
        }
        EXPECT_GT(highest, 20.0f) << "the grid is tall enough to test the cap";
    }
}

TEST(ClientCloud, NavigationIsBlockedExactlyOverPlayableCoveredClouds) {
    CloudWorld world;
    std::map<std::int32_t, bool> blocked;
    // Installed before Activate, because the first blocks are set while the map is activated. The
    // map keeps the last call per cloud.
    WorldServices::Current().setCloudBlock = [&](ClientCloud& cloud, bool block) { blocked[static_cast<std::int32_t>(cloud.index())] = block; };
    configs::CloudGrid grid = ConnectedGrid(5, 3);
    grid.clouds[9].flags = grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(9));  // not playable
    SceneClouds& clouds = world.Activate(grid, {.unlocked = {0}});
    const auto check = [&] {
        for (const ClientCloud& cloud : clouds.clientClouds) {
            const auto id = static_cast<std::int32_t>(cloud.index());
            const bool expected = cloud.playable && !cloud.accessible;
            // A cloud without an entry was never blocked. Testing count first also keeps
            // operator[] from inserting entries for such clouds.
            EXPECT_EQ(blocked.count(id) != 0 && blocked[id], expected) << id;
            EXPECT_EQ(cloud.navigationBlocked, expected) << id;
        }
    };
    check();
    EXPECT_FALSE(blocked.count(9) != 0 && blocked[9]);
    // Runs the same check after an opening, so that blocks are shown to be lifted again and not
    // only set.
    world.Unlock({4, 12});
    check();
}

TEST(ClientCloud, BiggerCloudCentresComeOnlyFromHexagonalOnPlaneCloudsAndSplitNextToOpenGround) {
    // A fixed seed makes the random draws repeat from run to run, so the expectation of at least
    // one centre does not depend on luck.
    engine::math::GlobalRandom::Seed(3);
    CloudWorld world;
    configs::CloudGrid grid = ConnectedGrid(8, 8);
    for (std::int32_t id = 0; id < grid.Length(); ++id) AddFlags(grid, id, BasicCloudFlags::OnPlane);
    // Removes just the OnPlane bit and leaves the connections, so cloud 5 differs from the others
    // in that one respect.
    grid.clouds[5].flags = static_cast<BasicCloudFlags>(static_cast<std::int32_t>(grid.clouds[5].flags) &
                                                       ~static_cast<std::int32_t>(BasicCloudFlags::OnPlane));
    SceneClouds& clouds = world.Activate(grid, {.unlocked = {0}});
    std::int32_t centres = 0;
    for (const ClientCloud& cloud : clouds.clientClouds) {
        if (!cloud.biggerCloudCenter) continue;
        ++centres;
        EXPECT_EQ(cloud.mesh, world.view->biggerCloudMesh());
        EXPECT_FALSE(cloud.accessible);
        // No bigger centre borders open ground: those next to it were split.
        for (const ClientCloud* n : cloud.visNeighbours()) EXPECT_FALSE(n->accessible && n->playable);
    }
    // Without this the loop above would pass even if no bigger cloud had been made, since it skips
    // everything that is not a centre.
    EXPECT_GT(centres, 0);
    EXPECT_FALSE(world.cloud(5).biggerCloudCenter);
    // A covered cloud next to a centre is hidden under it unless it is a centre itself.
    for (const ClientCloud& cloud : clouds.clientClouds) {
        if (!cloud.accessible && !cloud.biggerCloudCenter && cloud.adjacentBiggerClouds > 0 && cloud.cloudVisible) {
            ADD_FAILURE() << "cloud " << static_cast<int>(cloud.index()) << " is drawn under a bigger cloud";
        }
    }

    // The same layout and flags on square topology, where no centre may appear.
    CloudWorld squareWorld;
    configs::CloudGrid squareGrid = ConnectedGrid(8, 8, true);
    for (std::int32_t id = 0; id < squareGrid.Length(); ++id) AddFlags(squareGrid, id, BasicCloudFlags::OnPlane);
    SceneClouds& squareClouds = squareWorld.Activate(squareGrid, {.square = true, .unlocked = {0}});
    for (const ClientCloud& cloud : squareClouds.clientClouds) EXPECT_FALSE(cloud.biggerCloudCenter);
}

TEST(ClientCloud, LabyrinthCloudsOverTheGroundOpenWithTheFogAroundThePlayArea) {
    CloudWorld world;
    // A row: four playable clouds (0 unlocked), then four outside the play area behind covered ground.
    configs::CloudGrid grid = ConnectedGrid(8, 1);
    for (std::int32_t id = 4; id < 8; ++id) grid.clouds[static_cast<std::size_t>(id)].flags = grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(id));
    SceneClouds& clouds = world.Activate(grid, {.unlocked = {0}});
    // Shows that these clouds are still covered beforehand, so their opening below is the work of
    // InitLabyrinthClouds.
    for (std::int32_t id = 4; id < 8; ++id) EXPECT_FALSE(world.cloud(id).accessible) << id;
    clouds.InitLabyrinthClouds();
    for (std::int32_t id = 0; id < 8; ++id) {
        EXPECT_EQ(world.cloud(id).alwaysOpened, id >= 4) << id << ": playable clouds keep their mark";
        if (id >= 4) {
            EXPECT_TRUE(world.cloud(id).accessible) << id;
        }
    }
    // Covered clouds have just opened, which would normally leave fading copies in the view; the
    // labyrinth opening discards them.
    EXPECT_EQ(world.view->fadingCount(), 0u);
    // The destination carries no entity, so GetDestinationGroups can resolve it only through its
    // point and plane.
    const PathDestination destination = world.cloud(2).ToDestination();
    EXPECT_EQ(destination.entity, nullptr);
    EXPECT_FLOAT_EQ(destination.radius, 0.5f);
    EXPECT_EQ(destination.point, world.cloud(2).worldPosition);
}

}  // namespace
}  // namespace tamrows::client
