#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/platform_host.h"

struct SDL_Window;
union SDL_Event;

namespace engine::window {

// A window that cannot be opened, a GL context that cannot be made, a program that does not build
// or a screenshot that cannot be written; the message says what was asked and why it failed.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    // The window's size in pixels ("--screen=WxH"; 1280 × 720 by default).
    int width = 1280;
    int height = 720;
    std::string title = "Tamrows";
    bool vsync = true;
    // The frames per second to pace to when vsync is off (≤ 0: unpaced).
    int targetFrameRate = -1;
};

// The desktop platform: one resizable window with a GL 3.3 core context. Each BeginFrame takes
// the window system's events and turns them into platform and input events:
// - closing the window pauses (unless minimised) and quits; focus gained and lost; minimising pauses and restoring resumes;
// - a resize (or a new display mode) changes the display facts: the window's size, all of it safe,
//   no cut-outs, orientation by aspect, the display mode's refresh rate;
// - the mouse stays the mouse (buttons 0 to 2, the wheel in notches); fingers are touches with
//   their ids, and the mouse events the system copies from touches are dropped; Control with the
//   left button held makes two touches mirrored about the press point (ids 0 and 1), for pinching;
// - Escape, P, left Shift, left Control, Return and Backspace are keys; typed text is text.
// Positions are pixels from the bottom-left corner. Real time is the performance counter's, except
// that a gap between two frames counts at most 0.1 s (a stalled or dragged window does not make
// one huge step). Main thread; one at a time.
class WindowPlatform : public platform::PlatformHost {
public:
    // Opens the window. Throws WindowError with what was asked and the system's text when video,
    // the window or a GL 3.3 core context is not available.
    explicit WindowPlatform(WindowOptions options = {});
    ~WindowPlatform() override;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    // Whether a window can be opened here (video initialises and a display is there); `why` gets the
    // reason when not. Once a display is found, video stays initialised and connected to it until
    // the process ends, and later windows open through that connection.
    static bool DisplayAvailable(std::string* why = nullptr);

    platform::HostFrame BeginFrame(std::vector<loop::PlatformEvent>& events,
                                   std::vector<platform::RawInput>& input) override;
    const platform::DisplayFacts& Display() const override { return display_; }
    std::string LaunchUrl() const override { return {}; }
    bool BatchMode() const override { return false; }

    // Shows the frame drawn (swaps the buffers), pacing to the target frame rate when vsync is off.
    void Present();
    // The frames per second Present paces to without vsync (App::targetFrameRate; ≤ 0: unpaced).
    void SetTargetFrameRate(int rate) { options_.targetFrameRate = rate; }
    // Maps one event as BeginFrame does (tests push events through the system's queue instead).
    void Map(const SDL_Event& event, std::vector<loop::PlatformEvent>& events,
             std::vector<platform::RawInput>& input);

    SDL_Window* Handle() const { return window_; }
    const WindowOptions& Options() const { return options_; }
    bool Minimised() const { return minimised_; }

private:
    void ReadDisplay();
    double Now() const;

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    platform::DisplayFacts display_;
    // Raised each time ReadDisplay sets the facts.
    std::uint64_t displayVersion_ = 0;
    std::uint64_t start_ = 0;
    std::uint64_t lastCounter_ = 0;
    double realTime_ = 0;
    bool first_ = true;
    bool minimised_ = false;
    // The Control-drag pinch: the press point while it lasts.
    bool pinching_ = false;
    float pinchX_ = 0, pinchY_ = 0;
    bool vsync_ = false;
    double lastPresent_ = 0;
};

}  // namespace engine::window
