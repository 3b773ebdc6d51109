/*
 * Runs timers on a clock that moves only when Advance is called, directly or through
 * AdvanceToNext. Start queues an entry; Advance takes due entries out one by one and runs their
 * callbacks on the calling thread. One mutex guards the clock, the queue and the record of started
 * delays, and the condition variable wakes threads waiting for a timer to appear.
 */
#include "client/network/websocket/manual_timer_service.h"

#include <algorithm>

namespace quarnel::zeph {

struct ManualTimerService::Entry final : ITimer {
    // Not owning: the service must outlive any use of Cancel on its timers.
    ManualTimerService* owner = nullptr;
    std::chrono::milliseconds deadline{0};
    std::chrono::milliseconds delay{0};
    std::uint64_t order = 0;
    std::function<void()> callback;

    // Does nothing to a timer that Advance has already taken out: its callback still runs.
    void Cancel() override {
        std::lock_guard lock(owner->mutex_);
        auto& pending = owner->pending_;
        pending.erase(std::remove_if(pending.begin(), pending.end(), [this](auto& entry) { return entry.get() == this; }),
                      pending.end());
        owner->changed_.notify_all();
    }
};

std::shared_ptr<ITimer> ManualTimerService::Start(std::chrono::milliseconds delay, std::function<void()> onElapsed) {
    auto entry = std::make_shared<Entry>();
    entry->owner = this;
    entry->delay = delay;
    entry->callback = std::move(onElapsed);
    {
        std::lock_guard lock(mutex_);
        // A negative delay is due at once, though the entry and the started list keep it as given.
        entry->deadline = now_ + std::max(delay, std::chrono::milliseconds(0));
        entry->order = nextOrder_++;
        pending_.push_back(entry);
        started_.push_back(delay);
    }
    changed_.notify_all();
    return entry;
}

std::chrono::milliseconds ManualTimerService::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

// Timers started by a callback also run if due by the target. From 0, Advance(100) with a timer at
// 30 whose callback starts one of 50 runs them at 30 and 80, then leaves the clock at 100.
void ManualTimerService::Advance(std::chrono::milliseconds step) {
    std::chrono::milliseconds target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + step;
    }
    for (;;) {
        std::shared_ptr<Entry> due;
        {
            std::lock_guard lock(mutex_);
            auto it = std::min_element(pending_.begin(), pending_.end(), [](auto& a, auto& b) {
                // Equal deadlines run in the order they were started.
                return a->deadline != b->deadline ? a->deadline < b->deadline : a->order < b->order;
            });
            if (it == pending_.end() || (*it)->deadline > target) {
                now_ = target;
                break;
            }
            due = *it;
            pending_.erase(it);
            // The callback sees its own deadline as the current time, not the target.
            now_ = std::max(now_, due->deadline);
        }
        // Outside the lock: the callback may start or cancel timers.
        due->callback();
    }
    changed_.notify_all();
}

// Waits up to realTimeout of real time for a timer whose requested delay is at most maxDelay, then
// advances to its deadline. Longer timers due before it run too. Returns the requested delay, not
// the distance moved, or -1 ms if none appeared.
std::chrono::milliseconds ManualTimerService::AdvanceToNext(std::chrono::milliseconds maxDelay,
                                                            std::chrono::milliseconds realTimeout) {
    std::shared_ptr<Entry> next;
    {
        std::unique_lock lock(mutex_);
        auto find = [&] {
            for (auto& entry : pending_) {
                if (entry->delay <= maxDelay && (!next || entry->deadline < next->deadline)) next = entry;
            }
            return next != nullptr;
        };
        if (!changed_.wait_for(lock, realTimeout, find)) return std::chrono::milliseconds(-1);
    }
    Advance(std::max(next->deadline - Now(), std::chrono::milliseconds(0)));
    return next->delay;
}

// Compares the delay as requested, not the time remaining, and leaves the clock alone.
bool ManualTimerService::WaitForPending(std::chrono::milliseconds minDelay, std::chrono::milliseconds realTimeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, realTimeout, [&] {
        return std::any_of(pending_.begin(), pending_.end(), [&](auto& entry) { return entry->delay >= minDelay; });
    });
}

// Includes timers that have since elapsed or been cancelled, in the order they were started.
std::vector<std::chrono::milliseconds> ManualTimerService::StartedDelays() const {
    std::lock_guard lock(mutex_);
    return started_;
}

}  // namespace quarnel::zeph
