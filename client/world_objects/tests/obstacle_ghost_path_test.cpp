/*
 * Checks how the player is pointed to another obstacle near a given one, and when that pointer is
 * queued. A single shared entry, returned by showNextRandomObstacle(), remembers a cloud and opens
 * an obstacle's tooltip when shown; the after-clear hook puts that entry into AutoScreens. Between
 * them the tests change process-wide state, namely the GameFeelParameters instance, the service
 * slots and the screen queue, and put it back at the end.
 */
#include "client/world_objects/obstacle_ghost_path.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/gui/core/auto_screens.h"
#include "client/world/guidance/ghost_path.h"
#include "client/world_objects/world_object_services.h"

#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world_objects/tests/support/obstacle_world.h"

namespace tamrows::client::testing {
namespace {

TEST(ObstacleGhostPath, TheNearbyEntryOpensTheCheapestFreeObstacleAndSkipsLockedOnes) {
    ObstacleWorld w;
    auto parameters = std::make_shared<GameFeelParameters>();
    parameters->obstacleClearConfig.autoShowNearestObstacleRadius = 1;
    GameFeelParameters::ReplaceInstance(parameters);
    auto& dear = w.Obstacle("Dear", 1, 3);
    auto& cheap = w.Obstacle("Cheap", 2, 2);
    auto& cheapest = w.Obstacle("Cheapest", 3, 1);
    // The obstacles were added after the world set up its grid, so the clouds are loaded again
    // before the search reads them.
    w.ReloadClouds();
    // With the cost 1 obstacle locked, the expected pick is the cost 2 one, which is neither the
    // first in the cloud nor the cheapest overall.
    const auto lock = cheapest.controller()->Lock(false);
    ClientCloud& cloud = w.scene->clouds().clientClouds.at(1);

    ObstacleBehaviour* found = nullptr;
    ASSERT_TRUE(TryFindBlockingEntityInCloud(*w.scene, cloud, found));
    EXPECT_EQ(found, &dear) << "the first obstacle of the cloud that is free";

    // The entry keeps the obstacle's cloud; shown, the cheapest unlocked obstacle opens.
    const std::shared_ptr<IShowLaterScreen> entry = ShowNextObstacleAround(dear);
    // The entry is one shared object, so comparing pointers is enough to recognise it, as the
    // queue check in the next test does.
    EXPECT_EQ(entry, showNextRandomObstacle());
    EXPECT_EQ(showNextRandomObstacle()->fromCloud, &cloud);
    w.entities.world.Run(entry->ShowScreen());
    EXPECT_NE(ObstacleWorld::TooltipOf(cheap), nullptr);
    EXPECT_EQ(ObstacleWorld::TooltipOf(dear), nullptr);
    EXPECT_EQ(ObstacleWorld::TooltipOf(cheapest), nullptr);
    lock->Dispose();

    // Without an active ghost path the path entry shows nothing.
    w.entities.world.Run(showNextGhostPathObstacle()->ShowScreen());
    EXPECT_EQ(ObstacleWorld::TooltipOf(dear), nullptr);
    GameFeelParameters::ReplaceInstance(nullptr);
}

// The program's fill of the nearby-obstacle step: with the new-player step reached (no running
// experience holds it back), clearing an obstacle off the ghost path queues the next-obstacle
// pointer; the empty slot queues nothing.
TEST(ObstacleGhostPath, AClearOffTheGhostPathQueuesTheNextObstaclePointerOnceTheStepIsReached) {
    ObstacleWorld w;
    auto parameters = std::make_shared<GameFeelParameters>();
    parameters->obstacleClearConfig.autoShowNearestObstacleRadius = 1;
    GameFeelParameters::ReplaceInstance(parameters);
    auto& rock = w.Obstacle("Rock", 1, 1);
    w.Obstacle("Bush", 2, 1);
    w.ReloadClouds();
    const auto queued = [] {
        // The entry may have left the queue already and become the active screen, so either place
        // counts.
        const auto& queue = AutoScreens::ShowLaterQueue;
        return AutoScreens::activeScreen == showNextRandomObstacle() ||
               std::find(queue.begin(), queue.end(), showNextRandomObstacle()) != queue.end();
    };
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "default");
        // Both the slots and the queue are emptied on each pass, so the filled pass can't succeed
        // on an entry left by the one before.
        WorldObjectServices::Reset();
        AutoScreens::ShowLaterQueue.clear();
        if (filled) InstallWorldObjectServices(WorldObjectServices::Current());
        // Confirms that the rock is off the ghost path, so the nearby search is the branch under
        // test.
        ASSERT_EQ(GhostPath::GetActiveGhostPathCloud(*rock.controller()), nullptr);
        PointOnAfterClearStart(rock);
        EXPECT_EQ(queued(), filled);
    }
    AutoScreens::ShowLaterQueue.clear();
    WorldObjectServices::Reset();
    GameFeelParameters::ReplaceInstance(nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
