/*
 * Drives AdvancedRoutineRunner and RoutineWrap with small fake routines and checks the order in
 * which they step and are disposed. The routines write to one trace vector owned by the fixture,
 * so a test can compare what happened across several routines as a single ordered list. Create
 * already runs the first steps, host->Tick() runs one later step, and Exit and Halt act inside the
 * call itself. Tests therefore clear the trace between phases, so that each expectation covers
 * just the steps after the clear.
 */
#include "client/kernel/advanced_routine_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/kernel/coroutine_block_with_exit_guard.h"
#include "client/kernel/disposable.h"
#include "client/kernel/routine_wrap.h"
#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

using Trace = std::vector<std::string>;

// A routine that yields its scripted values one per step, records each step and its disposal.
class Scripted final : public IRoutine, public IDisposable {
public:
    Scripted(std::string name, Trace& trace, std::vector<RoutineYield> steps, bool throwOnDispose = false)
        : name_(std::move(name)), trace_(trace), steps_(std::move(steps)), throwOnDispose_(throwOnDispose) {}
    bool MoveNext() override {
        // The end is reported without a trace entry. A script with one yield shows up as "name 0"
        // and, once the runner has seen false here, as "name disposed".
        if (next_ >= steps_.size()) return false;
        trace_.push_back(name_ + " " + std::to_string(next_));
        current_ = steps_[next_++];
        return true;
    }
    RoutineYield Current() const override { return current_; }
    void Dispose() override {
        // The entry is written before the throw, so a disposal that fails is still visible in the
        // trace.
        trace_.push_back(name_ + " disposed");
        if (throwOnDispose_) throw std::runtime_error(name_ + " dispose failed");
    }

private:
    std::string name_;
    Trace& trace_;
    std::vector<RoutineYield> steps_;
    bool throwOnDispose_;
    std::size_t next_ = 0;
    RoutineYield current_;
};

class Provider final : public IActionProvider {
public:
    std::shared_ptr<IRoutine> GetNextAction() override {
        // Counts requests that get no routine as well. A queue of one routine that runs dry
        // therefore ends with asked == 2.
        ++asked;
        if (queue.empty()) return nullptr;
        auto next = queue.front();
        queue.pop_front();
        return next;
    }
    std::deque<std::shared_ptr<IRoutine>> queue;
    int asked = 0;
};

class RoutineRunnerTest : public testing::KernelTest {
protected:
    std::shared_ptr<IRoutine> Make(std::string name, std::vector<RoutineYield> steps, bool throwOnDispose = false) {
        return std::make_shared<Scripted>(std::move(name), trace, std::move(steps), throwOnDispose);
    }
    // Scripted holds a reference to this vector, so it has to outlive the routines. It is declared
    // before the host and the provider and is thus destroyed after them.
    Trace trace;
    std::shared_ptr<testing::FakeRoutineHost> host = std::make_shared<testing::FakeRoutineHost>(*clock);
    Provider provider;
};

// The outer routine yields the inner one as its first value. The runner puts it on top and steps
// it before Create returns, so nesting costs no extra frame on the way in, and the tick below
// shows the same on the way out.
TEST_F(RoutineRunnerTest, ANestedRoutineTakesItsFirstStepInTheSameCall) {
    auto inner = Make("inner", {RoutineYield{}});
    auto runner = AdvancedRoutineRunner::Create(host, Make("outer", {inner, RoutineYield{}}));
    EXPECT_EQ(trace, (Trace{"outer 0", "inner 0"}));
    trace.clear();
    host->Tick();  // the inner routine ends and the outer one goes on in the same step
    EXPECT_EQ(trace, (Trace{"inner disposed", "outer 1"}));
    EXPECT_TRUE(runner->running());
}

// Create takes "first" from the queue and steps it. The tick finds it finished, disposes it and
// asks the provider again; the null answer stops the runner and takes it off the host.
TEST_F(RoutineRunnerTest, AProviderThatAnswersNoneHaltsTheRunner) {
    provider.queue.push_back(Make("first", {RoutineYield{}}));
    auto runner = AdvancedRoutineRunner::Create(host, &provider);
    host->Tick();
    EXPECT_EQ(trace, (Trace{"first 0", "first disposed"}));
    EXPECT_EQ(provider.asked, 2);
    EXPECT_FALSE(runner->running());
    EXPECT_EQ(host->runningCount(), 0u);
}

