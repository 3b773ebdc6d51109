#pragma once

#include <cstdint>
#include <optional>

namespace korv {

// The process's source of the values that are random by nature (new ids, unseeded draws). A run
// that must repeat (a headless run against the local server) seeds it: every such value then comes
// from one generator in the order asked for. Unseeded, each comes from the device's randomness.
// Any thread.
class RunSeed {
public:
    // Seeds the generator (none: back to the device's randomness).
    static void Set(std::optional<std::uint64_t> seed);
    static bool Seeded();
    // The next 32 random bits.
    static std::uint32_t Next();
};

}  // namespace korv
