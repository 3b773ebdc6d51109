#include "engine/assets/detail/worker.h"

#include <sched.h>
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
        (hold_ ? held_ : work_).push_back(std::move(work));
    }
    wake_.notify_one();
}

void Worker::Hold(bool hold) {
    {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    if (!hold) ReleaseHeld();
}

void Worker::ReleaseHeld() {
    {
        std::lock_guard lock(mutex_);
        if (held_.empty()) return;
        for (auto& work : held_) work_.push_back(std::move(work));
        held_.clear();
    }
    wake_.notify_one();
}

bool Worker::Idle() const {
    std::lock_guard lock(mutex_);
    return work_.empty() && !running_;
}

void Worker::Run(bool lowPriority) {
    // On Linux a nice value set for the thread's own id applies to that thread alone.
    if (lowPriority) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    bool appliedBelowNormal = false;
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !work_.empty(); });
            if (stopping_) return;
            work = std::move(work_.front());
            work_.pop_front();
            running_ = true;
        }
        ApplySchedulingClass(appliedBelowNormal);
        core::RunLogged(work, "[Assets] worker");
        // Dropped before the thread reports idle: what it holds may post from its destructor.
        work = nullptr;
        std::lock_guard lock(mutex_);
        running_ = false;
    }
}

void Worker::ApplySchedulingClass(bool& applied) {
    const bool wanted = belowNormal_.load();
    if (wanted == applied) return;
    // The batch class keeps the nice value and only yields to interactive threads, so the switch
    // back to the normal class is allowed to an unprivileged process.
    sched_param param{};
    param.sched_priority = 0;
    if (sched_setscheduler(0, wanted ? SCHED_BATCH : SCHED_OTHER, &param) != 0) {
        core::Log::Warning("[Assets] worker: the scheduling class could not be changed");
    }
    // Taken as applied either way: a refused switch is not tried again before every piece of work.
    applied = wanted;
}

}  // namespace engine::assets::detail
