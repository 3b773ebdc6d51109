#include "engine/math/global_random.h"

#include <atomic>

#include "engine/math/detail/check.h"

namespace engine::math {

namespace {

struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t increment = 1442695040888963407ull;

    constexpr std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ull + increment;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    constexpr void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
};

constexpr Pcg32 Seeded(std::uint64_t seed) {
    Pcg32 g;
    g.Seed(seed);
    return g;
}

// The generator is unsynchronised state: a second thread would race with the main thread. The
// first thread to draw claims it; afterwards the check is one thread-local load, since the
// pickers of the presentation layer draw in tight loops. The library is a shared object linked by
// its programs (never opened later), so the flag takes the initial-exec model: a load at a fixed
// offset from the thread pointer instead of a call to find the module's thread storage per draw.
Pcg32 generator = Seeded(0x853c49e6748fea9bull);
std::atomic<bool> claimed{false};
constinit thread_local bool owner __attribute__((tls_model("initial-exec"))) = false;

Pcg32& Generator() {
    if (!owner) [[unlikely]] {
        bool expected = false;
        detail::Check(claimed.compare_exchange_strong(expected, true),
                      "GlobalRandom: call it from the thread that first used it (the main thread) only");
        owner = true;
    }
    return generator;
}

}  // namespace

float GlobalRandom::Value() { return static_cast<float>(Generator().Next() >> 8) * (1.0f / 16777216.0f); }

void GlobalRandom::Seed(std::uint64_t seed) { Generator().Seed(seed); }

}  // namespace engine::math
