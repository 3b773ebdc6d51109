#pragma once

#include <string>

#include "engine/core/signal.h"

namespace engine::loop {

// The application as the platform shows it: settings, the launch address and the application's
// signals, raised by the frame loop on the main thread in the platform-events phase.
class App {
public:
    // The frames per second the host aims for (-1: the platform's default).
    int targetFrameRate = -1;
    // Running without a display (no rendering, no end-of-frame waits are needed).
    bool batchMode = false;
    // The address the application was launched with, or empty.
    std::string launchUrl;

    // true when the application goes to the background, false when it comes back.
    core::Signal<bool> paused;
    // Once, when the application ends (after the frame in which the quit came).
    core::Signal<> quitting;
    // When the platform reports that memory runs low.
    core::Signal<> lowMemory;
    // When the application is opened through an address while it runs.
    core::Signal<const std::string&> deepLink;

    // Whether the application has the input focus (the window is in front); set in phase 2 as the
    // platform reports focus gained and lost, before focusChanged is raised.
    bool focused() const { return focused_; }
    // When the focus changes, with the new value (a repeated report raises nothing).
    core::Signal<bool> focusChanged;

    // Asks the loop to end: the current frame ends, then quitting is raised and every scene is
    // destroyed. Main thread.
    void Quit() { quitRequested_ = true; }
    // Whether Quit was called or the platform asked to quit.
    bool QuitRequested() const { return quitRequested_; }

private:
    friend class FrameLoop;
    void SetFocused(bool focused) {
        if (focused_ == focused) return;
        focused_ = focused;
        focusChanged.Emit(focused);
    }
    bool quitRequested_ = false;
    bool focused_ = true;
};

}  // namespace engine::loop
