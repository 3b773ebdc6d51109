/*
 * Turns the platform's safe area into the rectangle and scale the GUI uses. Initialize stores the
 * reported area and device margins in one function-local static; SafeArea combines them on each
 * call, and ScreenToGuiScale derives its factor from that result, so Initialize has to run before
 * either. CalculateSafeArea stands apart: it works only from its arguments and leaves the recorded
 * state alone.
 */
#include "client/kernel/safe_area.h"

#include <fmt/format.h>

#include <algorithm>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

struct Recorded {
    engine::math::Rect safeArea;
    float dLeft = 0, dRight = 0, dTop = 0, dBottom = 0;
};

Recorded& State() {
    static Recorded state;
    return state;
}

}  // namespace

void SafeAreaInfo::Initialize(const ScreenFacts& facts) {
    Recorded& state = State();
    state.safeArea = facts.safeArea;
    korv::Logger::Current().Log(fmt::format("safe Area (x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f}) orientation {}",
                                            facts.safeArea.x, facts.safeArea.y, facts.safeArea.width,
                                            facts.safeArea.height, facts.orientation));
    float left = 0, right = 0, top = 0, bottom = 0;
    // Both comparisons are strict: an area touching either side edge gets no iPhone margins.
    const bool insetBothSides = facts.safeArea.x > 0 && facts.safeArea.x + facts.safeArea.width < facts.width;
    if (facts.deviceModel.starts_with("iPhone1") && insetBothSides) {
        left = 3, right = 3, top = 0, bottom = 2;
    } else if (facts.android) {
        left = 0, right = -2, top = -1, bottom = 0;
    }
    // Top and bottom margins are also percentages of the width, not the height. On Android at
    // width 2000, percent is 20, so dRight is -40 and dTop -20: SafeArea comes out 40 narrower and
    // 20 lower.
    const float percent = facts.width * 0.01f;
    state.dLeft = left * percent;
    state.dRight = right * percent;
    state.dTop = top * percent;
    state.dBottom = bottom * percent;
}

engine::math::Rect SafeAreaInfo::SafeArea() {
    const Recorded& s = State();
    return {s.safeArea.x - s.dLeft, s.safeArea.y - s.dBottom, s.safeArea.width + s.dLeft + s.dRight,
            s.safeArea.height + s.dBottom + s.dTop};
}

float SafeAreaInfo::ScreenToGuiScale() {
    const engine::math::Rect area = SafeArea();
    // Written as negated comparisons so that a NaN size also takes this branch, before the
    // divisions below.
    if (!(area.width > 0) || !(area.height > 0)) {
        korv::Logger::Current().LogWarning(
            fmt::format("[SafeArea] The safe area is {:.2f} x {:.2f}: the GUI scale is 1", area.width, area.height));
        return 1;
    }
    return std::max(ReferenceWidth / area.width, ReferenceHeight / area.height);
}

engine::math::Rect SafeAreaInfo::CalculateSafeArea(float screenWidth, float screenHeight,
                                                   std::span<const engine::math::Rect> cutouts) {
    float left = 0, right = screenWidth, bottom = 0, top = screenHeight;
    for (const auto& c : cutouts) {
        const bool touchesLeft = c.x <= 0;
        const bool touchesRight = c.x + c.width >= screenWidth;
        const bool touchesBottom = c.y <= 0;
        const bool touchesTop = c.y + c.height >= screenHeight;
        // A cut-out narrows a side only when it touches exactly one of left and right; one in a
        // corner matches neither branch. On a 2000 x 1000 screen, a cut-out at (0, 300) sized 80 x
        // 400 gives {80, 0, 1920, 1000}.
        if (touchesLeft != touchesRight && touchesBottom == touchesTop) {
            if (touchesLeft) left = std::max(left, c.x + c.width);
            if (touchesRight) right = std::min(right, c.x);
        } else if (touchesLeft == touchesRight && touchesBottom != touchesTop) {
            if (touchesBottom) bottom = std::max(bottom, c.y + c.height);
            if (touchesTop) top = std::min(top, c.y);
        }
    }
    return {left, bottom, right - left, top - bottom};
}

}  // namespace tamrows::client