// Neither exit waits for a tick. The hard one disposes the routine and leaves an empty stack, as
// there is no provider to ask for another; the soft one keeps the routine and steps it on at once,
// giving "plain 1".
TEST_F(RoutineRunnerTest, HardExitRemovesPlainRoutinesSoftExitKeepsThem) {
    struct Case {
        bool softExit;
        Trace afterExit;
        std::size_t stackSize;
    };
    for (const Case& c : {Case{false, {"plain disposed"}, 0}, Case{true, {"plain 1"}, 1}}) {
        trace.clear();
        auto runner = AdvancedRoutineRunner::Create(host, Make("plain", {RoutineYield{}, RoutineYield{}, RoutineYield{}}));
        // Drops the "plain 0" that Create has just recorded, so that afterExit lists the effect of
        // Exit alone.
        trace.clear();
        runner->Exit(c.softExit);
        EXPECT_EQ(trace, c.afterExit) << c.softExit;
        EXPECT_EQ(runner->stack().size(), c.stackSize) << c.softExit;
        // After the soft exit the routine still has a step left, so the runner is stopped here
        // rather than left on the host.
        runner->Halt();
    }
}

// An action started by an exit from outside the host's stepping keeps the wait its first step
// asked for: the host's next step hands it over without stepping, and the routine goes on only
// once the wait is over.
TEST_F(RoutineRunnerTest, AnExternalStepsWaitIsWaitedNotCutToOneFrame) {
    provider.queue.push_back(Make("old", {RoutineYield{}, RoutineYield{}}));
    auto runner = AdvancedRoutineRunner::Create(host, &provider);
    provider.queue.push_back(Make("clip", {WaitSeconds{1}, RoutineYield{}}));
    trace.clear();
    // The exit disposes "old", asks the provider and runs the first step of "clip" within this one
    // call, outside any tick.
    runner->Exit(false);
    EXPECT_EQ(trace, (Trace{"old disposed", "clip 0"}));
    EXPECT_TRUE(runner->overStarted());
    trace.clear();
    host->Tick();
    EXPECT_TRUE(trace.empty()) << "the host's step only takes the value over";
    EXPECT_EQ(std::get<WaitSeconds>(runner->Current()), WaitSeconds{1});
    clock->now = 0.5f;
    host->Tick();
    EXPECT_TRUE(trace.empty()) << "still waiting";
    // The wait is over when the clock reaches exactly 1.0, not first after it.
    clock->now = 1.0f;
    host->Tick();
    EXPECT_EQ(trace, (Trace{"clip 1"}));
    runner->Halt();
}

// A waiting guard reports an endless wait, so without an exit it would stay there. The exit
// removes the routine that yielded the guard but keeps the guard itself, which goes straight to
// its exit part.
TEST_F(RoutineRunnerTest, AnExitWhileAGuardWaitsRunsItsExitRoutineAtOnce) {
    auto block = std::make_shared<CoroutineBlockWithExitGuard>(Make("exit part", {RoutineYield{}}));
    provider.queue.push_back(Make("outer", {block}));
    auto runner = AdvancedRoutineRunner::Create(host, &provider);
    EXPECT_EQ(std::get<WaitSeconds>(runner->Current()), WaitSeconds::Forever());
    // Queued before the exit to show that the provider's next routine has to wait: it starts in
    // the tick that finds the exit part finished.
    provider.queue.push_back(Make("next", {RoutineYield{}}));
    trace.clear();
    runner->Exit(false);
    EXPECT_EQ(trace, (Trace{"outer disposed", "exit part 0"}));
    trace.clear();
    host->Tick();
    EXPECT_EQ(trace, (Trace{"exit part disposed", "next 0"}));
}

// A guard that yields its inner routine first and then frames, answering the exit with `answer`.
class AnsweringGuard final : public IRoutine, public ICoroutineGuard, public IDisposable {
public:
    AnsweringGuard(Trace& trace, std::shared_ptr<IRoutine> inner, std::int32_t answer)
        : trace_(trace), inner_(std::move(inner)), answer_(answer) {}
    bool MoveNext() override {
        trace_.push_back("guard step");
        // The first step moves inner_ out and leaves it null, so the inner routine is yielded once
        // and later steps yield a plain frame.
        current_ = inner_ ? RoutineYield{std::exchange(inner_, nullptr)} : RoutineYield{};
        // The guard does not end by itself. It leaves the stack through an exit or a halt, which
        // keeps the effect of its answer apart from a normal end.
        return true;
    }
    RoutineYield Current() const override { return current_; }
    std::int32_t BeginExiting() override {
        trace_.push_back("guard asked");
        return answer_;
    }
    void Dispose() override { trace_.push_back("guard disposed"); }

private:
    Trace& trace_;
    std::shared_ptr<IRoutine> inner_;
    std::int32_t answer_;
    RoutineYield current_;
};

