#pragma once

#include <functional>

namespace tamrows::client {

// What the placements need of the bank, which lives above them: the open bank screen's compact
// form. Default: nothing. Main thread.
struct PlacementServices {
    std::function<void()> showBankCompact = [] {};

    static PlacementServices& Current();
    // Back to the defaults (tests, and the program when a run ends).
    static void Reset();
};

}  // namespace tamrows::client
