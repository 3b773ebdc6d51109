#pragma once

#include "engine/math/vector.h"

namespace tamrows::client::minigame_kit::detail {

// The pointer of this frame as the level's controller reads it: position in screen pixels ((0, 0)
// without a pointer), went down / was released this frame, is down, is over a UI element.
struct KitTapStatus {
    engine::math::Vector2 screenPosition{};
    bool startedThisFrame = false;
    bool endedThisFrame = false;
    bool active = false;
    bool isBlockedByUi = false;
};

// The pointer of this frame (InputUtils::GetTapStatus: one finger followed from touch-down to
// lift, else the mouse's left button; over UI unless only the camera-drag surface "CameraMoveRect"
// lies under it). Main thread.
KitTapStatus ReadKitTapStatus();

}  // namespace tamrows::client::minigame_kit::detail
