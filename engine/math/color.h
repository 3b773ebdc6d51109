#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::math {

// A linear RGBA colour of floats, nominally in [0, 1] (values outside are kept).
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr bool operator==(Color, Color) = default;
};

// An RGBA colour of bytes.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Each channel clamped to [0, 1], times 255, rounded half to even; NaN gives 0.
    static Color32 From(Color c) {
        const auto channel = [](float v) {
            const float clamped = v > 0 ? std::min(v, 1.0f) : 0.0f;  // NaN fails v > 0
            // Adding and taking away 2^23 rounds a float of 0 … 255 to an integer, half to even (as
            // nearbyint does in the default rounding mode) without a library call.
            constexpr float kRound = 8388608.0f;
            return static_cast<std::uint8_t>((clamped * 255.0f + kRound) - kRound);
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }

    // The channels divided by 255.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend constexpr bool operator==(Color32, Color32) = default;
};

}  // namespace engine::math
