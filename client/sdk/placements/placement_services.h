#pragma once

#include <functional>

namespace tamrows::client {

// Whether the roulette placement test action (ABTestActionRoulettePlacement) puts the player in a
// group above 0.
bool RoulettePlacementTestActive();

// What the placements need of the bank, which lives above them: the open bank screen's compact
// form (default: nothing), and whether the roulette placement test is active for the player
// (default: the A/B tests' answer). Main thread.
struct PlacementServices {
    std::function<void()> showBankCompact = [] {};
    std::function<bool()> rouletteTestActive = [] { return RoulettePlacementTestActive(); };

    static PlacementServices& Current();
    // Back to the defaults (tests, and the program when a run ends).
    static void Reset();
};

}  // namespace tamrows::client
