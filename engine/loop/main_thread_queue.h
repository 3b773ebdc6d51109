#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::loop {

// Work handed to the main thread: posted from any thread, run by the frame loop in its
// main-thread phase in the order posted (per posting thread). Work posted while a drain runs waits
// for the next frame. A posted action that throws is logged and the others still run.
class MainThreadQueue {
public:
    // The thread that makes the queue is the main thread (it drains it).
    MainThreadQueue() : owner_(std::this_thread::get_id()) {}

    // Queues `fn`. Any thread.
    void Post(std::function<void()> fn);
    // Queues a finished operation's notification, run after the posted actions. Any thread.
    void PostCompletion(std::function<void()> fn);
    // Runs what was queued before the call: posted actions, then completions. Main thread.
    void Drain();
    // The number of queued actions and completions (held ones left out). Any thread.
    std::size_t Pending() const;
    // While held, what other threads post waits until ReleaseHeld, so it reaches the drain of the
    // frame the host releases it for rather than of whichever frame the thread happened to finish
    // in; the main thread's own posts are queued as ever. Turning the hold off releases.
    void HoldOtherThreads(bool hold);
    // Queues the held work behind what is queued, in the order it was posted. Any thread.
    void ReleaseHeld();

private:
    mutable std::mutex mutex_;
    // Set under the lock by every post and cleared by the drain that takes the work, so a frame
    // with nothing posted takes no lock.
    std::atomic<bool> posted_{false};
    std::vector<std::function<void()>> actions_;
    std::vector<std::function<void()>> completions_;
    const std::thread::id owner_;
    bool hold_ = false;
    std::vector<std::function<void()>> heldActions_;
    std::vector<std::function<void()>> heldCompletions_;
};

}  // namespace engine::loop
