#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine::loop {

// Work handed to the main thread: posted from any thread, run by the frame loop in its
// main-thread phase in the order posted (per posting thread). Work posted while a drain runs waits
// for the next frame. A posted action that throws is logged and the others still run.
class MainThreadQueue {
public:
    // Queues `fn`. Any thread.
    void Post(std::function<void()> fn);
    // Queues a finished operation's notification, run after the posted actions. Any thread.
    void PostCompletion(std::function<void()> fn);
    // Runs what was queued before the call: posted actions, then completions. Main thread.
    void Drain();
    // The number of queued actions and completions. Any thread.
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    // Set under the lock by every post and cleared by the drain that takes the work, so a frame
    // with nothing posted takes no lock.
    std::atomic<bool> posted_{false};
    std::vector<std::function<void()>> actions_;
    std::vector<std::function<void()>> completions_;
};

}  // namespace engine::loop
