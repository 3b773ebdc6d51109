#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/behaviours/expedition_entity_action.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_access_scene_behaviour.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client {
namespace {

using configs::testing::MakeNode;
using testing::HintWorld;

// A production node's behaviour that attaches nothing and caps its hint at Secondary (2).
class SecondaryAction final : public ExpeditionEntityAction {
public:
    explicit SecondaryAction(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    std::int32_t tutorialPriority() const override { return 2; }
    EntityBehaviour* CreateEntityBehaviour(EntityController&) override { return nullptr; }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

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

// A production node's behaviour points at its object with its own priority cap: a hidden object
// gets the ghost path through the clouds before it, a spawned one none, and a node that is no
// production node has neither hint nor path.
TEST(FamilyHints, AnEntityActionPointsAtItsProductionObjectAndGhostsAPathOnlyToAHiddenOne) {
    HintWorld world;
    world.Row(6, {{5, 3}});
    (void)world.Target("Reeds", 5, {0, 0}, false);
    (void)world.Target("Pier", 6, {2, 0});

    const auto bound = [&world](std::int32_t id, std::int32_t object) {
        auto node = MakeNode<configs::ENodeProduction>(id, "Production " + std::to_string(id));
        node->sceneRef = configs::SceneIdRef(world.entities.world.lagoon, object);
        return node;
    };
    SecondaryAction hidden(bound(1, 5));
    const std::shared_ptr<TutorialHint> pointing = hidden.GetTutorial();
    ASSERT_NE(pointing, nullptr);
    EXPECT_TRUE(pointing->pointsOnEntity());
    ASSERT_NE(dynamic_cast<TutorialHintPointOnEntity*>(pointing.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TutorialHintPointOnEntity&>(*pointing).maxPriority, HintPriority::Secondary);
    const std::optional<std::vector<ClientCloud*>> path = hidden.GetGhostPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size(), 3u);
    EXPECT_TRUE(pointing->Run(false));
    EXPECT_EQ(world.steps, (std::vector<std::string>{"ghost path Reeds through 3", "started"}));

    SecondaryAction shown(bound(2, 6));
    EXPECT_NE(shown.GetTutorial(), nullptr);
    EXPECT_FALSE(shown.GetGhostPath().has_value()) << "a spawned object needs no path";

    SecondaryAction unbound(MakeNode<configs::ENodeCharacterMilestone>(3, "Plain"));
    EXPECT_EQ(unbound.GetTutorial(), nullptr);
    EXPECT_FALSE(unbound.GetGhostPath().has_value());
}

}  // namespace
}  // namespace tamrows::client
