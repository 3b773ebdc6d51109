/*
 * Hands work from posting threads to the draining thread through one mutex-guarded vector. A drain
 * takes the whole vector in one step and runs it with the lock released, sending errors to the
 * current logger.
 */
#include "client/kernel/main_thread_queue.h"

#include <exception>
#include <utility>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

std::shared_ptr<MainThreadQueue> MainThreadQueue::Shared() {
    static const auto queue = std::make_shared<MainThreadQueue>();
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Running outside the lock lets work call Post or pending without deadlocking on the
        // non-recursive mutex.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[MainThreadQueue] ") + error.what());
        } catch (...) {
            korv::Logger::Current().LogError("[MainThreadQueue] unknown exception");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace tamrows::client
