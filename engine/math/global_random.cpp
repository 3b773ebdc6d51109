#include "engine/math/global_random.h"

#include <thread>

#include "engine/math/detail/check.h"

namespace engine::math {

namespace {

struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t increment = 1442695040888963407ull;

    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ull + increment;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
};

Pcg32& Generator() {
    // The generator is unsynchronised state: a second thread would race with the main thread.
    static const std::thread::id owner = std::this_thread::get_id();
    detail::Check(std::this_thread::get_id() == owner,
                  "GlobalRandom: call it from the thread that first used it (the main thread) only");
    static Pcg32 generator = [] {
        Pcg32 g;
        g.Seed(0x853c49e6748fea9bull);
        return g;
    }();
    return generator;
}

}  // namespace

float GlobalRandom::Value() { return static_cast<float>(Generator().Next() >> 8) * (1.0f / 16777216.0f); }

void GlobalRandom::Seed(std::uint64_t seed) { Generator().Seed(seed); }

}  // namespace engine::math
