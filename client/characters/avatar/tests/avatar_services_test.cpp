/*
 * Calls the slots that the world and world-object services hold for the avatar and checks their
 * answers before a spawn, with a live avatar and after its destruction. The first test walks one
 * world through these three phases, so its steps build on each other and cannot be reordered
 * freely. The second puts one piece of conditional clothing on and off and watches the avatar's
 * modifier list and build version. Frames are advanced between a request and its check, because
 * running actions and walks progress with the frame clock.
 */
#include "client/characters/avatar/avatar_services.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/characters/avatar/tests/support/avatar_world.h"
#include "client/characters_base/body/tests/support/clothing_items.h"
#include "client/kernel/routine_coroutine.h"
#include "client/world/world_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {
namespace {

// The lambda captures nothing and takes the seconds as a parameter: a coroutine keeps its
// parameters in its own frame, while a capture would die with the temporary lambda before the wait
// is over.
std::shared_ptr<IRoutine> Busy(float seconds) {
    return RoutineCoroutine::Share([](float s) -> RoutineCoroutine { co_yield WaitSeconds{s}; }(seconds));
}

TEST(AvatarServices, TheSlotsReachTheLiveAvatarAndAreNeutralWithoutOne) {
    AvatarWorld w;
    WorldServices& world = WorldServices::Current();
    WorldObjectServices& objects = WorldObjectServices::Current();
    EXPECT_FALSE(world.avatarExists());
    EXPECT_EQ(world.avatarGestureControl(), nullptr);
    EXPECT_EQ(objects.avatarSavedCell(), CloudId::None);
    EXPECT_EQ(objects.avatarPosition(), std::nullopt);
    // Without an avatar the task is complete at once, with no frame advanced, and its true result
    // counts as a successful interruption.
    korv::Task<bool> noAvatar = world.interruptAvatar();
    ASSERT_TRUE(noAvatar.IsCompleted());
    EXPECT_TRUE(noAvatar.GetResult()) << "nothing to interrupt";

    world.spawnAvatar(*w.obstacles.scene);
    w.obstacles.Frames(3);
    PlayerAvatar* avatar = PlayerAvatar::Instance.Get();
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(world.avatarExists());
    EXPECT_EQ(objects.avatarSavedCell(), CloudId{0}) << "the start cell";

    // Thirty seconds cannot pass in the few frames below, so a completed task with a false result
    // can come only from the interruption, not from the wait running out.
    korv::Task<bool> busy = avatar->StartAction(Busy(30));
    w.obstacles.Frames(2);
    korv::Task<bool> interrupted = world.interruptAvatar();
    w.obstacles.Frames(2);
    EXPECT_TRUE(interrupted.IsCompleted() && interrupted.GetResult()) << "the runner took the interruption up";
    EXPECT_TRUE(busy.IsCompleted() && !busy.GetResult());

    korv::Task<bool> halted = avatar->StartAction(Busy(30));
    w.obstacles.Frames(2);
    world.haltAvatar();
    w.obstacles.Frames(2);
    EXPECT_TRUE(halted.IsCompleted() && !halted.GetResult());

    objects.moveTo(w.Cell(2));
    w.obstacles.Frames(60);
    EXPECT_LT(engine::math::Distance(avatar->EntityBehaviour::controller()->position(), w.Cell(2)), 0.1f);
    EXPECT_TRUE(w.Moves().empty()) << "a scripted move stores nothing";
    ASSERT_TRUE(objects.avatarPosition().has_value());
    EXPECT_LT(engine::math::Distance(*objects.avatarPosition(), w.Cell(2)), 0.1f) << "where it stands now";

    // A gesture the world controller still holds once the avatar is gone does nothing.
    const std::shared_ptr<IGestureControl> gesture = world.avatarGestureControl();
    ASSERT_NE(gesture, nullptr);
    EXPECT_TRUE(gesture->stopOnDrag());
    // The gesture fetched above is held across the destruction, so the calls below reach a control
    // that outlives its avatar.
    avatar->Owner().Table().Destroy(&avatar->Owner());
    w.obstacles.Frames(1);
    engine::ui::PointerData pointer;
    EXPECT_FALSE(gesture->UpdateGestureControl(&pointer, 0));
    gesture->StopGestureControl(&pointer, 0);
    EXPECT_FALSE(world.avatarExists());
}

TEST(AvatarServices, ConditionalClothingIsWornOnTopOnceAndTakenOffEachTimeWithARebuild) {
    AvatarWorld w;
    constexpr const char* kVisual = "00000000-0000-0000-0000-00000000c1a1";
    auto visual = std::make_shared<BodyBuilderClothing>();
    w.assets[korv::Guid::Parse(kVisual).ToString()] = visual;
    const auto hat = Clothing(configs::ClothingGroupType::Hat, 0x6601, kVisual);
    PlayerAvatar& avatar = w.Spawn();
    // Both states are asked for twice in a row. The second wear leaves one entry instead of two
    // and the second removal leaves the list empty, yet the version rises at all four steps.
    const struct {
        bool wear;
        std::size_t worn;
    } steps[] = {{true, 1}, {true, 1}, {false, 0}, {false, 0}};
    for (const auto& step : steps) {
        // Read before the change, so the builds made by the spawn do not count.
        const std::int32_t builds = avatar.body->avatarVersion;
        WorldServices::Current().avatarExtraClothing(hat, step.wear);
        w.obstacles.Frames(2);
        ASSERT_EQ(avatar.externalModifiers.size(), step.worn) << step.wear;
        if (step.worn == 1) {
            EXPECT_EQ(avatar.externalModifiers[0], visual);
        }
        EXPECT_EQ(avatar.body->avatarVersion, builds + 1) << "each change rebuilds the avatar";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
