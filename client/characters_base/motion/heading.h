#pragma once

#include "client/world/clouds/path_destination.h"

namespace tamrows::client {

// Turning characters by headings (degrees about the vertical axis; see HeadingOf). A turn takes
// the shortest angle; a turn counts as done within 5 degrees.
struct CharacterHeading {
    static constexpr float kTurnTolerance = 5.0f;

    // The shortest turn from `rotation` to `target`: (target − rotation) wrapped into [0, 360),
    // minus 360 when above 180.
    static float Delta(float rotation, float target);
    // `rotation` turned toward `target` by the fraction `factor` (clamped to [0, 1]) of Delta.
    static float Turn(float rotation, float target, float factor);
    // Whether the remaining turn is within kTurnTolerance.
    static bool Reached(float rotation, float target);
};

}  // namespace tamrows::client
