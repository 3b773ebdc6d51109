#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Integer arithmetic with the wrap-around and conversion results the shared logic relies on.
// Signed overflow is undefined in C++, so every 32- and 64-bit operation that may overflow goes
// through unsigned types and is cast back (two's complement, as on every supported target).
namespace korv {

// a + b, wrapping modulo 2^32.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// a - b, wrapping modulo 2^32.
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// a * b, wrapping modulo 2^32.
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// -a, wrapping: the most negative value stays itself.
constexpr std::int32_t WrapNeg(std::int32_t a) noexcept {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

// |a|, clamped to the int32 range: the most negative value, whose magnitude has no int32, gives
// INT32_MAX (std::abs of it is undefined).
constexpr std::int32_t ClampedAbs(std::int32_t a) noexcept {
    if (a == std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::max();
    return a < 0 ? -a : a;
}

// 64-bit forms of the same operations.
constexpr std::int64_t WrapAdd64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
constexpr std::int64_t WrapSub64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
constexpr std::int64_t WrapMul64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Narrows a 64-bit value to 32 bits by keeping its low 32 bits (an unchecked cast).
constexpr std::int32_t WrapToInt32(std::int64_t value) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Truncates toward zero like an unchecked float-to-int cast of the runtime: NaN, infinities and
// values outside the int32 range give the "integer indefinite" value INT32_MIN.
inline std::int32_t TruncToInt32(double value) noexcept {
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Truncates toward zero; NaN, infinities and values outside the int64 range give INT64_MIN.
inline std::int64_t TruncToInt64(double value) noexcept {
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

// Rounds half to even (the runtime's default rounding), then converts like TruncToInt32.
inline std::int32_t RoundToInt32(double value) noexcept {
    return TruncToInt32(std::nearbyint(value));
}

}  // namespace korv
