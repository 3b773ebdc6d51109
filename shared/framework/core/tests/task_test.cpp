#include "shared/framework/core/task.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korv {
namespace {

// An awaitable that parks the awaiting coroutine until the test resumes it.
struct ManualEvent {
    std::coroutine_handle<> waiter;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiter = handle; }
    void await_resume() const noexcept {}
    void Resume() { std::exchange(waiter, nullptr).resume(); }
};

FlowLocal<std::string>& Name() {
    static FlowLocal<std::string> name;
    return name;
}

std::string CurrentName() {
    auto value = Name().Get();
    return value ? *value : "<none>";
}

Task<int> WaitThenAdd(ManualEvent& event, int value, std::vector<std::string>& trace) {
    trace.push_back("started");
    co_await event;
    trace.push_back("resumed");
    co_return value + 1;
}

TEST(TaskTest, StartsWhenCalledAndCompletesOnResume) {
    ManualEvent event;
    std::vector<std::string> trace;
    Task<int> task = WaitThenAdd(event, 41, trace);
    EXPECT_EQ(trace, std::vector<std::string>{"started"});
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), std::logic_error);
    event.Resume();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 42);
}

Task<int> AwaitTwice(Task<int> inner) {
    const int first = co_await inner;
    const int second = co_await inner;
    co_return first + second;
}

TEST(TaskTest, MayBeAwaitedManyTimesAndByManyAwaiters) {
    ManualEvent event;
    std::vector<std::string> trace;
    Task<int> inner = WaitThenAdd(event, 1, trace);
    Task<int> a = AwaitTwice(inner);
    Task<int> b = AwaitTwice(inner);
    EXPECT_FALSE(a.IsCompleted());
    event.Resume();
    EXPECT_EQ(a.GetResult(), 4);
    EXPECT_EQ(b.GetResult(), 4);
    // Awaiting a finished task resumes at once.
    Task<int> c = AwaitTwice(inner);
    EXPECT_TRUE(c.IsCompleted());
    EXPECT_EQ(c.GetResult(), 4);
}

Task<void> Throws(ManualEvent& event) {
    co_await event;
    throw std::runtime_error("boom");
}

Task<std::string> CatchInner(Task<void> inner) {
    try {
        co_await inner;
    } catch (const std::runtime_error& error) {
        co_return std::string("caught ") + error.what();
    }
    co_return "none";
}

TEST(TaskTest, FailuresReachEveryAwaiter) {
    ManualEvent event;
    Task<void> inner = Throws(event);
    Task<std::string> first = CatchInner(inner);
    event.Resume();
    EXPECT_TRUE(inner.IsFaulted());
    EXPECT_THROW(inner.GetResult(), std::runtime_error);
    EXPECT_EQ(first.GetResult(), "caught boom");
    EXPECT_EQ(CatchInner(inner).GetResult(), "caught boom");

    // A task of a value type made failed from the start.
    const auto failed = Task<std::string>::FromException(std::make_exception_ptr(std::runtime_error("early")));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
}

TEST(TaskTest, CompletionSourceAndCallbacks) {
    TaskCompletionSource<int> source;
    std::vector<int> seen;
    Task<int> task = source.GetTask();
    task.OnCompleted([&] { seen.push_back(task.GetResult()); });
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(source.SetResult(7));
    EXPECT_FALSE(source.SetResult(8));
    task.OnCompleted([&] { seen.push_back(task.GetResult() * 2); });
    EXPECT_EQ(seen, (std::vector<int>{7, 14}));
    EXPECT_EQ(Task<int>::FromResult(3).GetResult(), 3);
    EXPECT_TRUE(Task<>::Completed().IsCompleted());
    // Every completed task answers at once, each time, whatever other completed tasks were given.
    int ran = 0;
    const Task<> first = Task<>::Completed();
    const Task<> second = Task<>::Completed();
    first.OnCompleted([&] { ++ran; });
    second.OnCompleted([&] { ran += 10; });
    first.OnCompleted([&] { ++ran; });
    EXPECT_EQ(ran, 12);
    EXPECT_FALSE(second.IsFaulted());
}

Task<std::string> SeeNameAcrossAwait(std::string name, ManualEvent& event) {
    Name().Set(std::make_shared<std::string>(name));
    co_await event;
    const std::string afterFirst = CurrentName();
    co_await event;
    co_return afterFirst + "/" + CurrentName();
}

