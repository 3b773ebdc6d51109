#include "client/kernel/advanced_routine_runner.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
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
        if (next_ >= steps_.size()) return false;
        trace_.push_back(name_ + " " + std::to_string(next_));
        current_ = steps_[next_++];
        return true;
    }
    RoutineYield Current() const override { return current_; }
    void Dispose() override {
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
    Trace trace;
    std::shared_ptr<testing::FakeRoutineHost> host = std::make_shared<testing::FakeRoutineHost>(*clock);
    Provider provider;
};

TEST_F(RoutineRunnerTest, ANestedRoutineTakesItsFirstStepInTheSameCall) {
    auto inner = Make("inner", {RoutineYield{}});
    auto runner = AdvancedRoutineRunner::Create(host, Make("outer", {inner, RoutineYield{}}));
    EXPECT_EQ(trace, (Trace{"outer 0", "inner 0"}));
    trace.clear();
    host->Tick();  // the inner routine ends and the outer one goes on in the same step
    EXPECT_EQ(trace, (Trace{"inner disposed", "outer 1"}));
    EXPECT_TRUE(runner->running());
}

TEST_F(RoutineRunnerTest, AProviderThatAnswersNoneHaltsTheRunner) {
    provider.queue.push_back(Make("first", {RoutineYield{}}));
    auto runner = AdvancedRoutineRunner::Create(host, &provider);
    host->Tick();
    EXPECT_EQ(trace, (Trace{"first 0", "first disposed"}));
    EXPECT_EQ(provider.asked, 2);
    EXPECT_FALSE(runner->running());
    EXPECT_EQ(host->runningCount(), 0u);
}

TEST_F(RoutineRunnerTest, HardExitRemovesPlainRoutinesSoftExitKeepsThem) {
    struct Case {
        bool softExit;
        Trace afterExit;
        std::size_t stackSize;
    };
    for (const Case& c : {Case{false, {"plain disposed"}, 0}, Case{true, {"plain 1"}, 1}}) {
        trace.clear();
        auto runner = AdvancedRoutineRunner::Create(host, Make("plain", {RoutineYield{}, RoutineYield{}, RoutineYield{}}));
        trace.clear();
        runner->Exit(c.softExit);
        EXPECT_EQ(trace, c.afterExit) << c.softExit;
        EXPECT_EQ(runner->stack().size(), c.stackSize) << c.softExit;
        runner->Halt();
    }
}

TEST_F(RoutineRunnerTest, AnExitWhileAGuardWaitsRunsItsExitRoutineAtOnce) {
    auto block = std::make_shared<CoroutineBlockWithExitGuard>(Make("exit part", {RoutineYield{}}));
    provider.queue.push_back(Make("outer", {block}));
    auto runner = AdvancedRoutineRunner::Create(host, &provider);
    EXPECT_EQ(std::get<WaitSeconds>(runner->Current()), WaitSeconds::Forever());
    provider.queue.push_back(Make("next", {RoutineYield{}}));
    trace.clear();
    runner->Exit(false);
    EXPECT_EQ(trace, (Trace{"outer disposed", "exit part 0"}));
    trace.clear();
    host->Tick();
    EXPECT_EQ(trace, (Trace{"exit part disposed", "next 0"}));
}

TEST_F(RoutineRunnerTest, AFailureHaltsAndEveryRoutineIsDisposed) {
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
    wrap.Start(host, Make("second", {RoutineYield{}, RoutineYield{}}));
    trace.clear();
    host->Tick();
    EXPECT_EQ(trace, Trace{"second 1"});
    wrap.Stop();
    EXPECT_EQ(host->runningCount(), 0u);

    Engine::SetGlobalRoutineHost(host);
    wrap.StartDetached(Make("detached", {RoutineYield{}, RoutineYield{}}));
    EXPECT_EQ(host->runningCount(), 1u);
    schedule().ClearAllSchedules();
    EXPECT_EQ(host->runningCount(), 0u);
}

}  // namespace
}  // namespace tamrows::client
