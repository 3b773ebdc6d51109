#pragma once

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

private:
    void Run(bool lowPriority);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::assets::detail
