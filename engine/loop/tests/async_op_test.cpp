/*
 * Runs AsyncOp against a real FrameLoop: an operation is created on the loop's queue, completed by
 * a worker or the main thread, and its callbacks are checked around explicit Step calls. One list
 * of strings gathers callbacks and logged errors, so a single comparison settles both their order
 * and their number.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_table.h"
#include "engine/loop/async_op.h"
#include "engine/loop/frame_loop.h"

namespace engine::loop {
namespace {

TEST(AsyncOpTest, CompletionFromAnotherThreadIsDeliveredInTheMainThreadPhase) {
    core::ObjectTable table;
    FrameLoop loop(table);
    loop.clock.SetTimeScale(0);  // frozen time does not hold completions back
    auto op = AsyncOp::Create(loop.queue);
    std::vector<std::string> log;
    // Puts the text of a caught exception in the same list as the callbacks, so its place between
    // them is checked too.
    core::Subscription listening = core::Log::Listen([&](core::LogType, const std::string& text, const std::string&) {
        log.push_back("logged " + text);
    });
    core::Subscription first = op->OnDone([&](const AsyncOp& o) {
        log.push_back("first " + o.error() + " in phase " + std::to_string(loop.CurrentPhase()));
    });
    core::Subscription thrower = op->OnDone([](const AsyncOp&) { throw std::runtime_error("callback failed"); });
    core::Subscription dropped = op->OnDone([&](const AsyncOp&) { log.push_back("dropped"); });
    core::Subscription last = op->OnDone([&](const AsyncOp&) { log.push_back("last"); });
    dropped.Reset();
    op->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    // The join orders the two calls: "not found" is surely first, so "twice" must be the one
    // ignored.
    std::thread([&] { op->Complete("not found"); }).join();
    op->Complete("twice");
    EXPECT_FALSE(op->done()) << "done only on the main thread";
    EXPECT_FLOAT_EQ(op->progress(), 1);
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    EXPECT_TRUE(op->done());
    EXPECT_EQ(log, (std::vector<std::string>{"first not found in phase 3", "logged [AsyncOp] callback: callback failed",
                                             "last"}));
    log.clear();
    // Subscribing to a finished operation calls back inside OnDone, with no further Step.
    core::Subscription late = op->OnDone([&](const AsyncOp&) { log.push_back("at once"); });
    EXPECT_EQ(log, std::vector<std::string>{"at once"});
}

TEST(AsyncOpTest, CompleteNowDeliversInsideTheCallAndOnlyOnce) {
    core::ObjectTable table;
    FrameLoop loop(table);
    auto op = AsyncOp::Create(loop.queue);
    std::vector<std::string> log;
    core::Subscription listening = op->OnDone([&](const AsyncOp& o) { log.push_back("done " + o.error()); });
    op->CompleteNow("timed out");
    EXPECT_TRUE(op->done());
    EXPECT_EQ(log, std::vector<std::string>{"done timed out"});
    op->Complete("late");
    op->CompleteNow("later");
    // A frame gives a wrongly queued second delivery its chance to appear before the size is
    // checked.
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    EXPECT_EQ(op->error(), "timed out");
    EXPECT_EQ(log.size(), 1u);

    auto posted = AsyncOp::Create(loop.queue);
    posted->Complete("first");
    // Complete has already claimed the result though done is still false, so the second text is
    // dropped.
    posted->CompleteNow("second");
    EXPECT_FALSE(posted->done()) << "a completion on its way wins; it arrives in the main-thread phase";
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    EXPECT_EQ(posted->error(), "first");
}

TEST(AsyncOpTest, ProgressIsClamped) {
    core::ObjectTable table;
    FrameLoop loop(table);
    auto op = AsyncOp::Create(loop.queue);
    // NaN fails every ordered comparison, so a plain min and max may let it through; it has to
    // read as 0.
    const struct {
        float in, out;
    } cases[] = {{-1, 0}, {0.25f, 0.25f}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        op->SetProgress(c.in);
        EXPECT_EQ(op->progress(), c.out) << c.in;
    }
}

}  // namespace
}  // namespace engine::loop
