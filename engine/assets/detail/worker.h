#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::assets::detail {

// One background thread running posted work in order; with `lowPriority` the thread runs at the
// lowest scheduling priority. Dropping the worker drops the work not yet started and waits for
// the running one. Post from any thread.
class Worker {
public:
    explicit Worker(bool lowPriority);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues `work`; what it throws is logged as "[Assets] worker: ...".
    void Post(std::function<void()> work);
    // While held, posted work waits until ReleaseHeld (lockstep frames start the thread's work only
    // between frames); turning the hold off releases.
    void Hold(bool hold);
    void ReleaseHeld();
    // Nothing queued and nothing running (held work left out). Any thread.
    bool Idle() const;
    // Whether the thread runs its work in the batch scheduling class (below normal) or the normal
    // one; the thread applies a change before its next piece of work. Both directions need no
    // privilege, unlike raising a nice value back. Any thread.
    void SetBelowNormal(bool belowNormal) { belowNormal_.store(belowNormal); }
    bool belowNormal() const { return belowNormal_.load(); }

private:
    void Run(bool lowPriority);
    // Switches the calling thread's scheduling class when the wish changed since the last switch.
    void ApplySchedulingClass(bool& applied);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    std::deque<std::function<void()>> held_;
    bool hold_ = false;
    bool running_ = false;
    bool stopping_ = false;
    std::atomic<bool> belowNormal_{false};
    std::thread thread_;
};

}  // namespace engine::assets::detail
