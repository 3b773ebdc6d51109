/*
 * Produces a repeatable number sequence from a seed. The constructor fills and mixes the state
 * table, and every draw then goes through InternalSample, which overwrites one table word and
 * moves both indices. The number and order of draws are therefore part of the result: an extra
 * call shifts everything after it.
 */
#include "shared/framework/core/random.h"

#include <limits>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"

namespace korv {
namespace {

constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeed = 161803398;

}  // namespace

Random::Random(std::int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits, so it is replaced before negation could
    // overflow.
    const std::int32_t subtraction = seed == std::numeric_limits<std::int32_t>::min() ? kBig : (seed < 0 ? -seed : seed);
    std::int32_t mj = WrapSub(kSeed, subtraction);
    seedArray_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 reaches each slot from 1 to 54 once: 21, 42, 8
        // and so on.
        const int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, kBig);
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            seedArray_[i] = WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
            if (seedArray_[i] < 0) seedArray_[i] = WrapAdd(seedArray_[i], kBig);
        }
    }
}

std::int32_t Random::InternalSample() {
    int next = inext_ + 1;
    int nextp = inextp_ + 1;
    if (next >= 56) next = 1;
    if (nextp >= 56) nextp = 1;
    std::int32_t value = WrapSub(seedArray_[next], seedArray_[nextp]);
    // Keeps the result below kBig, so Sample stays under 1; a difference of -1 wraps to
    // 2147483646.
    if (value == kBig) --value;
    if (value < 0) value = WrapAdd(value, kBig);
    seedArray_[next] = value;
    inext_ = next;
    inextp_ = nextp;
    return value;
}

double Random::SampleForLargeRange() {
    std::int32_t result = InternalSample();
    if (InternalSample() % 2 == 0) result = -result;
    double d = result;
    d += kBig - 1;
    // The shifted value runs from 0 to 2 * kBig - 2, so this divisor keeps the quotient below 1.
    d /= 2.0 * static_cast<std::uint32_t>(kBig) - 1;
    return d;
}

std::int32_t Random::Next() { return InternalSample(); }

std::int32_t Random::Next(std::int32_t maxValue) {
    if (maxValue < 0) {
        throw ArgumentOutOfRangeException("maxValue", "'maxValue' must be greater than zero.");
    }
    return static_cast<std::int32_t>(Sample() * maxValue);
}

std::int32_t Random::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) {
        throw ArgumentOutOfRangeException("minValue", "'minValue' cannot be greater than maxValue.");
    }
    // Widened first, since the full int32 span is 4294967295. An empty range still uses up one
    // draw.
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (range <= kBig) {
        return WrapAdd(static_cast<std::int32_t>(Sample() * static_cast<double>(range)), minValue);
    }
    return WrapToInt32(static_cast<std::int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(std::span<std::uint8_t> buffer) {
    for (auto& byte : buffer) byte = static_cast<std::uint8_t>(InternalSample() % 256);
}

}  // namespace korv
