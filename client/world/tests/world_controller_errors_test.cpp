/*
 * Checks how scene switches go wrong: a reference that cannot be loaded, a second switch during a
 * running one, a load that fails after it has started, and a listener that throws. A test builds
 * its own World, puts hooks into WorldServices::Current() where it must count or hold the loading
 * screen, and does so before the switch that is to use them. It then drives frames and answers
 * requests through World until the task completes, which yields a pair of GameScene and raw scene
 * or a fault.
 */
#include "client/world/world_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/world/game_scene.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_services.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {
namespace {

using testing::World;

// LoadScene reports the bad reference as a completed task with a null scene, while LoadSceneSafe
// turns the same condition into a Warp request and its task ends with home current.
TEST(WorldController, AnInvalidReferenceReturnsAtOnceAndTheSafeSwitchWarpsHome) {
    World world;
    int shown = 0;
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        ++shown;
        return korv::Task<void>::Completed();
    };
    auto invalid = world.controller->LoadScene(World::Scene(World::kMissingGuid), nullptr, nullptr, "");
    ASSERT_TRUE(invalid.IsCompleted());
    EXPECT_EQ(invalid.GetResult().first, nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(world.Markers().empty());

    auto missing = configs::testing::MakeItem<configs::RegularSceneData>(12297, "Gone");
    missing->scene = World::Scene(World::kMissingGuid);
    auto safe = world.controller->LoadSceneSafe(missing, nullptr, "");
    // The log entry and the request are there before any frame has run, so no waiting is needed
    // here.
    EXPECT_TRUE(world.Logged("Scene to load is invalid, warping home"));
    ASSERT_EQ(world.sender->sent.size(), 1u);
    const auto* warp = dynamic_cast<const modules::Scenes::Warp*>(world.sender->sent[0].get());
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->sceneAccess, nullptr);
    world.AnswerRequests();
    world.Run(std::move(safe));
    ASSERT_NE(world.controller->currentScene(), nullptr);
    EXPECT_EQ(world.controller->currentScene()->attachedSceneData.Get(), world.home);
    // The one loading screen belongs to the switch to home; neither attempt on the missing scene
    // added to the count.
    EXPECT_EQ(shown, 1);

    // A scene without a GameScene is kept as the raw scene and warps home too.
    world.AnswerRequests();
    auto plain = configs::testing::MakeItem<configs::RegularSceneData>(12298, "Plain");
    plain->scene = World::Scene(World::kPlainGuid);
    auto plainSwitch = world.controller->LoadSceneSafe(plain, nullptr, "");
    // The wait ends on any pending request, so the requests left from the first half have to be
    // answered before this switch starts. Frames are needed because the plain scene loads first
    // and the lack of a GameScene shows afterwards.
    world.engine.FramesUntil([&] { return !world.sender->pending.empty(); }, "warp");
    EXPECT_EQ(world.controller->currentScene(), nullptr);
    ASSERT_NE(world.controller->currentRawScene(), nullptr);
    world.AnswerRequests();
    world.Run(std::move(plainSwitch));
    EXPECT_EQ(world.controller->currentScene()->attachedSceneData.Get(), world.home);
}

TEST(WorldController, HomeSceneAwayFromHomeThrows) {
    World world;
    const auto expectNotHome = [&] {
        EXPECT_FALSE(world.controller->atHome());
        try {
            world.controller->homeScene();
            ADD_FAILURE() << "expected a failure";
        } catch (const korv::NotSupportedException& error) {
            EXPECT_STREQ(error.what(), "You are not on home scene");
        }
    };
    // Checked twice: with no scene loaded at all, and then with a scene current that is not home.
    expectNotHome();
    world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    expectNotHome();
}

TEST(WorldController, ASecondSwitchIsRefusedWhileOneRuns) {
    World world;
    // Left unfinished, this task holds the first switch at its loading screen, so the second call
    // surely meets a running one.
    korv::TaskCompletionSource<void> shown;
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        return shown.GetTask();
    };
    auto first = world.controller->LoadScene(*world.home, nullptr, "");
    auto second = world.controller->LoadScene(*world.lagoon, nullptr, "");
    // The refusal comes as a faulted task, not as an exception from LoadScene itself, and the
    // exception surfaces in GetResult.
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.GetResult(), korv::InvalidOperationException);
    shown.SetResult();
    auto [scene, raw] = world.Run(std::move(first));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->attachedSceneData.Get(), world.home);
}

TEST(WorldController, AFailedSwitchFinishesItsProgressAndClearsLoading) {
    World world;
    // Listing the guid with the provider gets the reference past the check that returns at once,
    // so the failure happens inside the running switch.
    world.provider->guids = {World::kMissingGuid};
    auto failed = world.controller->LoadScene(World::Scene(World::kMissingGuid), nullptr, nullptr, "");
    // Polled for completion, because asking a faulted task for its result throws.
    world.engine.FramesUntil([&] { return failed.IsCompleted(); }, "failed switch");
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(WorldController::loading());
    EXPECT_EQ(world.Markers().back(), "Finish");
    auto [scene, raw] = world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_NE(scene, nullptr) << "the next switch runs";
}

TEST(WorldController, AThrowingSceneChangedListenerIsLoggedAndTheOthersRun) {
    World world;
    std::vector<std::string> heard;
    world.controller->AddSceneChanged([&](GameScene*) { heard.push_back("first"); });
    world.controller->AddSceneChanged([&](GameScene*) { throw std::runtime_error("listener broke"); });
    world.controller->AddSceneChanged([&](GameScene*) { heard.push_back("last"); });
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    // Listeners run in reverse order of subscription, so "first" comes after the throwing one and
    // proves that the call loop went on.
    EXPECT_EQ(heard, (std::vector<std::string>{"last", "first"}));
    EXPECT_TRUE(world.Logged("listener broke"));
}

}  // namespace
}  // namespace tamrows::client
