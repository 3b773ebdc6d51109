#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_access_scene_behaviour.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client {
namespace {

using configs::testing::MakeNode;
using testing::HintWorld;

// The node behaviours' own hints: a node bound to a map object points at it (the ghost path to it
// when it is hidden), a node of no object has none, and the access node runs the map walk-through
// from wherever the player is, never with a ghost path.
TEST(FamilyHints, BoundNodesPointAtTheirObjectAndTheAccessNodeWalksThroughTheMap) {
    HintWorld world;
    world.Row(6, {{5, 3}});
    (void)world.Target("Reeds", 5, {0, 0}, false);

    auto attached = MakeNode<configs::ENodeAttachedEntity>(1, "Reeds node");
    attached->sceneRef = configs::SceneIdRef(world.entities.world.lagoon, 5);
    ExpeditionClientLogic bound(attached);
    const std::shared_ptr<TutorialHint> pointing = bound.GetTutorial();
    ASSERT_NE(pointing, nullptr);
    EXPECT_TRUE(pointing->pointsOnEntity());
    EXPECT_EQ(pointing->scene(), world.entities.world.lagoon);
    EXPECT_TRUE(pointing->Run(false));
    EXPECT_EQ(world.steps, (std::vector<std::string>{"ghost path Reeds through 3", "started"}));

    ExpeditionClientLogic plain(MakeNode<configs::ENodeCharacterMilestone>(2, "Plain"));
    EXPECT_EQ(plain.GetTutorial(), nullptr);
    EXPECT_FALSE(plain.GetGhostPath().has_value());

    auto access = MakeNode<configs::ENodeSceneAccess>(3, "Access");
    access->scene = world.entities.world.home;
    ExpeditionAccessSceneBehaviour opener(access);
    world.steps.clear();
    const std::shared_ptr<TutorialHint> walk = opener.GetTutorial();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->scene(), nullptr) << "not bound to the home scene";
    EXPECT_FALSE(opener.GetGhostPath().has_value());
    EXPECT_TRUE(walk->Run(false));
    EXPECT_EQ(world.steps, (std::vector<std::string>{"open map " + world.entities.world.home->assetName, "started"}));
}

}  // namespace
}  // namespace tamrows::client
