#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/subscription.h"
#include "engine/loop/frame_loop.h"

namespace engine::platform {

// Notices a main thread that stopped taking frames. Each frame's first phase stores the frame
// counter (one atomic store); a thread of the watchdog's own checks it on the steady clock, and
// when it has not changed for `threshold` seconds it calls the callback once, on that thread,
// while the main thread is still blocked, with the flag given at Create and a text naming the
// phase and the hook that block ("main thread blocked for 5.0 s in phase 8, OnFrame of
// Root/Child"). The next callback needs a new frame first. A callback that throws is logged.
// The steady clock is the watchdog's alone: nothing it reads goes into frame records.
class Watchdog {
public:
    using Callback = std::function<void(bool flag, const std::string& text)>;
    static constexpr double kThreshold = 5.0;

    // A stopped watchdog over `loop` (which must outlive it).
    static std::unique_ptr<Watchdog> Create(loop::FrameLoop& loop, Callback callback, bool flag,
                                            double thresholdSeconds = kThreshold);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Starts watching (a second Start does nothing). Main thread.
    void Start();
    // Stops watching and joins the thread; no callback runs after it returns. Main thread.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // How many callbacks ran.
    int Detections() const { return detections_.load(); }

private:
    Watchdog(loop::FrameLoop& loop, Callback callback, bool flag, double threshold);
    void Watch();
    std::string Describe(double blockedSeconds) const;

    loop::FrameLoop& loop_;
    Callback callback_;
    bool flag_;
    double threshold_;
    core::Subscription heartbeat_;
    std::atomic<std::uint64_t> beat_{0};
    std::atomic<int> detections_{0};
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::platform
