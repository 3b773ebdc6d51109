/*
 * Checks how clearing jobs are handed to excavators, kept waiting, finished or canceled.
 * TestExcavator takes or refuses a job according to `accepts` and digs until the test calls
 * Finish, so each stage can be examined. Some tests ask the queue directly and read the outcome,
 * while others go through an obstacle's Clear and also check energy, locks and requests. A job's
 * task completes after its outcome is set and frames have run, hence the Frames calls before
 * results are read.
 */
#include "client/world_objects/clearing/obstacle_queue_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/world_services.h"
#include "client/world_objects/tests/support/obstacle_world.h"

namespace tamrows::client::testing {
namespace {

using Outcome = ObstacleQueueOutcome;
using R = ObstacleQueueResult;

ObstacleQueueSystem& Queue() { return *ObstacleQueueSystem::Instance(); }

TEST(ObstacleQueueSystem, WithoutExcavatorsTheJobIsCanceledAndTheClearSendsNothing) {
    ObstacleWorld w;
    w.SetEnergy(10);
    auto& rock = w.Obstacle("Rock", 1, 5);
    EXPECT_EQ(w.entities.world.Run(Queue().PerformObstacleClearingAnimation(rock)), (Outcome{R::Canceled, CloudId{0}}));
    w.entities.world.Run(rock.Clear(true, ClearAnimationMode::Normal));
    EXPECT_TRUE(w.Clears().empty());
    // None of the obstacle's 5 energy stays deducted after a cancel.
    EXPECT_EQ(w.Shown(), 10);
    EXPECT_EQ(rock.controller()->locks(), 0);
}

TEST(ObstacleQueueSystem, TheBestIdleExcavatorDigsAndTheClearSendsWhereTheAvatarStands) {
    ObstacleWorld w;
    w.SetEnergy(10);
    TestExcavator helper(w.Character("Helper"), 0);
    TestExcavator avatar(w.Character("Avatar"), 1);
    Queue().RegisterExcavator(helper);
    Queue().RegisterExcavator(avatar);
    // Registering the same excavator again must not add a second entry, so the size below is 2.
    Queue().RegisterExcavator(helper);
    EXPECT_EQ(Queue().excavators().size(), 2u);
    auto& rock = w.Obstacle("Rock", 1, 5);
    // Held and not run to the end, because the digging lasts until Finish is called further down.
    auto flow = rock.Clear(true, ClearAnimationMode::Normal);
    w.Frames();
    ASSERT_EQ(avatar.jobs.size(), 1u) << "priority 1 over 0";
    EXPECT_TRUE(helper.jobs.empty());
    EXPECT_TRUE(Queue().IsCurrentlyExcavating(avatar));
    EXPECT_TRUE(w.Clears().empty()) << "nothing is sent while digging";

    // The position given here travels through the job's outcome into the request's avatarPos.
    avatar.Finish(0, CloudId{2});
    w.Frames();
    const auto clears = w.Clears();
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]->avatarPos, CloudId{2});
    EXPECT_EQ(avatar.cancels, 0) << "a finished job does not stop its excavator";
    w.AnswerNext();
    w.entities.world.Run(std::move(flow));
    EXPECT_TRUE(Queue().entries().empty());
}

TEST(ObstacleQueueSystem, AJobNobodyCanTakeWhileNobodyDigsFinishesAtOnceAndOneThatWaitsIsOfferedLater) {
    ObstacleWorld w;
    TestExcavator avatar(w.Character("Avatar"), 1);
    Queue().RegisterExcavator(avatar);
    auto& first = w.Obstacle("First", 1, 5);
    auto& second = w.Obstacle("Second", 2, 5, {}, {10, 0, 0});
    avatar.accepts = false;
    // Refused with nobody digging, the job would have no later moment to be offered again, so it
    // completes at once and without a position.
    EXPECT_EQ(w.entities.world.Run(Queue().PerformObstacleClearingAnimation(first)), (Outcome{R::AutoCleared, CloudId::None}));

    avatar.accepts = true;
    auto dug = Queue().PerformObstacleClearingAnimation(first);
    // Switched between the two calls: the first job is taken and the second is refused while the
    // first is being dug, which makes it wait.
    avatar.accepts = false;
    auto waiting = Queue().PerformObstacleClearingAnimation(second);
    w.Frames();
    EXPECT_FALSE(waiting.IsCompleted()) << "someone is digging: the job waits";
    avatar.accepts = true;
    avatar.Finish(0);
    w.Frames();
    EXPECT_EQ(dug.GetResult(), (Outcome{R::ManualCleared, CloudId::None}));
    (void)Queue().TakeExcavationJob(avatar);
    // `jobs` lists the accepted jobs in order, and Finish takes an index into it: 0 was the first
    // obstacle, 1 is the one that waited.
    ASSERT_EQ(avatar.jobs.size(), 2u) << "an idle excavator asks for the waiting job";
    avatar.Finish(1, CloudId{1});
    w.Frames();
    EXPECT_EQ(waiting.GetResult(), (Outcome{R::ManualCleared, CloudId{1}}));
}

