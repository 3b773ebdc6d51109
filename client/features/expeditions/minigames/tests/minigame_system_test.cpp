/*
 * Checks the life of a mini-game level in the system that runs it: choosing the variant, loading
 * and starting its scene, and finishing and going home. Load returns the bridge of a started
 * level, or null when no level came up. Two results are followed side by side: the finish request
 * sent for the player's recorded game, and the level task, which tells the waiting code how the
 * level ended. Tests take the level task while the level runs, because the system lets go of the
 * level once it is finished.
 */
#include "client/features/expeditions/minigames/minigame_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/minigames/external_minigame_screen.h"
#include "client/features/expeditions/minigames/tests/support/minigame_world.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::MinigameVariant;

// A chain of `length` variants, each naming the next as its replacement, the last one playing
// `scene`; the first of the chain.
std::shared_ptr<MinigameVariant> Chain(MinigameWorld& world, int length, const std::string& scene) {
    // Built from the end backwards, since each variant needs its replacement to exist first. For
    // length 2, Link2 is made with the given scene and no replacement, then Link1 with the scene
    // "Coins" and Link2 as its replacement, and Link1 is returned.
    std::shared_ptr<MinigameVariant> next;
    for (int i = length; i >= 1; --i) {
        next = world.Variant(100 + i, "Link" + std::to_string(i), i == length ? scene : "Coins", next);
    }
    return next;
}

TEST(MinigameSystem, TheLastVariantOfTheReplacementChainWithAListedSceneIsPlayed) {
    MinigameWorld world;
    struct Case {
        const char* name;
        int length;
        const char* lastScene;
        bool found;
    };
    // Only the end of the chain counts. A first variant with the listed scene "Coins" is not used
    // as a fallback when the last one has no listed scene. The limit is on variants, the first
    // included: 10 are followed, an 11th is not.
    const std::vector<Case> cases = {
        {"a variant with its own listed scene", 1, "Coins", true},
        {"a variant whose own scene exists but which names a replacement", 2, "Plain", true},
        {"a chain of 10 variants", 10, "Plain", true},
        {"a chain longer than 10 variants", 11, "Plain", false},
        {"a replacement whose scene the catalogue does not list", 2, "Nowhere", false},
        {"a replacement without a scene", 2, "", false},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<MinigameVariant> first = Chain(world, c.length, c.lastScene);
        const MinigameVariant* chosen = nullptr;
        EXPECT_EQ(MinigameSystem::TryGetMinigameOrReplacement(*first, chosen), c.found) << c.name;
        if (c.found) {
            ASSERT_NE(chosen, nullptr) << c.name;
            // The name proves that the chain was walked to its end: for a length of 10 the choice
            // must be Link10.
            EXPECT_EQ(chosen->variantName, "Link" + std::to_string(c.length)) << c.name;
            EXPECT_EQ(chosen->sceneName, c.lastScene) << c.name;
        }
    }
}

TEST(MinigameSystem, AStartedLevelHasItsBridgeAndReportsTheShow) {
    MinigameWorld world;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(world.system->currentMinigame, bridge);
    // The counter is static and shared between tests, so the exact 1 relies on it being 0 when
    // this level loads.
    EXPECT_EQ(TestLevelController::starts, 1);
    EXPECT_EQ(TestLevelController::startedVariant, "Main");
    ASSERT_NE(minigame_kit::MinigameController::Instance(), nullptr);
    // The controller must hold the very bridge that Load returned, as the level's calls go through
    // it.
    EXPECT_EQ(minigame_kit::MinigameController::Instance()->bridge(), bridge.get());
    const std::vector<Status::SendEvent*> events = world.Sent<Status::SendEvent>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->action, "MinigameShow");
    EXPECT_EQ(events[0]->item, world.game->itemId);
    EXPECT_EQ(events[0]->itemExtra, 1);
    EXPECT_EQ(events[0]->detail, "Main");
    ASSERT_TRUE(world.system->currentMinigameLevelTask.has_value());
    // The level task stays open for as long as the level is played; only its end completes it.
    EXPECT_FALSE(world.system->currentMinigameLevelTask->GetTask().IsCompleted());
}

