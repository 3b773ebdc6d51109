/*
 * Checks that a DelayedTask does not start its coroutine body on creation, runs it once however
 * many tasks await it, and gives each awaiter its outcome. The bodies stop at a gate, so a test
 * can look at the state before and after Raise.
 */
#include "client/kernel/delayed_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/kernel/awaitable_flag.h"
#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

struct Body {
    int starts = 0;
    int ends = 0;
    bool fail = false;
    AwaitableFlag<> gate;
};

// The body is held by reference, so it must outlive the coroutine. ends is raised before the
// throw, so a failing run counts as ended too.
DelayedTask Scenario(Body& body) {
    ++body.starts;
    co_await body.gate;
    ++body.ends;
    if (body.fail) throw std::runtime_error("scenario failed");
}

// The count rises only if the awaited task did not throw.
korv::Task<void> AwaitScenario(DelayedTask task, int& completions) {
    co_await task;
    ++completions;
}

class DelayedTaskTest : public testing::KernelTest {};

// A body holding `held` while it waits for the gate.
DelayedTask Holding(Body& body, std::shared_ptr<int> held) {
    ++body.starts;
    co_await body.gate;
    ++body.ends;
    ++*held;
}

// A started body that waits for what never comes goes with the chain of tasks awaiting it: its
// frame and what it holds are freed, and a late gate resumes nothing.
TEST_F(DelayedTaskTest, DestroyingTheAwaitingChainDestroysTheWaitingBody) {
    Body body;
    auto held = std::make_shared<int>(0);
    // The strong pointer is moved into the coroutine, so the weak one expires only when the frame
    // is freed.
    const std::weak_ptr<int> watch = held;
    int completions = 0;
    korv::Task<void> outer = AwaitScenario(Holding(body, std::move(held)), completions);
    ASSERT_EQ(body.starts, 1);
    EXPECT_TRUE(outer.DestroyIfSuspended());
    EXPECT_TRUE(watch.expired());
    body.gate.Raise();
    EXPECT_EQ(body.ends, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(outer.IsCompleted());
}

TEST_F(DelayedTaskTest, ADroppedTaskRunsNothing) {
    Body body;
    { DelayedTask task = Scenario(body); }
    EXPECT_EQ(body.starts, 0);
}

TEST_F(DelayedTaskTest, AwaitedTwiceTheBodyRunsOnce) {
    Body body;
    DelayedTask task = Scenario(body);
    EXPECT_EQ(body.starts, 0);
    int completions = 0;
    auto first = AwaitScenario(task, completions);
    auto second = AwaitScenario(task, completions);
    // The awaits above have already started the body; Run must not start it a second time.
    task.Run();
    EXPECT_EQ(body.starts, 1);
    EXPECT_EQ(completions, 0);
    // One raise finishes the body and resumes both awaiters.
    body.gate.Raise();
    EXPECT_EQ(body.ends, 1);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(task.AsTask().IsCompleted());
}

TEST_F(DelayedTaskTest, EveryAwaitSeesTheFailure) {
    Body body;
    body.fail = true;
    DelayedTask task = Scenario(body);
    korv::Task<void> inner = task.AsTask();
    body.gate.Raise();
    int completions = 0;
    // Awaits only after the gate was raised, yet fails like the inner task, with starts still at
    // 1.
    auto late = AwaitScenario(task, completions);
    EXPECT_TRUE(inner.IsFaulted());
    EXPECT_TRUE(late.IsFaulted());
    EXPECT_EQ(body.starts, 1);
}

}  // namespace
}  // namespace tamrows::client
