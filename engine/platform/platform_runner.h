#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/subscription.h"
#include "engine/loop/frame_loop.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/preferences.h"

namespace engine::platform {

// Runs a frame loop on a host: each Step reads the host's real time and events and steps the
// loop with them (the events become the App's signals in phase 2). With preferences, a changed
// set is saved in phase 15 of each frame, when paused(true) is raised and when quitting is raised;
// subscribe pause handlers before the runner is made to run them before that save. Main thread.
//
// The display facts are taken from the host as each frame begins; a frame whose facts differ from
// the last frame's (from those the host showed when the runner was made, for the first frame)
// raises displayChanged once, in phase 2, before the frame's application signals. The facts are
// compared only in a frame whose display count (HostFrame::displayVersion) moved.
class PlatformRunner {
public:
    // A runner of `loop` on `host`, saving `preferences` when given; all must outlive it. Copies
    // the host's launch address and batch mode into the loop's App.
    PlatformRunner(loop::FrameLoop& loop, PlatformHost& host, Preferences* preferences = nullptr);
    ~PlatformRunner();
    PlatformRunner(const PlatformRunner&) = delete;
    PlatformRunner& operator=(const PlatformRunner&) = delete;

    // Runs one frame; false once the application has quit.
    bool Step();
    // The display facts of the current (or last) frame; before the first frame, the host's.
    const DisplayFacts& Display() const { return display_; }
    // The input events of the current (or last) frame, in the order they came.
    const std::vector<RawInput>& Input() const { return rawInput_; }
    // Called in Step, before the loop steps, for a frame that brought input events (none: nothing).
    void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }

    // Raised in phase 2 of a frame whose display facts differ from the last frame's, with the
    // new facts (also Display()).
    core::Signal<const DisplayFacts&> displayChanged;

private:
    // Drops the last frame's events (their strings), out of the way of a frame that had none.
    [[gnu::noinline]] void ClearEvents();

    loop::FrameLoop& loop_;
    PlatformHost& host_;
    Preferences* preferences_;
    DisplayFacts display_;
    // Reused from frame to frame, so a frame without events allocates nothing.
    loop::FrameInput input_;
    std::vector<RawInput> rawInput_;
    std::function<void()> inputHook_;
    double lastRealTime_ = -1;
    // The host's display count of the last frame; none at first, so the first frame compares.
    std::uint64_t displayVersion_ = ~std::uint64_t{0};
    std::vector<core::Subscription> subscriptions_;
    // The phase-15 save, awake while the set has changes to write.
    core::Signal<>::Gate save_;
    // The phase-2 raise of displayChanged, awake only in a frame whose facts changed.
    core::Signal<>::Gate displayRaise_;
};

}  // namespace engine::platform
