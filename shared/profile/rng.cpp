/*
 * Turns a small persisted state into random numbers of several types and ranges. The scaled and
 * ranged draws all pass through Next, which moves x, y, z and c together, so the number and order
 * of calls decide the later results. FixedVariation and FixedFloat read only n and can be called
 * at any point without shifting that sequence. Randomize replaces the whole state, n included.
 */
#include "shared/profile/rng.h"

#include "shared/framework/core/arithmetic.h"
#include "shared/runtime/request_scope.h"

namespace tamrows {

std::uint32_t RNG::Next() {
    x = x * 69069u + 12345u;
    y ^= y << 13;
    // Arithmetic shift of the signed value (defined since C++20).
    y ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(y) >> 17);
    y ^= y << 5;
    // The sum fits in 64 bits even at its largest, 698769070 * (2^32 - 1). Its low half becomes z
    // and its high half the carry that the next call adds.
    const std::uint64_t t = 698769069ull * z + c;
    z = static_cast<std::uint32_t>(t);
    c = static_cast<std::uint32_t>(t >> 32);
    return x + y + z;
}

double RNG::NextDouble() { return Next() * (1.0 / D); }

float RNG::NextFloat() {
    // The product is exact in double; the one rounding happens in the narrowing.
    return static_cast<float>(Next() * (1.0 / D));
}

std::int32_t RNG::To(std::int32_t count) {
    // Also catches zero and negative counts, which would otherwise divide by zero or turn into a
    // huge unsigned modulus.
    if (count < 2) return 0;
    return static_cast<std::int32_t>(Next() % static_cast<std::uint32_t>(count));
}

float RNG::To(float max) { return static_cast<float>(Next()) / (F / max); }

double RNG::To(double max) { return Next() / (D / max); }

std::int32_t RNG::Range(std::int32_t min, std::int32_t maxExclusive) {
    // Equal or reversed bounds give min without a draw: for 5 and 2, To(-3) is 0 and the result is
    // 5.
    return korv::WrapAdd(min, To(korv::WrapSub(maxExclusive, min)));
}

std::int32_t RNG::Range(IntRange range) {
    // For 1 to 6 this calls To(6), which gives 0 to 5, and the result is 1 to 6.
    return korv::WrapAdd(range.min, To(korv::WrapAdd(korv::WrapSub(range.max, range.min), 1)));
}

// Unlike the integer overloads, equal bounds still use up a draw here.
float RNG::Range(float min, float max) { return To(max - min) + min; }

double RNG::Range(double min, double max) { return To(max - min) + min; }

float RNG::Range(FloatRange range) { return range.min + NextFloat() * range.delta(); }

std::uint32_t RNG::FixedVariation(std::uint32_t seed) const noexcept {
    return 585780060u ^ (n * 1238230339u + seed * 1943723911u + 1052750956u);
}

std::uint32_t RNG::FixedVariation(std::int32_t id) const noexcept {
    return FixedVariation(static_cast<std::uint32_t>(id));
}

float RNG::FixedFloat(std::uint32_t seed) const noexcept {
    return static_cast<float>(FixedVariation(seed) * (1.0 / D));
}

float RNG::FixedFloat(std::int32_t id) const noexcept { return FixedFloat(static_cast<std::uint32_t>(id)); }

void RNG::Randomize() {
    korv::Random& random = AsyncRandom();
    // Next() stays below 2^31 - 1, so adding 1 cannot overflow.
    x = static_cast<std::uint32_t>(random.Next()) + 1u;
    // A zero y would stay zero through the xorshift steps, so the added 1 makes it start at 1 or
    // more.
    y = static_cast<std::uint32_t>(random.Next()) + 1u;
    z = static_cast<std::uint32_t>(random.Next()) + 1u;
    c = static_cast<std::uint32_t>(random.Next()) + 1u;
    n = static_cast<std::uint32_t>(random.Next());
}

void RNG::ServerCreate() { Randomize(); }

korv::Random& RNG::AsyncRandom() { return korv::RequestScope::AsyncRandom(); }

}  // namespace tamrows
