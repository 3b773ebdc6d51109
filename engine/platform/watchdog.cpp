/*
 * Watches the main thread from a second thread by way of one atomic counter. Start attaches a
 * heartbeat that stores the frame number in beat_, and Watch polls that value, calling the
 * callback when it stands still for too long. Stop ends both, and the destructor calls it, so the
 * thread never outlives the members it reads.
 */
#include "engine/platform/watchdog.h"

#include <chrono>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::platform {

std::unique_ptr<Watchdog> Watchdog::Create(loop::FrameLoop& loop, Callback callback, bool flag, double thresholdSeconds) {
    return std::unique_ptr<Watchdog>(new Watchdog(loop, std::move(callback), flag, thresholdSeconds));
}

// A threshold that is zero, negative or NaN falls back to kThreshold.
Watchdog::Watchdog(loop::FrameLoop& loop, Callback callback, bool flag, double threshold)
    : loop_(loop), callback_(std::move(callback)), flag_(flag), threshold_(threshold > 0 ? threshold : kThreshold) {}

Watchdog::~Watchdog() { Stop(); }

void Watchdog::Start() {
    if (thread_.joinable()) return;
    {
        std::lock_guard guard(lock_);
        stopping_ = false;
    }
    beat_.store(loop_.clock.frameCounter + 1, std::memory_order_relaxed);
    heartbeat_ = loop_.Attach(loop::Phase::Clocks, [this] {
        beat_.store(loop_.clock.frameCounter + 1, std::memory_order_relaxed);
    });
    thread_ = std::thread([this] { Watch(); });
}

void Watchdog::Stop() {
    heartbeat_ = {};
    if (!thread_.joinable()) return;
    {
        // Set under the lock so the change can't fall between Watch's test of stopping_ and its
        // wait, where the notify would be lost.
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Watchdog::Watch() {
    using Clock = std::chrono::steady_clock;
    const auto threshold = std::chrono::duration<double>(threshold_);
    // Eight checks per threshold: at 5 s the thread wakes every 0.625 s, so a block is normally
    // reported after 5.0 to about 5.6 s.
    const auto tick = std::chrono::duration_cast<Clock::duration>(threshold / 8);
    std::uint64_t seen = beat_.load(std::memory_order_relaxed);
    Clock::time_point since = Clock::now();
    bool reported = false;
    std::unique_lock guard(lock_);
    while (!wake_.wait_for(guard, tick, [this] { return stopping_; })) {
        const std::uint64_t beat = beat_.load(std::memory_order_relaxed);
        const Clock::time_point now = Clock::now();
        if (beat != seen) {
            seen = beat;
            since = now;
            reported = false;
            continue;
        }
        // `reported` limits a block to one callback, however long it lasts; a new beat clears it
        // above.
        if (reported || now - since < threshold) continue;
        reported = true;
        const std::string text = Describe(std::chrono::duration<double>(now - since).count());
        detections_.fetch_add(1);
        // Runs with lock_ held, so a Stop on the main thread waits until the callback has
        // returned.
        core::RunLogged([&] { callback_(flag_, text); }, "[Watchdog] callback");
    }
}

std::string Watchdog::Describe(double blockedSeconds) const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", blockedSeconds);
    std::string text = std::string("main thread blocked for ") + seconds + " s";
    const int phase = loop_.CurrentPhase();
    text += phase == 0 ? " between frames" : " in phase " + std::to_string(phase);
    if (const core::Component* component = loop_.Table().RunningComponent()) {
        text += std::string(", ") + loop_.Table().RunningHook() + " of " + component->Owner().Path();
    }
    return text;
}

}  // namespace engine::platform
