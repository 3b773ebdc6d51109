#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quarnel::zeph::detail {

// The work queue of one worker thread: Post from any thread, Run on the worker until Stop. Work
// posted after Stop runs at once on the posting thread, so nothing posted is ever lost.
class SerialWorker {
public:
    void Post(std::function<void()> work);
    // Runs posted work in order until Stop; then returns, leaving nothing queued.
    void Run();
    // Any thread, also from posted work.
    void Stop();
    // Nothing queued and nothing running. Any thread.
    bool Idle() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopped_ = false;
    bool running_ = false;
};

}  // namespace quarnel::zeph::detail
