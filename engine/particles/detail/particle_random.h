#pragma once

#include <cstdint>

namespace engine::particles::detail {

// One emitter's own random stream (PCG32), so emitters draw independently of each other and of
// everything else that draws from the global generator.
struct ParticleRandom {
    std::uint64_t state = 0;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ull;

    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ull + kIncrement;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }
    // A value in [0, 1).
    float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
};

}  // namespace engine::particles::detail
