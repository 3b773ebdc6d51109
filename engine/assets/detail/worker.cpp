#include "engine/assets/detail/worker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

#include "engine/core/log.h"

namespace engine::assets::detail {

Worker::Worker(bool lowPriority) : thread_([this, lowPriority] { Run(lowPriority); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        work_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void Worker::Run(bool lowPriority) {
    // On Linux a nice value set for the thread's own id applies to that thread alone.
    if (lowPriority) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !work_.empty(); });
            if (stopping_) return;
            work = std::move(work_.front());
            work_.pop_front();
        }
        core::RunLogged(work, "[Assets] worker");
    }
}

}  // namespace engine::assets::detail
