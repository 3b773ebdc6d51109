#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/math/shapes.h"

namespace tamrows::client {

// What the platform reports of the screen when the client starts.
struct ScreenFacts {
    float width = 0;
    float height = 0;
    // The safe area in pixels.
    engine::math::Rect safeArea;
    // The display's cut-out rectangles.
    std::vector<engine::math::Rect> cutouts;
    std::string deviceModel;
    std::string orientation;
    bool android = false;
};

// The usable screen area: the platform's safe area widened or narrowed by device-specific margins
// (percent of the screen width). Main thread only.
class SafeAreaInfo {
public:
    // Design resolution of the GUI.
    static constexpr float ReferenceWidth = 1920;
    static constexpr float ReferenceHeight = 1080;

    // Records the screen facts once at start-up and logs "safe Area <rect> orientation <name>".
    static void Initialize(const ScreenFacts& facts);
    // (x - dLeft, y - dBottom, width + dLeft + dRight, height + dBottom + dTop) of the recorded area.
    static engine::math::Rect SafeArea();
    // max(1920 / SafeArea width, 1080 / SafeArea height).
    static float ScreenToGuiScale();
    // The whole screen narrowed by its side cut-outs (touching one of left and right, both or
    // neither of bottom and top) and top or bottom cut-outs (the converse); other cut-outs are
    // ignored.
    static engine::math::Rect CalculateSafeArea(float screenWidth, float screenHeight,
                                                std::span<const engine::math::Rect> cutouts);
};

}  // namespace tamrows::client
