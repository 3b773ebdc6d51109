#pragma once

#include "engine/math/shapes.h"

namespace tamrows::client {

// A tap target of a mini-game level (a component of the level, made pickable by a flat collider on
// its own object or below it). The level's controller calls it on the main thread, once a frame at
// most: OnTapStart when the pointer goes down on it, OnTapUpdate each frame while the tap is held
// (false cancels the tap), then OnTap when the tap completes or OnTapCanceled when it does not.
class ITapHandler {
public:
    virtual ~ITapHandler() = default;
    // The pointer went down on this handler; the result is not used by the controller.
    virtual bool OnTapStart(const engine::math::Ray& /*ray*/) { return true; }
    // The tap is held; `isHitting` tells whether the pointer is still over the handler. False
    // cancels the tap.
    virtual bool OnTapUpdate(const engine::math::Ray& /*ray*/, bool /*isHitting*/) { return true; }
    // The tap completed on this handler.
    virtual void OnTap(const engine::math::Ray& ray) = 0;
    // The tap ended without completing.
    virtual void OnTapCanceled() {}
    // Among several handlers under the pointer, the highest wins (the first hit on a tie).
    virtual int tapPriority() const { return 0; }
};

// Restricts which handlers of a level may take taps (set by in-level tutorial steps or the level).
// Main thread.
class ITapFilter {
public:
    virtual ~ITapFilter() = default;
    // Whether a tap may start on `handler`.
    virtual bool FilterTapStart(const ITapHandler& handler, const engine::math::Ray& ray) = 0;
    // Whether the tap may complete on `handler`.
    virtual bool FilterTap(const ITapHandler& handler, const engine::math::Ray& ray) = 0;
    // Whether the filter's condition has been met (read by tutorial steps).
    virtual bool finished() const = 0;
};

}  // namespace tamrows::client
