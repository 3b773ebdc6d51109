/*
 * Drives the behaviour of a node whose steps ask for resources, inside a small test world that
 * sets the player's money, answers requests and shows marks and locks. Progress records go in
 * through UpdateProgress; the tests read back the step, the production state, the mark on the
 * scene object and the values sent. The first update arms an awaiter that marks the object once
 * the money suffices, so the tests of the mark update the behaviour before they raise the money.
 * Requests stay pending until the test answers them, which leaves room to look at the entity lock
 * in between.
 */
#include "client/features/expeditions/behaviours/expedition_need_resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/map_objects/tests/support/need_resources_world.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/features/scene_object_notification_system.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using expeditions::ExpeditionNeedResources;

TEST(ExpeditionNeedResources, TheCurrentStepIsReadClampedAndTheSlotsLeftAreCapped) {
    NeedResourcesWorld n({MoneyStep(1), MoneyStep(2), MoneyStep(3)});
    ExpeditionNeedResources behaviour(n.node);
    EXPECT_EQ(behaviour.currentStep(), -1) << "before the first update";
    EXPECT_EQ(behaviour.currentStepData().resources, std::vector<ItemStack>{ItemStack::Money(1)}) << "the first step";

    // The slots left are this count minus p, with no floor at zero: 3 - 1 = 2, but 3 - 5 = -2.
    n.node->craftSlotCount = 3;
    struct Case {
        std::int32_t p;
        std::int32_t money;
        std::int32_t slots;
    };
    // p 5 lies past the last of the three steps. currentStep still returns 5, while the step data
    // are clamped to index 2, the step that costs 3.
    for (const Case& c : std::vector<Case>{{0, 1, 3}, {1, 2, 2}, {2, 3, 1}, {5, 3, -2}}) {
        SCOPED_TRACE(c.p);
        auto record = std::make_shared<configs::ExpeditionNodeProgress>();
        record->p = c.p;
        behaviour.UpdateProgress(record);
        EXPECT_EQ(behaviour.currentStep(), c.p);
        EXPECT_EQ(behaviour.currentStepData().resources, std::vector<ItemStack>{ItemStack::Money(c.money)});
        EXPECT_EQ(behaviour.availableSlotsCount(), c.slots);
    }

    // A node without steps reads an empty step, whatever the index.
    NeedResourcesWorld empty({});
    ExpeditionNeedResources none(empty.node);
    EXPECT_TRUE(none.currentStepData().resources.empty());
    none.UpdateProgress(nullptr);
    EXPECT_TRUE(none.currentStepData().resources.empty());
}

TEST(ExpeditionNeedResources, TheStateCountsWholeDurationsOfTheQueuedProductions) {
    NeedResourcesWorld n({MoneyStep(1, 10)});
    ExpeditionNeedResources behaviour(n.node);
    const std::int32_t now = n.w.clock.now;
    const std::int32_t minutes = 60;
    struct Case {
        const char* name;
        bool record;
        std::int32_t tFromNow;
        std::int32_t c;
        ExpeditionNeedResources::State state;
    };
    // A state holds the finished productions, then the queued ones, which are c + 1 once a timer
    // is set. The timer is the end of the first production, and each further 10 minutes finish
    // another: 15 minutes ago gives 1 + 1 = 2 of 3, and 50 minutes ago gives 1 + 5 = 6, capped at
    // the 3 queued.
    const std::vector<Case> cases = {
        {"no record", false, 0, 0, {0, 0}},
        {"no timer", true, 0, 2, {0, 0}},
        {"running", true, 5 * minutes, 2, {0, 3}},
        {"one done", true, -1, 0, {1, 1}},
        {"one and a half durations ago", true, -15 * minutes, 2, {2, 3}},
        {"five durations ago", true, -50 * minutes, 2, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configs::ExpeditionNodeProgress record;
        record.c = c.c;
        // A zero offset leaves the timer unset, so in the table it stands for no timer and not for
        // a production that ends right now.
        if (c.tFromNow != 0) record.t = korv::Timestamp(now + c.tFromNow);
        EXPECT_EQ(behaviour.GetState(c.record ? &record : nullptr), c.state);
    }
}

TEST(ExpeditionNeedResources, TheFirstUpdateArmsTheAwaiterWhichMarksTheObjectOnceTheStepIsAffordable) {
    NeedResourcesWorld n({MoneyStep(5), MoneyStep(7)});
    ExpeditionNeedResources behaviour(n.node);
    behaviour.UpdateProgress(nullptr);
    // A null record counts as step 0, unlike the -1 read before any update.
    EXPECT_EQ(behaviour.currentStep(), 0);
    EXPECT_FALSE(behaviour.isInProgress);
    ASSERT_TRUE(n.bridge.spawned());
    n.SetMoney(4);
    EXPECT_FALSE(n.Marked());
    n.SetMoney(5);
    ASSERT_TRUE(n.Marked());
    EXPECT_EQ(SceneObjectNotificationSystem::Instance()->activeObjects().front(), n.node->sceneRef);

    // The awaiter fired once and stopped; a second update of the same step does not re-arm it.
    SceneObjectNotificationSystem::Instance()->Cleanup();
    // The money still covers the step here, yet neither this update nor the rise to 6 brings the
    // mark back.
    behaviour.UpdateProgress(nullptr);
    n.SetMoney(6);
    EXPECT_FALSE(n.Marked());
}

TEST(ExpeditionNeedResources, TheAwaiterStopsWithTheBehavioursStopAndGoesWithIt) {
    // The money reaches the price only after the behaviour has ended, so an awaiter left alive by
    // either way of ending would mark the object.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "stopped");
        NeedResourcesWorld n({MoneyStep(5)});
        auto behaviour = std::make_shared<ExpeditionNeedResources>(n.node);
        behaviour->UpdateProgress(nullptr);
        if (destroyed) {
            behaviour.reset();
        } else {
            behaviour->Stop();
        }
        n.SetMoney(5);
        EXPECT_FALSE(n.Marked());
    }
}

