/*
 * Drives the static Log functions with real threads and awkward listeners: one that throws, one
 * removed during its call and one that removes itself. Listeners are held through the Subscription
 * that Listen returns, and Reset ends delivery. Threads are joined before plain results are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine::core {
namespace {

// "t<thread> m<index>" padded to a fixed length, so a torn or mixed message shows.
std::string Message(int thread, int index) {
    std::string text = "t" + std::to_string(thread) + " m" + std::to_string(index);
    // The longest text, "t7 m9999", has 8 characters, so this only pads and never cuts.
    text.resize(96, '.');
    return text;
}

// Collects what one listener receives, per logging thread.
struct Collector {
    std::mutex mutex;
    std::vector<std::vector<std::string>> byThread;
    std::size_t bad = 0;

    explicit Collector(int threads) : byThread(threads) {}
    void operator()(LogType type, const std::string& text, const std::string& stack) {
        // Parsing stops at the space: "t3 m41" gives 3.
        const int thread = std::stoi(text.substr(1));
        std::lock_guard lock(mutex);
        // The range check has to pass before thread may index byThread.
        if (type != LogType::Warning || stack != "at Run" || thread < 0 || thread >= static_cast<int>(byThread.size())) {
            ++bad;
            return;
        }
        byThread[thread].push_back(text);
    }
};

TEST(LogTest, EightThreadsGiveEveryListenerWholeMessagesWhileAThrowingOneIsCounted) {
    constexpr int kThreads = 8;
    constexpr int kMessages = 10'000;
    Collector first(kThreads);
    Collector second(kThreads);
    Subscription a = Log::Listen([&](LogType t, const std::string& x, const std::string& s) { first(t, x, s); });
    // Registered between the two collectors, so a throw that cut delivery short would leave one of
    // them with too few messages.
    Subscription thrower = Log::Listen([](LogType, const std::string&, const std::string&) {
        throw std::runtime_error("listener failed");
    });
    Subscription b = Log::Listen([&](LogType t, const std::string& x, const std::string& s) { second(t, x, s); });
    // The counter is shared by the whole process, so only its growth is compared: 8 * 10,000 =
    // 80,000.
    const std::uint64_t failuresBefore = Log::ListenerFailures();

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i) Log::Write(LogType::Warning, Message(t, i), "at Run");
        });
    }
    // With every writer joined, the collectors can be read without their mutex.
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(Log::ListenerFailures() - failuresBefore, static_cast<std::uint64_t>(kThreads) * kMessages);
    for (Collector* collector : {&first, &second}) {
        EXPECT_EQ(collector->bad, 0u);
        for (int t = 0; t < kThreads; ++t) {
            const auto& got = collector->byThread[t];
            ASSERT_EQ(got.size(), static_cast<std::size_t>(kMessages)) << "thread " << t;
            // Each thread's messages arrive whole and in the order it logged them.
            for (int i = 0; i < kMessages; ++i) ASSERT_EQ(got[i], Message(t, i));
        }
    }
}

TEST(LogTest, RemovingAListenerWaitsForItsCallOnAnotherThread) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished{false};
    Subscription listening = Log::Listen([&](LogType, const std::string& text, const std::string&) {
        // A promise can be set only once, so other messages must not get past here.
        if (text != "slow") return;
        entered.set_value();
        released.wait();
        finished = true;
    });
    std::thread logger([] { Log::Info("slow"); });
    entered.get_future().wait();
    bool finishedWhenRemoved = false;
    std::thread remover([&] {
        listening.Reset();
        finishedWhenRemoved = finished;
    });
    // Released from this thread because the remover may already be blocked in Reset. Had Reset
    // returned before the call ended, finished could still be false.
    release.set_value();
    remover.join();
    logger.join();
    EXPECT_TRUE(finishedWhenRemoved);
}

TEST(LogTest, AListenerMayRemoveItselfWhileItRuns) {
    int calls = 0;
    Subscription self;
    self = Log::Listen([&](LogType, const std::string&, const std::string&) {
        ++calls;
        // Waiting here for the running call to end would deadlock, as this is that call.
        self.Reset();
    });
    Log::Error("one");
    Log::Error("two");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::core
