#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class ISceneAccessToken;
}

namespace tamrows::client {

// The one way the client moves the player to another world scene: stop the avatar, tell the
// server, switch the scene. Main thread.
class PlayerControl {
public:
    // Moves to the scene of `access` (the active home scene without one). False when no world
    // scene is current, the target's scene reference is not valid, or the avatar refuses the
    // interruption; true at once for the current scene unless `forceMoveOnSameScene`; else the
    // warp request, the switch and, with `startQuestsAfterMove`, the expedition system offered to
    // the popup queue. A failed request or load fails the task.
    static korv::Task<bool> MoveToScene(std::shared_ptr<configs::ISceneAccessToken> access, bool startQuestsAfterMove,
                                        bool forceMoveOnSameScene);
    // The world point (camera focus x, 0, camera focus z).
    static engine::math::Vector3 GetFocusPosition();
};

}  // namespace tamrows::client
