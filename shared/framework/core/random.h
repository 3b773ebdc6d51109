#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace korv {

// The seeded subtractive pseudo-random generator that client and server share: the form of the
// backend runtime's standard seeded generator (modulus 2^31 - 1, seed constant 161803398, 55 state
// words after a zeroth, second index starting at 21). Equal seeds give equal draws on every
// platform; all state arithmetic wraps in unsigned form. Not thread-safe: one per request scope.
class Random {
public:
    // Seeds from the absolute value of the seed (INT32_MIN counts as 2^31 - 1).
    explicit Random(std::int32_t seed);

    // A raw value in [0, 2^31 - 1).
    std::int32_t Next();
    // (int)(sample * maxValue), in [0, maxValue). Throws ArgumentOutOfRangeException for a
    // negative maxValue.
    std::int32_t Next(std::int32_t maxValue);
    // (int)(sample * (max - min)) + min, in [min, max); ranges wider than 2^31 - 1 combine two
    // raw values. Throws ArgumentOutOfRangeException when minValue > maxValue.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    // sample = raw value * (1 / (2^31 - 1)), in [0, 1).
    double NextDouble();
    // Each byte is a raw value modulo 256.
    void NextBytes(std::span<std::uint8_t> buffer);

private:
    std::int32_t InternalSample();
    double Sample() { return InternalSample() * (1.0 / 2147483647.0); }
    double SampleForLargeRange();

    std::array<std::int32_t, 56> seedArray_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace korv
