/*
 * Checks that work posted to the queue from any thread runs once, on the thread that calls Drain,
 * and that failing or nested posts do not disturb a drain.
 */
#include "client/kernel/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shared/framework/core/memory_logger.h"

namespace tamrows::client {
namespace {

// Posts from several threads racing the drains: every post runs exactly once.
TEST(MainThreadQueueTest, PostsRacingDrainsRunExactlyOnce) {
    constexpr int kThreads = 6;
    constexpr int kPostsPerThread = 20000;
    MainThreadQueue queue;
    std::vector<int> runs(kThreads * kPostsPerThread, 0);  // touched by the draining thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPostsPerThread; ++i) {
                // Gives each post a slot of its own: thread 2's post 5 lands in slot 40005. A lost
                // post leaves a 0 there and a repeated one a 2.
                const int index = t * kPostsPerThread + i;
                queue.Post([&runs, index] { ++runs[static_cast<std::size_t>(index)]; });
            }
            finished.fetch_add(1);
        });
    }
    std::size_t drained = 0;
    while (finished.load() < kThreads) drained += queue.Drain();
    for (auto& poster : posters) poster.join();
    // Posts may arrive between the loop's last Drain and its exit, so one more drain after the
    // joins collects the rest.
    drained += queue.Drain();
    EXPECT_EQ(drained, runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i], 1) << i;
}

TEST(MainThreadQueueTest, AFailingPostIsLoggedAndWorkPostedWhileDrainingWaits) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([] { throw std::runtime_error("posted work failed"); });
    queue.Post([&] {
        ++runs;
        queue.Post([&] { ++runs; });
    });
    // The failing post counts as drained and does not stop the one behind it. The nested post
    // stays pending for the next drain, so work that keeps reposting itself cannot hold one drain
    // forever.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_TRUE(logger->Contains("[MainThreadQueue] posted work failed"));
    queue.Drain();
    EXPECT_EQ(runs, 2);
    korv::Logger::SetCurrent(nullptr);
}

}  // namespace
}  // namespace tamrows::client