TEST(ExpeditionNeedResources, NoMarkWhileTheObjectIsLockedOrTheNodeShowsNoHintOrTheStepProduces) {
    struct Case {
        const char* name;
        bool locked;
        bool showHint;
        bool producing;
    };
    // Each case turns one condition against the mark and keeps the other two favourable. The money
    // reaches the full price of 5, so the missing mark can be put down to that one condition.
    for (const Case& c : std::vector<Case>{{"locked", true, true, false},
                                           {"no hint", false, false, false},
                                           {"producing", false, true, true}}) {
        SCOPED_TRACE(c.name);
        NeedResourcesWorld n({MoneyStep(5, 10)});
        n.node->showHintWhenEnough = c.showHint;
        const auto bound = n.Bind();
        ExpeditionNeedResources& behaviour = *bound;
        std::shared_ptr<LockInstance> lock;
        if (c.locked) lock = n.bridge.Lock(false);
        auto record = std::make_shared<configs::ExpeditionNodeProgress>();
        if (c.producing) record->t = korv::Timestamp(n.w.clock.now + 60);
        behaviour.UpdateProgress(record);
        n.SetMoney(5);
        EXPECT_FALSE(n.Marked());
        if (lock) lock->Dispose();
    }
}

TEST(ExpeditionNeedResources, AllocateHandsInOneSlotAndACompletionHoldsTheEntityLockUntilTheAnswer) {
    NeedResourcesWorld n({MoneyStep(5)});
    ExpeditionNeedResources behaviour(n.node);
    behaviour.UpdateProgress(nullptr);
    auto allocated = behaviour.Allocate(&n.bridge, 4);
    // The slot index travels as a bit: slot 4 is sent as 1 << 4 = 16.
    EXPECT_EQ(n.SentP(), std::vector<std::int32_t>{16});
    EXPECT_TRUE(n.bridge.locked()) << "while the answer is awaited";

    // A second completion while the first is unanswered is refused and takes no lock.
    auto refused = behaviour.Complete(&n.bridge, 0, &n.bridge.Owner(), -1);
    EXPECT_TRUE(refused.IsCompleted());
    EXPECT_EQ(n.bridge.locks(), 1);
    EXPECT_EQ(n.SentP().size(), 1u);

    n.w.PlayAll();
    EXPECT_TRUE(allocated.IsCompleted());
    EXPECT_FALSE(n.bridge.locked());
}

TEST(ExpeditionNeedResources, AFailedCompletionReleasesTheLockAndAnEntityDestroyedMeanwhileIsLeftAlone) {
    {
        NeedResourcesWorld n({MoneyStep(5)});
        ExpeditionNeedResources behaviour(n.node);
        behaviour.UpdateProgress(nullptr);
        auto task = behaviour.Complete(&n.bridge, 0, &n.bridge.Owner(), -1);
        EXPECT_TRUE(n.bridge.locked());
        // The argument makes this answer a failure. The lock has to be released on this path too,
        // or the entity would stay locked after a refused request.
        n.w.AnswerNext(true);
        n.w.Frames(1);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_FALSE(n.bridge.locked());
    }
    {
        NeedResourcesWorld n({MoneyStep(5)});
        ExpeditionNeedResources behaviour(n.node);
        auto task = behaviour.Complete(&n.bridge, 0, &n.bridge.Owner(), 2147483647);
        // The entity goes while its request is still unanswered, so the completion resumes with
        // its owner gone. It has to end without a fault.
        n.bridge.Owner().Table().Destroy(&n.bridge.Owner());
        n.w.Frames(1);
        n.w.AnswerNext();
        n.w.Frames(1);
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted());
    }
}

}  // namespace
}  // namespace tamrows::client::testing