TEST(ObstacleQueueSystem, AFullQueueClearsTheWaitingJobsNearTheFinishedOneAndDynamiteCancelsTheRest) {
    ObstacleWorld w;
    auto parameters = std::make_shared<GameFeelParameters>();
    // The job being dug counts towards this size: one digging and two waiting make the 3 entries
    // checked below.
    parameters->obstacleClearConfig.clearModeQueueSize = 3;
    parameters->obstacleClearConfig.clearModeMassClearRadius = 3;
    GameFeelParameters::ReplaceInstance(parameters);
    int halts = 0;
    WorldServices::Current().haltAvatar = [&] { ++halts; };
    TestExcavator avatar(w.Character("Avatar"), 1);
    Queue().RegisterExcavator(avatar);
    auto& dugOut = w.Obstacle("Dug", 1, 5);
    // With a radius of 3 around the finished obstacle, the one at x 2 is cleared along with it and
    // the one at x 8 is left waiting.
    auto& near = w.Obstacle("Near", 2, 5, {}, {2, 0, 0});
    auto& far = w.Obstacle("Far", 3, 5, {}, {8, 0, 0});
    auto dug = Queue().PerformObstacleClearingAnimation(dugOut);
    // Refusing from here on keeps the next two jobs in the queue behind the first.
    avatar.accepts = false;
    auto nearJob = Queue().PerformObstacleClearingAnimation(near);
    auto farJob = Queue().PerformObstacleClearingAnimation(far);
    ASSERT_EQ(Queue().entries().size(), 3u);

    avatar.Finish(0);
    w.Frames();
    EXPECT_EQ(dug.GetResult().result, R::ManualCleared);
    ASSERT_TRUE(nearJob.IsCompleted());
    EXPECT_EQ(nearJob.GetResult().result, R::AutoCleared);
    EXPECT_FALSE(farJob.IsCompleted()) << "beyond the mass-clear radius";

    Queue().ClearExcavationQueue();
    w.Frames();
    EXPECT_EQ(farJob.GetResult(), (Outcome{R::Canceled, CloudId{0}}));
    EXPECT_TRUE(Queue().entries().empty());
    // The avatar is halted by the cancel alone; the mass clear before it adds no halt.
    EXPECT_EQ(halts, 1);
    // The parameters are shared by the whole process, so they are put back to keep the small queue
    // size out of later tests.
    GameFeelParameters::ReplaceInstance(nullptr);
}

TEST(ObstacleQueueSystem, DynamiteWhileClearsWaitCancelsThemAndNoneSendsARequest) {
    ObstacleWorld w;
    w.SetEnergy(20);
    TestExcavator avatar(w.Character("Avatar"), 1);
    Queue().RegisterExcavator(avatar);
    auto& first = w.Obstacle("First", 1, 5);
    auto& second = w.Obstacle("Second", 2, 5, {}, {9, 0, 0});
    auto a = first.Clear(true, ClearAnimationMode::Normal);
    avatar.accepts = false;
    auto b = second.Clear(true, ClearAnimationMode::Normal);
    w.Frames();
    // Both clears have already taken their 5 from the shown energy, 20 - 5 - 5 = 10, although one
    // is still being dug and the other just waits. The cancel has to give both back.
    EXPECT_EQ(w.Shown(), 10);
    Queue().ClearExcavationQueue();
    w.Frames();
    // Cancelling must let both flows finish; one left pending would keep its obstacle locked.
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted());
    EXPECT_TRUE(w.Clears().empty());
    EXPECT_EQ(avatar.cancels, 1) << "the digging excavator is stopped";
    EXPECT_EQ(w.Shown(), 20);
    EXPECT_EQ(first.controller()->locks() + second.controller()->locks(), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
