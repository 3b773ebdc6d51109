#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/platform/raw_input.h"

namespace engine::platform {

// A rectangle in screen pixels, from the bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// How the screen is held.
enum class DisplayOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// What the display is like now.
struct DisplayFacts {
    int width = 0, height = 0;  // pixels
    ScreenRect safeArea;        // the part free of cut-outs and system bars
    std::vector<ScreenRect> cutouts;
    DisplayOrientation orientation = DisplayOrientation::Unknown;
    double refreshRate = 60;  // frames per second the display shows
    bool operator==(const DisplayFacts&) const = default;
};

// What the host reports as a frame begins.
struct HostFrame {
    // Real seconds since the host started; never goes back.
    double realTime = 0;
    // The display as it is now (the host's own facts, valid while the host lives).
    const DisplayFacts* display = nullptr;
    // A count the host raises whenever it sets its display facts (not necessarily to other facts);
    // a frame with the same count as the last one has the last one's facts, so they are not read.
    std::uint64_t displayVersion = 0;
};

// The host the engine runs on, asked once per frame on the main thread.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;
    // Begins the frame about to run: appends its platform events to `events` and its input events
    // to `input`, each in the order they came (each given once), and reports its real time and
    // display, in one call per frame.
    virtual HostFrame BeginFrame(std::vector<loop::PlatformEvent>& events, std::vector<RawInput>& input) = 0;
    // The display as it is now.
    virtual const DisplayFacts& Display() const = 0;
    // The address the application was launched with, or empty.
    virtual std::string LaunchUrl() const = 0;
    // Whether the host runs without a display.
    virtual bool BatchMode() const = 0;
};

}  // namespace engine::platform