// Every way a level fails to start leaves no level running and, once the level was asked for,
// completes its task with 0.
TEST(MinigameSystem, ALevelThatDoesNotStartEndsWithResultZero) {
    // taskCompleted separates two kinds of failure. With no playable variant the load stops before
    // the level is asked for and leaves the task open; the later failures complete it, so that
    // nobody waits for a level that never came.
    struct Case {
        const char* name;
        const char* scene;
        bool failStart;
        const char* logged;
        bool taskCompleted;
    };
    const std::vector<Case> cases = {
        {"no playable variant", "Nowhere", false, "Minigame or replacement not found for minigame ", false},
        {"a scene without a controller", "Plain", false, "Minigame controller not found in minigame scene", true},
        {"a scene no bundle holds", "Gone", false, "", true},
        {"a controller whose start throws", "Coins", true, "Minigame controller threw exception in start", true},
    };
    for (const Case& c : cases) {
        MinigameWorld world;
        // Static as well, so it is set for each case, also to false.
        TestLevelController::failStart = c.failStart;
        // The test passes in its own source, because after a failed load the returned bridge is
        // null and the result can be read only here.
        korv::TaskCompletionSource<int> levelTask;
        const std::shared_ptr<MinigameInstance> bridge = world.world.Run(
            world.system->LoadMinigameLevel(world.Variant(7, "Other", c.scene), levelTask, false));
        EXPECT_EQ(bridge, nullptr) << c.name;
        EXPECT_EQ(world.system->currentMinigame, nullptr) << c.name;
        EXPECT_FALSE(world.system->busy()) << c.name;
        // A case without a log text skips this check.
        if (*c.logged != 0) {
            EXPECT_TRUE(world.world.Logged(c.logged)) << c.name;
        }
        EXPECT_EQ(levelTask.GetTask().IsCompleted(), c.taskCompleted) << c.name;
        if (c.taskCompleted) {
            EXPECT_EQ(levelTask.GetTask().GetResult(), 0) << c.name;
        }
        // The show event is sent for a level that has started, so a failed one must not report it.
        EXPECT_TRUE(world.Sent<Status::SendEvent>().empty()) << c.name;
    }
}

TEST(MinigameSystem, ASecondLoadWhileALevelRunsIsRefused) {
    MinigameWorld world;
    const std::shared_ptr<MinigameInstance> first = world.Load(world.main);
    ASSERT_NE(first, nullptr);
    // The refusal is a null bridge and a log line. The running level keeps its bridge, and no
    // second controller is started.
    EXPECT_EQ(world.Load(world.main), nullptr);
    EXPECT_TRUE(world.world.Logged("A mini-game level is already running"));
    EXPECT_EQ(world.system->currentMinigame, first);
    EXPECT_EQ(TestLevelController::starts, 1);
}

TEST(MinigameSystem, FinishingTwiceSendsOneRequestAndEndsTheLevelTaskWithTheFirstResult) {
    MinigameWorld world;
    // Nothing to show on a reward screen: the level goes home right after the answer.
    world.main->completionAwards.clear();
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    const korv::Task<int> levelTask = world.system->currentMinigameLevelTask->GetTask();
    bridge->EndMinigame(1, MinigameResourceCounts());
    // Comes before the first finish is answered and with another result. It must neither send a
    // request nor replace the result 1.
    world.system->ForceFinishCurrentMinigame(0);
    // The bridge is closed at once, without waiting for the answer, so the level can do nothing
    // more in between.
    EXPECT_TRUE(bridge->disposed);
    EXPECT_EQ(world.Sent<ProfileExtra::FinishMinigame>().size(), 1u);
    world.PlayAll();
    // Counted again after the answers, as going home must not send a second finish either.
    EXPECT_EQ(world.Sent<ProfileExtra::FinishMinigame>().size(), 1u);
    ASSERT_TRUE(levelTask.IsCompleted());
    EXPECT_EQ(levelTask.GetResult(), 1);
    EXPECT_EQ(world.system->currentMinigame, nullptr);
    EXPECT_FALSE(world.system->busy());
    // The finished game was paid and is no longer recorded as played.
    EXPECT_EQ(world.extra.minigame, nullptr);
}

