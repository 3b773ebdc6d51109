/*
 * Posts actions to a FrameLoop's queue and checks when they run: in the main-thread phase of a
 * later Step, on the thread that calls it. One test posts from several threads at once, the other
 * also from inside a running action.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"

namespace engine::loop {
namespace {

TEST(MainThreadQueueTest, PostsFromFourThreadsRunInEachThreadsOrderInOnePhase) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 2'000;
    core::ObjectTable table;
    FrameLoop loop(table);
    std::vector<std::pair<int, int>> ran;  // (thread, index)
    std::vector<int> phases;
    std::vector<std::uint64_t> frames;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                // The thread and index are copied because the action outlives both loop variables.
                // The lists need no lock: actions run one after another inside Step.
                loop.queue.Post([&, t, i] {
                    ran.emplace_back(t, i);
                    phases.push_back(loop.CurrentPhase());
                    frames.push_back(loop.clock.frameCounter);
                });
            }
        });
    }
    // Joining first puts all 8,000 posts in the queue before the frame, so one drain must take
    // them all.
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(loop.Step({}));
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPosts));
    std::vector<int> next(kThreads, 0);
    // Threads may interleave freely, but each one's indexes must count up: (2,0), (0,0), (2,1)
    // passes, (2,1) before (2,0) does not.
    for (const auto& [t, i] : ran) ASSERT_EQ(i, next[t]++) << "thread " << t;
    EXPECT_EQ(std::count(phases.begin(), phases.end(), static_cast<int>(Phase::MainThread)), kThreads * kPosts);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 0u), kThreads * kPosts);
}

TEST(MainThreadQueueTest, PostsDuringADrainWaitAndAThrowingOneIsLogged) {
    core::ObjectTable table;
    FrameLoop loop(table);
    std::vector<std::string> log;
    core::Subscription listening = core::Log::Listen([&](core::LogType, const std::string& text, const std::string&) {
        log.push_back("logged " + text);
    });
    loop.queue.Post([&] {
        log.push_back("first");
        // Waits for the next drain; otherwise an action that posts itself again would keep one
        // frame going for ever.
        loop.queue.Post([&] { log.push_back("posted meanwhile"); });
    });
    loop.queue.Post([] { throw std::runtime_error("bad post"); });
    loop.queue.Post([&] { log.push_back("third"); });
    loop.Step({});
    log.push_back("frame");
    loop.Step({});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "logged [MainThreadQueue] posted action: bad post", "third",
                                             "frame", "posted meanwhile"}));
}

}  // namespace
}  // namespace engine::loop