TEST(TaskTest, FlowContextFollowsEachFlowThroughCrossedResumes) {
    Name().Set(nullptr);
    ManualEvent eventA;
    ManualEvent eventB;
    Task<std::string> a = SeeNameAcrossAwait("a", eventA);
    // The name set inside the task does not leak into the caller once it suspends.
    EXPECT_EQ(CurrentName(), "<none>");
    Task<std::string> b = SeeNameAcrossAwait("b", eventB);
    EXPECT_EQ(CurrentName(), "<none>");
    eventB.Resume();
    eventA.Resume();
    EXPECT_EQ(CurrentName(), "<none>");
    eventA.Resume();
    eventB.Resume();
    EXPECT_EQ(a.GetResult(), "a/a");
    EXPECT_EQ(b.GetResult(), "b/b");
    EXPECT_EQ(CurrentName(), "<none>");
}

Task<std::string> ReadNameLater(ManualEvent& event) {
    co_await event;
    co_return CurrentName();
}

TEST(TaskTest, TaskCapturesCallersContextWhenItStarts) {
    ManualEvent event;
    Name().Set(std::make_shared<std::string>("outer"));
    Task<std::string> task = ReadNameLater(event);
    Name().Set(std::make_shared<std::string>("changed later"));
    event.Resume();
    EXPECT_EQ(task.GetResult(), "outer");
    EXPECT_EQ(CurrentName(), "changed later");
    Name().Set(nullptr);
}

// Counts its destruction, as a coroutine's local.
struct Tracked {
    int* destroyed;
    ~Tracked() { ++*destroyed; }
};

Task<int> Leaf(Task<int> source, int* destroyed, bool* resumed) {
    const Tracked local{destroyed};
    const int value = co_await source;
    *resumed = true;
    co_return value;
}

Task<int> Middle(Task<int> leaf, int* destroyed, bool* resumed) {
    const Tracked local{destroyed};
    const int value = co_await leaf;
    *resumed = true;
    co_return value + 1;
}

Task<void> DestroysWhileRunning(Task<void>* self, bool* refused) {
    *refused = !self->DestroyIfSuspended();
    co_return;
}

TEST(TaskTest, DestroyIfSuspendedEndsTheWholeWaitingChainOnce) {
    TaskCompletionSource<int> source;
    int destroyed = 0;
    bool resumed = false;
    const Task<int> leaf = Leaf(source.GetTask(), &destroyed, &resumed);
    const Task<int> middle = Middle(leaf, &destroyed, &resumed);
    int observed = 0;
    middle.OnCompleted([&] { ++observed; });

    EXPECT_TRUE(middle.DestroyIfSuspended());
    // Both frames went (their locals with them), innermost first, and neither completes.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(middle.IsCompleted());
    EXPECT_FALSE(leaf.IsCompleted());
    EXPECT_FALSE(middle.DestroyIfSuspended());
    // What would have resumed them later does nothing.
    EXPECT_TRUE(source.SetResult(1));
    EXPECT_FALSE(resumed);
    EXPECT_EQ(observed, 0);

    // A finished task, a task completed from outside, and a chain that is running are left alone.
    EXPECT_FALSE(Task<int>::FromResult(2).DestroyIfSuspended());
    EXPECT_FALSE(TaskCompletionSource<int>().GetTask().DestroyIfSuspended());
    ManualEvent event;
    Task<void> self;
    bool refused = false;
    self = [](ManualEvent& wait, Task<void>* task, bool* flag) -> Task<void> {
        co_await wait;
        co_await DestroysWhileRunning(task, flag);
    }(event, &self, &refused);
    event.Resume();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(self.IsCompleted());
}

// A branch on an awaited result: the result is kept in a local first and the branch reads the
// local (g++ 12 miscompiles an await written in an `if` or `switch` condition; resuming such a
// frame after a real suspension crashes). Cases: completed later with true and false, and at once.
Task<int> BranchOnAwaited(Task<bool> decision) {
    const bool accepted = co_await decision;
    if (!accepted) co_return 0;
    co_return 1;
}

TEST(TaskTest, BranchesOnAnAwaitedResultAfterARealSuspension) {
    struct Case {
        bool value;
        bool completeFirst;
        int expected;
    };
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 1}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << ", completed first " << c.completeFirst);
        TaskCompletionSource<bool> source;
        if (c.completeFirst) source.SetResult(c.value);
        Task<int> task = BranchOnAwaited(source.GetTask());
        EXPECT_EQ(task.IsCompleted(), c.completeFirst);
        if (!c.completeFirst) source.SetResult(c.value);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.GetResult(), c.expected);
    }
}

}  // namespace
}  // namespace korv