TEST(MinigameSystem, TheHostScreenIsOpenWhileTheLevelRunsAndItsHomeButtonLeavesWithZero) {
    MinigameWorld world;
    // With no recorded game there is no finish request to answer, so a few frames are enough for
    // the level to end.
    world.extra.minigame = nullptr;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    ExternalMinigameScreen* host = world.screens->GetScreenNow<ExternalMinigameScreen>();
    ASSERT_NE(host, nullptr);
    const korv::Task<int> levelTask = world.system->currentMinigameLevelTask->GetTask();
    // The home button takes the same path as a forced finish with 0, so the bridge closes, the
    // task completes and the host screen goes away.
    host->ReturnHome();
    world.Frames(3);
    EXPECT_TRUE(bridge->disposed);
    ASSERT_TRUE(levelTask.IsCompleted());
    EXPECT_EQ(levelTask.GetResult(), 0);
    EXPECT_EQ(world.screens->GetScreenNow<ExternalMinigameScreen>(), nullptr);
}

TEST(MinigameSystem, ARefusedFinishStillTakesThePlayerHomeWithResultZero) {
    MinigameWorld world;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    const korv::Task<int> levelTask = world.system->currentMinigameLevelTask->GetTask();
    // The server plays another variant: the finish is refused.
    world.extra.minigame = world.Variant(9, "Elsewhere", "Coins");
    bridge->EndMinigame(1, MinigameResourceCounts());
    world.PlayNext();  // the show event
    // The show event was played first, so the finish must now be at the front; the failure below
    // would otherwise hit the wrong request.
    ASSERT_NE(dynamic_cast<ProfileExtra::FinishMinigame*>(world.world.sender->pending.front().get()), nullptr);
    world.world.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    // Removed by hand after failing it, since this bypasses PlayNext and the queue would still
    // hold an answered request.
    world.world.sender->pending.pop_front();
    world.Frames(3);
    ASSERT_TRUE(levelTask.IsCompleted());
    // The level ended with 1, but a refused finish counts as 0 for the waiting code.
    EXPECT_EQ(levelTask.GetResult(), 0);
    EXPECT_EQ(world.system->currentMinigame, nullptr);
}

TEST(MinigameSystem, WithoutARecordedGameTheResultOnlyReachesTheLevelTask) {
    MinigameWorld world;
    world.extra.minigame = nullptr;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    const korv::Task<int> levelTask = world.system->currentMinigameLevelTask->GetTask();
    bridge->EndMinigame(2, MinigameResourceCounts());
    world.Frames(3);
    EXPECT_TRUE(world.Sent<ProfileExtra::FinishMinigame>().empty());
    ASSERT_TRUE(levelTask.IsCompleted());
    // The result passes through unchanged and needs no answer from the server.
    EXPECT_EQ(levelTask.GetResult(), 2);
}

TEST(MinigameSystem, ReturningHomeReloadsThePlayersScene) {
    MinigameWorld world;
    world.extra.minigame = nullptr;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main, true);
    ASSERT_NE(bridge, nullptr);
    // Loaded with true, the level takes the place of the player's scene, so there is no current
    // scene while it runs.
    EXPECT_EQ(world.world.controller->currentScene(), nullptr);
    bridge->EndMinigame(0, MinigameResourceCounts());
    // Going home loads a scene and takes many frames; busy turns false only when that is done, and
    // the wait gives up after 600.
    world.world.engine.FramesUntil([&] { return !world.system->busy(); }, "home", 600);
    ASSERT_NE(world.world.controller->currentScene(), nullptr);
    // The player must come back to the same scene data as before the level, not merely to some
    // scene.
    EXPECT_EQ(world.world.controller->currentScene()->attachedSceneData.Get(), world.world.lagoon);
}

}  // namespace
}  // namespace tamrows::client::testing
