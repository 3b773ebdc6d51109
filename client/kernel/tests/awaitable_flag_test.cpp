/*
 * Tests three small notification tools: a flag that coroutines can await, an event with guarded
 * handlers, and a counted lock. The first two call foreign code, so the tests also check that one
 * throwing callback is logged and does not stop the rest.
 */
#include "client/kernel/awaitable_flag.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/kernel/lock_instance.h"
#include "client/kernel/safe_event.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {
namespace {

korv::Task<void> AwaitFlag(AwaitableFlag<int>& flag, std::optional<int>& result) { result = co_await flag; }

class AwaitableFlagTest : public testing::KernelTest {};

// With no one waiting, the flag holds one value and a later raise overwrites it, so the first
// waiter gets 2 and uses it up. The second waiter suspends until the raise of 3, which is handed
// over directly and not stored.
TEST_F(AwaitableFlagTest, RaisesWithoutWaitersAreRememberedOnce) {
    AwaitableFlag<int> flag;
    flag.Raise(1);
    flag.Raise(2);
    std::optional<int> first, second;
    auto a = AwaitFlag(flag, first);
    auto b = AwaitFlag(flag, second);
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(second);
    flag.Raise(3);
    EXPECT_EQ(second, 3);
    EXPECT_FALSE(flag.IsCompleted()) << "a raise with waiters leaves nothing behind";
}

TEST_F(AwaitableFlagTest, AFailingWaiterDoesNotStrandTheOthers) {
    AwaitableFlag<> flag;
    std::vector<std::string> trace;
    flag.OnCompleted(Continuation([&] { trace.push_back("first"); }));
    flag.OnCompleted(Continuation([] { throw std::runtime_error("waiter failed"); }));
    flag.OnCompleted(Continuation([&] { trace.push_back("third"); }));
    flag.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(logger->Contains("waiter failed"));
}

// Handlers were added as first, throwing, removing, so the call starts with removing. It takes
// itself and first out while the event is being invoked; first must then not run, and the throwing
// handler, still called, is the one left.
TEST_F(AwaitableFlagTest, SafeEventRunsLastAddedFirstEachGuarded) {
    SafeEvent<int> event;
    event.Invoke(1);  // never added to: nothing
    std::vector<std::string> trace;
    const Delegate<int> first = [&](int v) { trace.push_back("first " + std::to_string(v)); };
    Delegate<int> removing;
    // Declared before it is assigned so that the lambda can refer to itself when it asks to be
    // removed.
    removing = [&](int) {
        trace.push_back("removing");
        event.Remove(removing);
        event.Remove(first);
    };
    event.Add(first);
    event.Add([](int) { throw std::runtime_error("handler failed"); });
    event.Add(removing);
    event.Invoke(7);
    EXPECT_EQ(trace, (std::vector<std::string>{"removing"}));
    EXPECT_TRUE(logger->Contains("handler failed"));
    EXPECT_EQ(event.list->size(), 1u);
}

// Two locks are held. The second Dispose of a must not count, or the lock would open while b still
// holds it.
TEST_F(AwaitableFlagTest, DisposingALockTwiceUnlocksOnce) {
    LockCounter lockable;
    auto a = lockable.Lock();
    auto b = lockable.Lock();
    a->Dispose();
    a->Dispose();
    EXPECT_TRUE(lockable.locked());
    b->Dispose();
    EXPECT_FALSE(lockable.locked());
}

}  // namespace
}  // namespace tamrows::client
