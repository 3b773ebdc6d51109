#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform_host.h"

namespace engine::platform {

// A host without a window for tests and batch runs: its real time is virtual (each frame takes
// `frameSeconds`, and a test can add a stall), its events are scripted by frame, and its display
// facts are whatever was last set (SetDisplay). Main thread.
class HeadlessPlatform : public PlatformHost {
public:
    // Virtual seconds each frame takes (1/60 at first; 0 freezes real time).
    double frameSeconds = 1.0 / 60;
    // The launch address LaunchUrl answers.
    std::string launchUrl;

    // A display of `width` × `height` pixels, all of it safe, without cut-outs, at 60 Hz.
    static DisplayFacts PlainDisplay(int width, int height) {
        DisplayFacts facts;
        facts.width = width;
        facts.height = height;
        facts.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        return facts;
    }

    // Delivers `event` with the events of frame `frame` (0: the first frame taken), after the
    // events scripted for that frame before it.
    void Script(std::uint64_t frame, loop::PlatformEvent event);
    // Delivers the input event `input` with frame `frame`, after the input scripted for it before.
    void ScriptInput(std::uint64_t frame, RawInput input);
    // Makes the next frame `seconds` of real time longer, as a host that stalled.
    void Stall(double seconds) { stall_ += seconds; }
    // The display facts Display answers from now on (1920 × 1080 at first).
    void SetDisplay(DisplayFacts facts) {
        display_ = std::move(facts);
        ++displayVersion_;
    }
    // Frames taken so far.
    std::uint64_t Frame() const { return frame_; }

    // Advances virtual time by one frame (and any stall) and gives that frame's scripted events,
    // its virtual real time and the display facts.
    HostFrame BeginFrame(std::vector<loop::PlatformEvent>& events, std::vector<RawInput>& input) override;
    const DisplayFacts& Display() const override { return display_; }
    std::string LaunchUrl() const override { return launchUrl; }
    bool BatchMode() const override { return true; }

private:
    // Moves the events scripted for the frame about to run into `events`, counts the frame and
    // reports it; kept out of BeginFrame, which most frames leave at the empty-script test.
    [[gnu::noinline]] HostFrame TakeScripted(std::vector<loop::PlatformEvent>& events, std::vector<RawInput>& input);

    std::map<std::uint64_t, std::vector<loop::PlatformEvent>> script_;
    std::map<std::uint64_t, std::vector<RawInput>> inputScript_;
    DisplayFacts display_ = PlainDisplay(1920, 1080);
    std::uint64_t displayVersion_ = 0;
    std::uint64_t frame_ = 0;
    double now_ = 0;
    double stall_ = 0;
};

}  // namespace engine::platform
