#pragma once

#include <functional>

namespace tamrows::client {

// Easing functions by type and direction, and interpolation with them.
class Ease {
public:
    enum class Type { Linear = 0, LinearClamped = 1, Quadratic = 2, QuadraticClamped = 3 };
    enum class Direction { In = 0, Out = 1, InOut = 2 };
    using EaseFunc = std::function<float(float)>;

    static float linear(float t) { return t; }
    static float linearClamp(float t);
    static float quad(float t) { return t * t; }
    static float quadClamp(float t);

    static EaseFunc EaseIn(EaseFunc f) { return f; }
    // t ↦ 1 - f(1 - t).
    static EaseFunc EaseOut(EaseFunc f);
    // t ↦ f(2t) / 2 below one half, else 1 - f(2(1 - t)) / 2.
    static EaseFunc EaseInOut(EaseFunc f);
    // The base function of a type; linear for an unknown one.
    static EaseFunc Select(Type type);
    // The base function in a direction; linear for an unknown direction.
    static EaseFunc Select(Type type, Direction direction);
    // from + (to - from) × clamp(g(t), 0, 1); t itself is not clamped.
    static float Apply(float from, float to, float t, Type type, Direction direction);
};

}  // namespace tamrows::client
