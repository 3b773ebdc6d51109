/*
 * Runs closures one at a time; the mutex guards the queue and both flags but is released while a
 * closure executes, so work may call back into the worker.
 */
#include "client/network/local/detail/serial_worker.h"

namespace quarnel::zeph::detail {

void SerialWorker::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            queue_.push_back(std::move(work));
            wake_.notify_one();
            return;
        }
    }
    work();
}

void SerialWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
        if (queue_.empty()) return;
        auto work = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        lock.unlock();
        work();
        // Drops the captures while still unlocked, since a destructor that posts or stops would
        // lock the same mutex again.
        work = nullptr;
        lock.lock();
        running_ = false;
    }
}

bool SerialWorker::Idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !running_;
}

void SerialWorker::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    wake_.notify_one();
}

}  // namespace quarnel::zeph::detail
