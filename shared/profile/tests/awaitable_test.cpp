/*
 * Tests awaitables from two sides: coroutines that co_await them and plain continuations
 * registered with OnCompleted. Callback completes an awaitable and runs what was registered,
 * ToTask turns an awaitable into a task, and Eat logs the failure of a task nobody waits for.
 * Counters and log sizes show that a continuation ran at the right moment and no more often than
 * it should.
 */
#include "shared/profile/awaitable.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/task.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows {
namespace {

using AwaitableExtensions::Eat;
using AwaitableExtensions::ToTask;

// Both references must outlive the coroutine; steps is 1 while it is suspended and 2 once it has
// resumed.
korv::Task<int> AwaitValue(CallbackAwaitable<int>& awaitable, int& steps) {
    ++steps;
    const int value = co_await awaitable;
    ++steps;
    co_return value;
}

korv::Task<void> AwaitPlain(IAwaitable<>& awaitable, int& resumed) {
    co_await awaitable;
    ++resumed;
}

TEST(AwaitableTest, AwaitingSuspendsUntilCallbackAndReceivesTheValue) {
    CallbackAwaitable<int> awaitable;
    int steps = 0;
    korv::Task<int> task = AwaitValue(awaitable, steps);
    // The coroutine has already run up to its co_await, without anyone waiting on the task.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(task.IsCompleted());
    awaitable.Callback(5);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 5);
    EXPECT_EQ(awaitable.GetResult(), 5);
    // A second callback runs the registrations again; the finished flow is not resumed twice.
    awaitable.Callback(6);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(awaitable.GetResult(), 6);
}

TEST(AwaitableTest, CompletedAwaitableResumesAtOnceWithoutRegistering) {
    CallbackAwaitable<> awaitable;
    awaitable.Callback();
    int resumed = 0;
    korv::Task<void> task = AwaitPlain(awaitable, resumed);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumed, 1);
    // The await above found a completed awaitable and registered nothing, so a further callback
    // has nothing to resume.
    awaitable.Callback();
    EXPECT_EQ(resumed, 1);
}

TEST(AwaitableTest, CancelRemovesTheLastRegistrationOfThatContinuation) {
    CallbackAwaitable<> awaitable;
    int calls = 0;
    const Continuation counted = [&] { ++calls; };
    awaitable.OnCompleted(counted);
    awaitable.OnCompleted(counted);
    // Removes one of the two registrations, which leaves a single call for the first callback.
    awaitable.Cancel(counted);
    awaitable.Cancel(Continuation([&] { ++calls; }));  // another registration: nothing to remove
    awaitable.Callback();
    EXPECT_EQ(calls, 1);
    // The remaining registration outlived the first callback, so it has to be cancelled to keep
    // the second from raising calls to 2.
    awaitable.Cancel(counted);
    awaitable.Callback();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(awaitable.IsCompleted());
}

TEST(AwaitableTest, ContinuationFailurePassesToTheCallerAfterCompletion) {
    CallbackAwaitable<int> awaitable;
    // The value is stored and the awaitable completed before the continuation runs, so its
    // exception reaches the caller of Callback without costing either.
    awaitable.OnCompleted([] { throw std::runtime_error("continuation failed"); });
    EXPECT_THROW(awaitable.Callback(3), std::runtime_error);
    EXPECT_TRUE(awaitable.IsCompleted());
    EXPECT_EQ(awaitable.GetResult(), 3);
}

TEST(AwaitableTest, ToTaskFollowsTheAwaitable) {
    EXPECT_FALSE(ToTask(NeverAwaitable::Instance()).IsCompleted());
    EXPECT_TRUE(ToTask(AlwaysAwaitable::Instance()).IsCompleted());

    CallbackAwaitable<int> awaitable;
    korv::Task<int> task = ToTask(awaitable);
    EXPECT_FALSE(task.IsCompleted());
    awaitable.Callback(9);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 9);
    EXPECT_EQ(ToTask(awaitable).GetResult(), 9);

    // The always-completed awaitable runs its continuation within OnCompleted and the
    // never-completed one does not, which gives 1.
    int ran = 0;
    AlwaysAwaitable::Instance().OnCompleted([&] { ++ran; });
    NeverAwaitable::Instance().OnCompleted([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

class EatTest : public ::testing::Test {
protected:
    void SetUp() override { korv::Logger::SetCurrent(logger); }
    void TearDown() override { korv::Logger::SetCurrent(nullptr); }
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
};

TEST_F(EatTest, FailuresAreLoggedNowOrWhenTheTaskCompletes) {
    // An empty task, a success and a cancellation do not count as failures, so the log stays
    // empty.
    Eat(korv::Task<int>());
    Eat(korv::Task<int>::FromResult(1));
    Eat(korv::Task<void>::FromException(std::make_exception_ptr(korv::OperationCanceledException())));
    EXPECT_TRUE(logger->Entries().empty());

    Eat(korv::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("already failed"))));
    ASSERT_EQ(logger->Entries().size(), 1u);
    EXPECT_EQ(logger->Entries()[0].level, korv::MemoryLogger::Level::Exception);
    EXPECT_EQ(logger->Entries()[0].text, "already failed");

    korv::TaskCompletionSource<int> pending;
    // The task is still pending, so there is nothing to log yet; the entry appears when the
    // exception is set.
    Eat(pending.GetTask());
    EXPECT_EQ(logger->Entries().size(), 1u);
    pending.SetException(std::make_exception_ptr(std::runtime_error("failed later")));
    EXPECT_TRUE(logger->Contains("failed later"));

    korv::TaskCompletionSource<int> succeeding;
    Eat(succeeding.GetTask());
    succeeding.SetResult(2);
    // The two entries are the failures above; the late success adds none.
    EXPECT_EQ(logger->Entries().size(), 2u);
}

}  // namespace
}  // namespace tamrows
