#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// A 2D vector of single-precision components (positions, offsets, sizes in world units). Packed
// as its two floats.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr bool operator==(Vector2, Vector2) = default;
    BOOST_DESCRIBE_CLASS(Vector2, (), (x, y), (), ())
};

// An integer rectangle: its corner and its size. Packed as four signed 32-bit words.
struct RectInt {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend constexpr bool operator==(RectInt, RectInt) = default;
    BOOST_DESCRIBE_CLASS(RectInt, (), (x, y, width, height), (), ())
};

// A colour of four single-precision channels, each 0 to 1. Packed as its four floats.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    friend constexpr bool operator==(Color, Color) = default;
    BOOST_DESCRIBE_CLASS(Color, (), (r, g, b, a), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::Color)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RectInt)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::Vector2)
