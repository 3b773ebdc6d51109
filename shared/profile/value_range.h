#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/random.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// An integer range of config data, both ends included.
struct IntRange {
    std::int32_t min = 0;
    std::int32_t max = 0;

    // min <= value <= max.
    constexpr bool Contains(std::int32_t value) const noexcept { return min <= value && value <= max; }
    // max - min.
    constexpr std::int32_t delta() const noexcept { return max - min; }
    // The generator's next integer from min to max, both included.
    std::int32_t Random(korv::Random& random) const { return random.Next(min, max + 1); }
    // x held to [min, max], as a real number.
    constexpr float Clamp(std::int32_t x) const noexcept {
        return static_cast<float>(x < min ? min : (x > max ? max : x));
    }
    // "min" when both ends are equal, otherwise "min-max".
    std::string ToString() const;

    friend constexpr bool operator==(IntRange, IntRange) = default;
};
BOOST_DESCRIBE_STRUCT(IntRange, (), (min, max))

// A single-precision real range of config data.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    // max - min.
    constexpr float delta() const noexcept { return max - min; }
    // min + sample * (max - min) for the generator's next sample in [0, 1), worked in double.
    float Random(korv::Random& random) const {
        return static_cast<float>(min + random.NextDouble() * (static_cast<double>(max) - min));
    }
    // min + (max - min) * coef; coef is not clamped.
    constexpr float Lerp(float coef) const noexcept { return min + (max - min) * coef; }
    // min <= value <= max.
    constexpr bool Contains(float value) const noexcept { return min <= value && value <= max; }
    // x held to [min, max].
    constexpr float Clamp(float x) const noexcept { return x < min ? min : (x > max ? max : x); }
    // min <= 0 and max is positive infinity.
    constexpr bool IsZeroToInfinity() const noexcept {
        return min <= 0 && max == std::numeric_limits<float>::infinity();
    }
    // "min" when both ends are equal, otherwise "min-max", each in the shortest round-trip form.
    std::string ToString() const;

    friend constexpr bool operator==(FloatRange, FloatRange) = default;
};
BOOST_DESCRIBE_STRUCT(FloatRange, (), (min, max))

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::IntRange> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};

template <>
struct korv::SerializationTraits<tamrows::FloatRange> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};
