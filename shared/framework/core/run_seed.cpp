/*
 * Hands out 32-bit values from a seeded generator shared by all threads, or from a per-thread
 * device when no seed is set. One mutex guards the generator.
 */
#include "shared/framework/core/run_seed.h"

#include <mutex>
#include <random>

namespace korv {
namespace {

struct State {
    std::mutex lock;
    std::optional<std::mt19937_64> generator;
};

State& Shared() {
    // Never deleted, so callers running during static destruction still find a live mutex.
    static auto* state = new State();
    return *state;
}

}  // namespace

void RunSeed::Set(std::optional<std::uint64_t> seed) {
    State& state = Shared();
    const std::lock_guard guard(state.lock);
    if (seed) {
        state.generator.emplace(*seed);
    } else {
        state.generator.reset();
    }
}

bool RunSeed::Seeded() {
    State& state = Shared();
    const std::lock_guard guard(state.lock);
    return state.generator.has_value();
}

std::uint32_t RunSeed::Next() {
    State& state = Shared();
    {
        const std::lock_guard guard(state.lock);
        // Takes the upper half of the 64-bit output; one call advances the generator once.
        if (state.generator) return static_cast<std::uint32_t>((*state.generator)() >> 32);
    }
    static thread_local std::random_device device;
    return device();
}

}  // namespace korv
