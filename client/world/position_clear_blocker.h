#pragma once

namespace tamrows::client {

// An object that may stand on a position that something wants to use (the avatar's move target,
// its saved position, a dynamite): found on a collider's object or its parents. Main thread.
class IPositionClearBlocker {
public:
    virtual ~IPositionClearBlocker() = default;
    // The object keeps others off the position its collider covers.
    virtual bool blocksPath() const = 0;
    // A map obstacle: no position within its entity's radius is clear. Obstacles answer true.
    virtual bool clearRadiusBlocks() const { return false; }
};

}  // namespace tamrows::client
