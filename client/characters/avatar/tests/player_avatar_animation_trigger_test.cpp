#include "client/characters/avatar/player_avatar_animation_trigger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/characters/avatar/tests/support/avatar_world.h"
#include "client/gui/core/auto_screens.h"

namespace tamrows::client::testing {
namespace {

// The avatar world with a spawned avatar and a target entity of radius 1 at cell 2 carrying the
// trigger; the popup queue is emptied before and after, and holds what is queued (the main screen
// opens no popup by itself) so that each test takes its turn.
class TriggerTest : public ::testing::Test {
protected:
    TriggerTest() {
        AutoScreens::ResetAll();
        TestMainScreen::acceptsAutoScreens = false;
        target.radius = 1;
        target.Owner().localPosition = w.Cell(2);
        w.obstacles.entities.Attach(target);
        target.Owner().SetActive(true);
        w.obstacles.Frames(1);
    }
    ~TriggerTest() override {
        AutoScreens::ResetAll();
        TestMainScreen::acceptsAutoScreens = true;
    }

    engine::math::Vector3 AvatarPosition() const { return avatar.EntityBehaviour::controller()->position(); }

    AvatarWorld w;
    PlayerAvatar& avatar = w.Spawn();
    EntityController& target = w.obstacles.entities.Entity("Well", SceneId{7});
    PlayerAvatarAnimationTrigger& trigger = target.Owner().Add<PlayerAvatarAnimationTrigger>();
};

TEST_F(TriggerTest, ASecondRequestBeforeItsTurnReplacesTheTargetAndQueuesOnce) {
    EntityController& other = w.obstacles.entities.Entity("Other", SceneId{8});
    trigger.TeleportToAndHappy(other);
    trigger.TeleportToAndHappy(target);
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    EXPECT_EQ(AutoScreens::ShowLaterQueue.front()->screenPriority(), 50);
    EXPECT_EQ(trigger.target.Get(), &target);
}

TEST_F(TriggerTest, ALiveTriggerPlacesTheAvatarBesideTheTargetFacingTheCameraAndReleasesTheLock) {
    trigger.TeleportToAndHappy(target);
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    korv::Task<void> turn = AutoScreens::ShowLaterQueue.front()->ShowScreen();
    EXPECT_EQ(target.locks(), 1) << "the target is locked while the avatar moves";
    w.obstacles.entities.world.Run(std::move(turn));
    EXPECT_EQ(target.locks(), 0);
    const engine::math::Vector3 offset = AvatarPosition() - w.Cell(2);
    // Without a navigation mesh the placement is the destination's point itself; the arrival
    // radius (its radius plus 0.55) is the navigation's to keep.
    EXPECT_LE(std::sqrt(offset.x * offset.x + offset.z * offset.z), 1.6f) << "placed at the target";
    EXPECT_NEAR(avatar.EntityBehaviour::controller()->rotation(), 180, 5) << "turned to the camera";
    EXPECT_TRUE(w.Moves().empty()) << "a placement stores no cell";
}

TEST_F(TriggerTest, ATriggerWhoseTargetIsDestroyedBeforeItsTurnCompletesWithoutMovingTheAvatar) {
    trigger.TeleportToAndHappy(target);
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    const std::shared_ptr<IShowLaterScreen> entry = AutoScreens::ShowLaterQueue.front();
    const engine::math::Vector3 start = AvatarPosition();
    target.Owner().Table().Destroy(&target.Owner());
    w.obstacles.Frames(1);
    korv::Task<void> turn = entry->ShowScreen();
    EXPECT_TRUE(turn.IsCompleted());
    w.obstacles.Frames(30);
    EXPECT_EQ(AvatarPosition(), start);
}

}  // namespace
}  // namespace tamrows::client::testing
