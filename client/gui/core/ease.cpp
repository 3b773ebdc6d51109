/*
 * Computes easing curves from a base shape and a direction, either as reusable function objects
 * (Select) or directly as a value between two ends (Apply). Both routes go through Base, but the
 * direction formulas exist twice, in Eased and in EaseOut and EaseInOut, and must be changed
 * together.
 */
#include "client/gui/core/ease.h"

#include <algorithm>

namespace tamrows::client {

namespace {

float Base(Ease::Type type, float t) {
    switch (type) {
        case Ease::Type::LinearClamped: return Ease::linearClamp(t);
        case Ease::Type::Quadratic: return Ease::quad(t);
        case Ease::Type::QuadraticClamped: return Ease::quadClamp(t);
        default: return Ease::linear(t);
    }
}

// The eased value without building function objects: Apply runs per frame in tweens.
float Eased(Ease::Type type, Ease::Direction direction, float t) {
    switch (direction) {
        case Ease::Direction::In: return Base(type, t);
        case Ease::Direction::Out: return 1 - Base(type, 1 - t);
        case Ease::Direction::InOut:
            // Two half-size copies of the curve meet at 0.5. QuadraticClamped gives 0.125 at t =
            // 0.25 and 0.875 at t = 0.75.
            return t < 0.5f ? Base(type, 2 * t) / 2 : 1 - Base(type, 2 * (1 - t)) / 2;
        default: return t;
    }
}

}  // namespace

float Ease::linearClamp(float t) { return std::clamp(t, 0.0f, 1.0f); }

float Ease::quadClamp(float t) {
    // Clamped before squaring: -0.5 gives 0, not 0.25.
    const float c = std::clamp(t, 0.0f, 1.0f);
    return c * c;
}

Ease::EaseFunc Ease::EaseOut(EaseFunc f) {
    return [f = std::move(f)](float t) { return 1 - f(1 - t); };
}

Ease::EaseFunc Ease::EaseInOut(EaseFunc f) {
    return [f = std::move(f)](float t) { return t < 0.5f ? f(2 * t) / 2 : 1 - f(2 * (1 - t)) / 2; };
}

Ease::EaseFunc Ease::Select(Type type) {
    return [type](float t) { return Base(type, t); };
}

Ease::EaseFunc Ease::Select(Type type, Direction direction) {
    switch (direction) {
        case Direction::In: return Select(type);
        case Direction::Out: return EaseOut(Select(type));
        case Direction::InOut: return EaseInOut(Select(type));
        default: return &linear;
    }
}

float Ease::Apply(float from, float to, float t, Type type, Direction direction) {
    // The clamp keeps the result between the ends even for unclamped shapes. From 10 to 20,
    // QuadraticClamped In at t = 0.5 gives 12.5.
    return from + (to - from) * std::clamp(Eased(type, direction, t), 0.0f, 1.0f);
}

}  // namespace tamrows::client
