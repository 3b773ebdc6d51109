/*
 * Drives a scene's cloud map through its life: building it from a config, sending a request to
 * clear groups after loading, and falling silent once the scene is destroyed. CloudWorld holds
 * requests back until a test answers them, so a test can inspect one while the load still waits
 * for it. The last test needs no cloud config and checks the empty grid computed from the view
 * area.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/game_scene.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {
namespace {

using testing::CloudWorld;
using testing::ConnectedGrid;

TEST(GameSceneClouds, TheSceneMakesItsMapAndAfterLoadingAsksToClearOnlyGroupsNotYetOpen) {
    CloudWorld world;
    // A row: 0 unlocked; 1 and 3 free; 2 behind an obstacle that is not cleared.
    configs::CloudGrid grid = ConnectedGrid(4, 1);
    grid.clouds[2].objects = {SceneId{1}};
    grid.clouds[2].lastObstacle = 1;
    SceneClouds& clouds = world.Activate(grid, {.objects = 2, .square = true, .unlocked = {0}});
    EXPECT_EQ(&world.scene->topology(), &CloudUtils::quad);
    EXPECT_EQ(clouds.scene, world.scene);
    EXPECT_EQ(clouds.view, world.view);

    auto load = world.scene->AftrLoadScene();
    ASSERT_EQ(world.sender->pending.size(), 1u);
    const auto* clear = dynamic_cast<const modules::Scenes::ClearGroups*>(world.sender->pending.front().get());
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->scene, world.lagoon);
    // Group 1 is free and touches the open group 0. Group 3 is free too but lies beyond the
    // blocked group 2, so it must not be asked for.
    EXPECT_EQ(clear->groups, (std::vector<CloudId>{CloudId{1}}));
    // Answered before Run, since the load waits for its request.
    world.AnswerRequests();
    world.Run(std::move(load));
    EXPECT_TRUE(world.scene->initializationComplete());

    // Once the group is marked open there is nothing to ask for.
    world.Unlock({1});
    world.Run(world.scene->AftrLoadScene());
    EXPECT_TRUE(world.sender->pending.empty());
}

TEST(GameSceneClouds, ASceneWithoutAConfigHasNoActiveMapAndStopsListeningWhenDestroyed) {
    CloudWorld world;
    SceneClouds& clouds = world.Activate(ConnectedGrid(3, 1), {.unlocked = {0}});
    int changes = 0;
    auto token = clouds.AddGroupsChanged([&] { ++changes; });
    world.table().DestroyNow(&world.scene->Owner());
    // The scene no longer exists, so the fixture must not keep its address for the calls that
    // follow.
    world.scene = nullptr;
    EXPECT_TRUE(world.Logged("GameScene: OnDestroy"));
    world.Unlock({2});
    EXPECT_EQ(changes, 0);

    engine::core::SceneObject& bare = world.table().Create("Bare");
    GameScene& scene = bare.Add<GameScene>();
    scene.InitGrid();
    EXPECT_EQ(scene.clouds().clouds, nullptr);
    EXPECT_EQ(scene.clouds().countX(), 0);
}

TEST(GameSceneClouds, TheCloudGridFrameOfTheDefaultViewAreaLeavesOutTheEdgeColumns) {
    struct Case {
        bool square;
        // Corner cells A (−24, −9) and C (0, 8) for hexagons, A (−18, −13) and C (0, 14) for squares.
        std::int32_t offsetX, offsetY, countX, countY;
    };
    // A's column and column 0 drop out while both edge rows stay: for hexagons, columns −23 to −1
    // give 23, and rows −9 to 8 give 8 + 9 + 1 = 18.
    const Case cases[] = {{false, -23, -9, 23, 18}, {true, -17, -13, 17, 28}};
    for (const Case& c : cases) {
        testing::World world;
        GameScene& scene = world.table().Create("Frame").Add<GameScene>();
        scene.squareCloudTopology = c.square;
        const configs::CloudGrid grid = scene.CreateCloudGridFrame();
        EXPECT_EQ(grid.squareTopology, c.square);
        EXPECT_EQ(grid.offsetX, c.offsetX) << c.square;
        EXPECT_EQ(grid.offsetY, c.offsetY) << c.square;
        EXPECT_EQ(grid.countX, c.countX) << c.square;
        EXPECT_EQ(grid.countY, c.countY) << c.square;
        EXPECT_TRUE(grid.clouds.empty());
    }
}

}  // namespace
}  // namespace tamrows::client
