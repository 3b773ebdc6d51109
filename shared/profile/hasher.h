#pragma once

#include <cstdint>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/duration.h"

namespace tamrows {

// A deterministic 32-bit hash accumulator for fingerprinting config data: every added value v
// sets hash = hash * 397 + v, wrapping in 32 bits. Equal inputs give equal hashes on every
// platform.
class Hasher {
public:
    // Starts the hash at the version.
    explicit constexpr Hasher(std::int32_t version) noexcept : hash(version) {}

    constexpr Hasher& Add(std::int32_t i) noexcept {
        hash = korv::WrapAdd(korv::WrapMul(hash, 397), i);
        return *this;
    }
    // The duration's seconds.
    constexpr Hasher& Add(korv::Duration duration) noexcept { return Add(duration.value); }
    // The float's standard hash: its bit pattern as a signed integer, except that both zeros give
    // 0 and every NaN gives 2139095040 (the exponent mask).
    Hasher& Add(float f) noexcept { return Add(FloatHash(f)); }
    // A three-component vector: its x, y and z, in that order.
    template <class V>
        requires requires(const V& v) {
            static_cast<float>(v.x);
            static_cast<float>(v.y);
            static_cast<float>(v.z);
        }
    Hasher& Add(const V& vector) noexcept {
        return Add(static_cast<float>(vector.x)).Add(static_cast<float>(vector.y)).Add(static_cast<float>(vector.z));
    }

    // The standard hash code of a float (see Add(float)).
    static std::int32_t FloatHash(float f) noexcept;

    std::int32_t hash;
};

}  // namespace tamrows
