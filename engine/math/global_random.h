#pragma once

#include <cstdint>

namespace engine::math {

// The process-wide random generator of the presentation layer (a PCG32 stream). Not thread safe:
// call it from the main thread only (the thread that first uses it; any other thread stops the
// program). Rules that must agree between client and server never use it.
class GlobalRandom {
public:
    GlobalRandom() = delete;

    // A uniform value in [0, 1] (24 random bits, so 1 itself is never drawn).
    static float Value();

    // Restarts the sequence: after the same seed the same values follow.
    static void Seed(std::uint64_t seed);
};

}  // namespace engine::math
