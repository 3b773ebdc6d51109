#include "client/features/expeditions/behaviours/expedition_upgrade_building.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/tests/support/collection_world.h"
#include "client/features/expeditions/map_objects/upgrade_building_behaviour.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/production/upgrade_building_screen.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// A mill (lagoon object 3, at the screen centre) to upgrade for 2 coins, paying 4, bound to a
// live upgrade node; the bare upgrade screen is loaded.
struct UpgradeWorld {
    UpgradeWorld() {
        (void)w.Screen<UpgradeBuildingScreen>("UpgradeBuildingScreen", [](UpgradeBuildingScreen&, engine::core::SceneObject&) {});
        node->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 3);
        node->resources = {ItemStack::Money(2)};
        node->rewards = {ItemStack::Money(4)};
        w.Run({node});
        mill = w.Place<EntityBehaviour>("Mill", 3, nullptr, w.AlongRay({960, 540}, 100)).controller();
        behaviour->SceneChanged(*w.entities.scene);
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 5;
        w.profile.inventory.NotifyChanges();
    }
    // The upgrade screen opened by a tap on the mill.
    UpgradeBuildingScreen* Open() {
        w.TapCentre();
        w.Frames(3);
        return ScreenController::Current<UpgradeBuildingScreen>();
    }

    CollectionWorld w;
    std::shared_ptr<configs::ENodeUpgradeBuilding> node = configs::testing::MakeNode<configs::ENodeUpgradeBuilding>(1, "mill");
    std::shared_ptr<ExpeditionUpgradeBuilding> behaviour = std::make_shared<ExpeditionUpgradeBuilding>(node);
    EntityController* mill = nullptr;
};

// A tap opens the upgrade screen over the mill; pressing upgrade twice before the answer sends one
// request, held under the screen lock until the answer, which pays and shows the rewards.
TEST(ExpeditionUpgradeBuilding, PressingUpgradeTwiceQuicklySendsOneRequest) {
    UpgradeWorld u;
    UpgradeBuildingScreen* screen = u.Open();
    ASSERT_NE(screen, nullptr);
    const auto* object = u.mill->GetBehaviour<expeditions::UpgradeBuildingBehaviour>();
    ASSERT_NE(object, nullptr);
    std::shared_ptr<UpgradeBuildingBehaviour> shown = const_cast<expeditions::UpgradeBuildingBehaviour*>(object)->upgradeInterface();
    EXPECT_EQ(shown->upgradeNode(), u.node);
    EXPECT_EQ(shown->upgradeEntity(), object);

    screen->UpgradeClick();
    screen->UpgradeClick();
    u.w.Frames(2);
    EXPECT_EQ(u.w.CompletionArguments(), std::vector<std::int32_t>{0});
    EXPECT_TRUE(u.w.entities.screens->locked());
    u.w.PlayAll();
    EXPECT_FALSE(u.w.entities.screens->locked());
    EXPECT_EQ(u.w.profile.inventory.money(), 7);
    EXPECT_EQ(u.w.RewardHeader(), "Reward");
    EXPECT_TRUE(u.node->completed());
}

TEST(ExpeditionUpgradeBuilding, AFailedUpgradeReleasesTheLockAndShowsNoReward) {
    UpgradeWorld u;
    korv::Task<void> upgrade = u.behaviour->DoComplete();
    u.w.Frames(1);
    EXPECT_TRUE(u.w.entities.screens->locked());
    u.w.RefuseAll();
    u.w.Frames(2);
    ASSERT_TRUE(upgrade.IsCompleted());
    EXPECT_TRUE(upgrade.IsFaulted()) << "the failure reaches the caller's logging";
    EXPECT_FALSE(u.w.entities.screens->locked());
    EXPECT_EQ(u.w.RewardHeader(), "closed");
    EXPECT_EQ(u.w.profile.inventory.money(), 5);
}

}  // namespace
}  // namespace tamrows::client::testing
