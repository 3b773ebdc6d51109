#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// An integer range of config data, both ends included.
struct IntRange {
    std::int32_t min = 0;
    std::int32_t max = 0;

    // min <= value <= max.
    constexpr bool Contains(std::int32_t value) const noexcept { return min <= value && value <= max; }

    friend constexpr bool operator==(IntRange, IntRange) = default;
};
BOOST_DESCRIBE_STRUCT(IntRange, (), (min, max))

// A single-precision real range of config data.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    // max - min.
    constexpr float delta() const noexcept { return max - min; }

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
