/*
 * Tests the queue through which other threads hand work to the game thread: RunOnGameThread posts
 * an action and DrainGameThreadQueue runs the posted ones on the calling thread. A bare
 * AdsController is enough, with the test thread draining in place of the frame loop. The cases
 * cover order under several producers, actions that post or throw during a drain, and an idle
 * drain that must not touch the lock.
 */
#include "client/sdk/ads/ads_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tamrows::client {

// Reaches the hand-over queue's lock, which the empty-frame test holds.
class AdsControllerTestAccess {
public:
    static std::mutex& QueueLock(AdsController& controller) { return controller.queueLock_; }
};

namespace {

// Order is promised per producer only, so each has its own list and nothing is asserted between
// threads. The lists need no lock, since they are sized beforehand and filled only by actions that
// run on the draining thread.
TEST(AdsHandover, EveryActionRunsOnceOnTheMainThreadInItsThreadsOrder) {
    for (const int threads : {1, 4, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        constexpr int kPerThread = 10'000;
        AdsController controller;
        const std::thread::id main = std::this_thread::get_id();
        std::vector<std::vector<int>> seen(static_cast<std::size_t>(threads));
        std::atomic<int> offMain{0};
        std::atomic<int> done{0};
        std::vector<std::thread> producers;
        for (int t = 0; t < threads; ++t) {
            producers.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    controller.RunOnGameThread([&, t, i] {
                        if (std::this_thread::get_id() != main) ++offMain;
                        seen[static_cast<std::size_t>(t)].push_back(i);
                    });
                }
                ++done;
            });
        }
        // Frames drain while the producers post.
        while (done.load() < threads) controller.DrainGameThreadQueue();
        for (std::thread& producer : producers) producer.join();
        // Actions posted after the loop's last drain began may still be queued when done reaches
        // the thread count; this call picks them up.
        controller.DrainGameThreadQueue();

        EXPECT_EQ(offMain.load(), 0);
        for (int t = 0; t < threads; ++t) {
            const auto& order = seen[static_cast<std::size_t>(t)];
            // Checked before the indexing below; an exact size also rules out lost and repeated
            // actions.
            ASSERT_EQ(order.size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
            for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i) << "thread " << t;
        }
    }
}

// The first drain runs "a", which posts another action, then stops at the throw without letting
// the exception out. The second runs the left-over "b", then "posted inside", then "newer".
TEST(AdsHandover, PostedInsideADrainOrAfterAThrowingActionRunsNextFrameInOrder) {
    AdsController controller;
    std::vector<std::string> ran;
    controller.RunOnGameThread([&] {
        ran.push_back("a");
        controller.RunOnGameThread([&] { ran.push_back("posted inside"); });
    });
    controller.RunOnGameThread([&] {
        ran.push_back("throws");
        throw std::runtime_error("scripted");
    });
    controller.RunOnGameThread([&] { ran.push_back("b"); });
    // Neither the empty action nor the null one leaves a trace in ran, but both sit ahead of
    // "posted inside", so they must not stop the second drain.
    controller.RunOnGameThread([] {});
    controller.RunOnGameThread(nullptr);

    controller.DrainGameThreadQueue();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "throws"})) << "the batch stops at the throw";
    controller.RunOnGameThread([&] { ran.push_back("newer"); });
    controller.DrainGameThreadQueue();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "throws", "b", "posted inside", "newer"}))
        << "the rest of the batch first, then what was posted since, in order";
    controller.DrainGameThreadQueue();
    EXPECT_EQ(ran.size(), 5u) << "nothing runs twice";
}

TEST(AdsHandover, AnEmptyFrameTakesNoLock) {
    AdsController controller;
    std::mutex& lock = AdsControllerTestAccess::QueueLock(controller);
    std::promise<void> held, release;
    std::thread holder([&] {
        std::lock_guard guard(lock);
        held.set_value();
        release.get_future().wait();
    });
    // Without this wait the drain could run before the lock is taken, and the test would pass
    // without proving anything.
    held.get_future().wait();
    auto drained = std::async(std::launch::async, [&] { controller.DrainGameThreadQueue(); });
    const bool finished = drained.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Released before anything is asserted: a drain that did block can then finish, so the test
    // fails after five seconds and does not hang.
    release.set_value();
    holder.join();
    drained.wait();
    EXPECT_TRUE(finished) << "the drain waited for the lock with nothing queued";
}

}  // namespace
}  // namespace tamrows::client
