/*
 * Steps RoutineCoroutine by hand to pin down when it lets go of what it holds. One test watches a
 * yielded routine through a weak pointer, to see that the next step releases it and that Current
 * is an empty yield after the end. The other leaves a coroutine by disposal or by running it out,
 * and compares the order in which its clean-ups wrote to a trace.
 */
#include "client/kernel/routine_coroutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

using RoutineCoroutineTest = testing::KernelTest;

// A routine of one step.
class OneStep final : public IRoutine {
public:
    bool MoveNext() override { return !std::exchange(done_, true); }
    RoutineYield Current() const override { return {}; }

private:
    bool done_ = false;
};

RoutineCoroutine YieldsNested(std::weak_ptr<IRoutine>& seen) {
    auto nested = std::make_shared<OneStep>();
    // The weak pointer does not own the routine; once nested is moved into the yield, the yielded
    // value alone keeps it alive.
    seen = nested;
    co_yield RoutineYield(std::move(nested));
    co_yield RoutineYield(WaitSeconds{2});
}

TEST_F(RoutineCoroutineTest, AStepLetsGoOfTheRoutineYieldedBeforeAndNothingIsCurrentAfterTheEnd) {
    std::weak_ptr<IRoutine> nested;
    RoutineCoroutine routine = YieldsNested(nested);
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_FALSE(nested.expired()) << "held while the runner runs it";
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_TRUE(nested.expired()) << "let go at the next step";
    EXPECT_EQ(routine.Current(), RoutineYield(WaitSeconds{2}));
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(routine.Current(), RoutineYield{});
}

RoutineCoroutine WithCleanUps(std::vector<std::string>& trace) {
    const ScopeExit first([&trace] { trace.push_back("first"); });
    const ScopeExit failing([&trace] {
        trace.push_back("failing");
        throw std::runtime_error("clean-up failed");
    });
    co_yield RoutineYield{};
    trace.push_back("end");
}

TEST_F(RoutineCoroutineTest, CleanUpsRunOnDisposalAndAtTheEndAndAThrowingOneIsLogged) {
    for (const bool dispose : {true, false}) {
        SCOPED_TRACE(dispose ? "disposed" : "to its end");
        // Declared before routine, so it outlives the coroutine whose clean-ups write to it by
        // reference.
        std::vector<std::string> trace;
        RoutineCoroutine routine = WithCleanUps(trace);
        ASSERT_TRUE(routine.MoveNext());
        if (dispose) {
            routine.Dispose();
        } else {
            // The exception from the second clean-up does not reach the caller: the step reports
            // the end and the log holds the message.
            EXPECT_FALSE(routine.MoveNext());
        }
        const std::vector<std::string> expected =
            dispose ? std::vector<std::string>{"failing", "first"} : std::vector<std::string>{"end", "failing", "first"};
        EXPECT_EQ(trace, expected) << "every clean-up runs, the later first";
        EXPECT_TRUE(logger->Contains("clean-up failed"));
        logger->Clear();
    }
}

}  // namespace
}  // namespace tamrows::client