// Create leaves the guard at the bottom of the stack and the inner routine, already past step 0,
// on top. The final stack size tells the cases apart: 1 is "next" after kRemove, 1 is the guard
// alone after kKeep, and 2 is the guard with its inner routine after kKeepAll.
TEST_F(RoutineRunnerTest, AHardExitFollowsEachGuardsAnswerFromTheOutermostInwards) {
    struct Case {
        std::int32_t answer;
        Trace afterExit;
        std::size_t stackSize;
    };
    const Case cases[] = {
        // Removed: the inner routine goes too (innermost first), the provider's next one starts.
        {ICoroutineGuard::kRemove, {"guard asked", "inner disposed", "guard disposed", "next 0"}, 1},
        // Kept: the inner routine is removed and the guard steps on.
        {ICoroutineGuard::kKeep, {"guard asked", "inner disposed", "guard step"}, 1},
        // Kept with everything inside: the inner routine is not asked and runs on.
        {ICoroutineGuard::kKeepAll, {"guard asked", "inner 1"}, 2},
    };
    for (const Case& c : cases) {
        // The kKeep and kKeepAll cases do not take "next" from the queue. Left there, it would be
        // the first routine the following case starts.
        provider.queue.clear();
        provider.queue.push_back(std::make_shared<AnsweringGuard>(trace, Make("inner", {RoutineYield{}, RoutineYield{}}), c.answer));
        auto runner = AdvancedRoutineRunner::Create(host, &provider);
        provider.queue.push_back(Make("next", {RoutineYield{}}));
        trace.clear();
        runner->Exit(false);
        EXPECT_EQ(trace, c.afterExit) << c.answer;
        EXPECT_EQ(runner->stack().size(), c.stackSize) << c.answer;
        runner->Halt();
        // Halting may add disposal entries of its own, which do not belong to the next case.
        trace.clear();
    }
}

// The throw comes from the first step, so it happens inside Create, which must still return a
// runner, now halted. Unwinding goes from the top of the stack down, and the failing disposal of
// "middle" is logged without keeping "bottom" from being disposed.
TEST_F(RoutineRunnerTest, AFailureHaltsAndEveryRoutineIsDisposed) {
    // Not an IDisposable, so the top of the stack leaves no disposal entry in the trace.
    struct Throwing final : IRoutine {
        bool MoveNext() override { throw std::runtime_error("step failed"); }
        RoutineYield Current() const override { return {}; }
    };
    auto runner = AdvancedRoutineRunner::Create(
        host, Make("bottom", {Make("middle", {std::make_shared<Throwing>()}, true)}));
    EXPECT_EQ(trace, (Trace{"bottom 0", "middle 0", "middle disposed", "bottom disposed"}));
    EXPECT_TRUE(logger->Contains("step failed"));
    EXPECT_TRUE(logger->Contains("middle dispose failed"));
    EXPECT_FALSE(runner->running());
}

TEST_F(RoutineRunnerTest, RoutineWrapKeepsOneRoutineRunning) {
    RoutineWrap wrap;
    wrap.Stop();  // empty: nothing
    wrap.Start(host, Make("first", {RoutineYield{}, RoutineYield{}}));
    // Starting again replaces the running routine. If "first" were still on the host, the tick
    // below would also record "first 1".
    wrap.Start(host, Make("second", {RoutineYield{}, RoutineYield{}}));
    trace.clear();
    host->Tick();
    EXPECT_EQ(trace, Trace{"second 1"});
    wrap.Stop();
    EXPECT_EQ(host->runningCount(), 0u);

    Engine::SetGlobalRoutineHost(host);
    // No host is passed, so the routine runs on the global host set just above. Clearing all
    // schedules stops it, without a call to wrap.Stop().
    wrap.StartDetached(Make("detached", {RoutineYield{}, RoutineYield{}}));
    EXPECT_EQ(host->runningCount(), 1u);
    schedule().ClearAllSchedules();
    EXPECT_EQ(host->runningCount(), 0u);
}

}  // namespace
}  // namespace tamrows::client
