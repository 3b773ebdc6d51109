#pragma once

namespace tamrows::client {

// The developer panel's cheat operations, handed to debug-click handlers. The panel of developer
// builds supplies it; until it exists the interface has no operations. Main thread.
class ICheatInterface {
public:
    virtual ~ICheatInterface() = default;
};

// A component that answers a developer's debug click on its object: whether it handled the click
// (the developer tools then stop looking further up). Text labels answer false. Main thread.
class IDebugClickHandler {
public:
    virtual ~IDebugClickHandler() = default;
    virtual bool HandleDebugClick(ICheatInterface* cheats) = 0;
};

}  // namespace tamrows::client
