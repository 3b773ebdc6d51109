/*
 * Drives PlayerControl::MoveToScene against a headless World and checks its answer, the requests
 * it sends and the closing mark on the current scene. Each test that needs a scene loads home
 * first and answers what that sent, so later requests come from the move itself. Hooks set on
 * WorldServices::Current() stand in for the avatar and quest systems.
 */
#include "client/world/player_control.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/world/game_scene.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_services.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {
namespace {

using testing::World;

TEST(PlayerControl, MoveToSceneAnswersWithoutMovingWhenThereIsNothingToDo) {
    World world;
    // Completion is asserted before GetResult because no frame runs in this test after the load:
    // each answer must be there when the call returns.
    auto noWorld = PlayerControl::MoveToScene(nullptr, false, false);
    ASSERT_TRUE(noWorld.IsCompleted());
    EXPECT_FALSE(noWorld.GetResult()) << "no world scene yet";

    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    world.AnswerRequests();
    // The count is taken after the load's own requests, so any increase below would mean that the
    // move had sent something.
    const std::size_t sent = world.sender->sent.size();
    auto same = PlayerControl::MoveToScene(nullptr, false, false);
    ASSERT_TRUE(same.IsCompleted());
    EXPECT_TRUE(same.GetResult()) << "already home";
    EXPECT_EQ(world.sender->sent.size(), sent);

    bool interrupted = false;
    WorldServices::Current().avatarExists = [] { return true; };
    WorldServices::Current().interruptAvatar = [&] {
        interrupted = true;
        return korv::Task<bool>::FromResult(false);
    };
    // With the last flag true, being home already no longer ends the call early, so it reaches the
    // avatar hook. The hook's false stops the move before a warp is sent or the scene is marked.
    auto refused = PlayerControl::MoveToScene(nullptr, false, true);
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(refused.GetResult()) << "the avatar stays busy";
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(world.sender->sent.size(), sent);
    EXPECT_FALSE(world.controller->currentScene()->closing());
}

TEST(PlayerControl, AForcedMoveWarpsAndLoadsAgainAndOffersTheQuests) {
    World world;
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    world.AnswerRequests();
    // The reference turns false once its scene is gone. A raw pointer could not show the reload,
    // since a new scene may reuse the address.
    const engine::core::ObjectRef<GameScene> before(world.controller->currentScene());
    int halted = 0, offered = 0;
    WorldServices::Current().avatarExists = [] { return true; };
    WorldServices::Current().haltAvatar = [&] { ++halted; };
    WorldServices::Current().offerExpeditionSystem = [&] { ++offered; };
    auto move = PlayerControl::MoveToScene(nullptr, true, true);
    // The mark is set while the warp is still unanswered, before any reload.
    EXPECT_TRUE(world.controller->currentScene()->closing());
    ASSERT_EQ(world.sender->pending.size(), 1u);
    EXPECT_NE(dynamic_cast<const modules::Scenes::Warp*>(world.sender->pending.front().get()), nullptr);
    world.AnswerRequests();
    EXPECT_TRUE(world.Run(std::move(move)));
    world.Frames(1);
    EXPECT_FALSE(before) << "the scene was loaded again";
    ASSERT_NE(world.controller->currentScene(), nullptr);
    EXPECT_EQ(world.controller->currentScene()->attachedSceneData.Get(), world.home);
    EXPECT_EQ(halted, 1);
    EXPECT_EQ(offered, 1);
}

TEST(PlayerControl, ARefusedWarpFailsTheMoveAndTheSceneTakesBackItsClosingMark) {
    World world;
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    world.AnswerRequests();
    auto move = PlayerControl::MoveToScene(nullptr, false, true);
    ASSERT_EQ(world.sender->pending.size(), 1u);
    // This copy keeps the request alive after its queue entry is popped.
    auto warp = world.sender->pending.front();
    world.sender->pending.pop_front();
    warp->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    world.Frames(1);
    ASSERT_TRUE(move.IsCompleted());
    // A refused warp ends the task with an exception, whereas a busy avatar gives a plain false.
    EXPECT_TRUE(move.IsFaulted());
    EXPECT_FALSE(world.controller->currentScene()->closing());
}

}  // namespace
}  // namespace tamrows::client
