#pragma once

#include <vector>

#include "engine/input/input_state.h"
#include "engine/math/vector.h"
#include "engine/ui/hit_tester.h"

namespace tamrows::client {

// One pointer's state in this frame as a mini-game level reads it; the all-false status at (0, 0)
// means no input.
struct TapStatus {
    // Screen pixels; (0, 0) when there is no pointer.
    engine::math::Vector2 screenPosition{};
    bool startedThisFrame = false;
    bool endedThisFrame = false;
    // The pointer is down (or, for a touch, was released this frame).
    bool active = false;
    // A UI element lies under the pointer.
    bool isBlockedByUi = false;
};

// Folds the touches and the left mouse button into one pointer that a mini-game level polls once
// a frame, following a single finger from its touch-down until it lifts. The state is the whole
// program's. Main thread.
class InputUtils {
public:
    // The pointer of this frame, from the installed GUI context's input (no input without one).
    static TapStatus GetTapStatus();
    // The same over a given frame's input.
    static TapStatus GetTapStatus(const engine::input::InputState& input);
    // The status of one touch; remembers its position as the followed finger's last one. A
    // cancelled touch reads as ended: the handler that holds its tap learns that the tap is over.
    static TapStatus TouchToTapStatus(const engine::input::Touch& touch);
    // Whether a UI element lies under the position: any two, or one that is not the full-screen
    // camera-drag surface "CameraMoveRect".
    static bool RaycastUi(engine::math::Vector2 touchPos);

    // Forgets the followed finger (a new GUI context or test starts from none).
    static void Reset();
    // The followed finger, -1 when none.
    static int handlingFingerId() { return handlingFingerId_; }

private:
    static inline int handlingFingerId_ = -1;
    static inline engine::math::Vector2 lastTouchPosition_{};
    static inline std::vector<engine::ui::UiHit> results_;
};

}  // namespace tamrows::client
