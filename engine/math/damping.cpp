/*
 * Moves a value towards a target like a critically damped spring, with one template serving floats
 * and both vector types. Length1 and Dot1 let that template treat a float as a one-dimensional
 * vector. The velocity passed by reference is the only state carried from one step to the next.
 */
#include "engine/math/damping.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {

// The decay factor of the critically damped spring over one step (a polynomial fit of e^−x).
struct Spring {
    float omega;
    float decay;
    Spring(float smoothTime, float dt) : omega(2.0f / smoothTime) {
        const float x = omega * dt;
        decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    }
};

float Length1(float v) { return std::fabs(v); }
float Dot1(float a, float b) { return a * b; }
template <class V>
float Length1(V v) { return Length(v); }
template <class V>
float Dot1(V a, V b) { return Dot(a, b); }

template <class V>
V Step(V current, V target, V& velocity, float smoothTime, float dt, float maxSpeed) {
    // Negated so that a NaN dt also returns here, with velocity untouched.
    if (!(dt > 0)) return current;
    // Keeps the division in Spring away from zero and caps omega at about 20000.
    smoothTime = std::max(0.0001f, smoothTime);
    const Spring spring(smoothTime, dt);
    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = Length1(change);
    if (length > maxChange) change = change * (maxChange / length);
    // When the change was shortened, the spring pulls towards this nearer point instead. With
    // current 0, target 10, maxSpeed 2 and smoothTime 1, change goes from -10 to -2 and
    // shiftedTarget is 2.
    const V shiftedTarget = current - change;
    const V temp = (velocity + change * spring.omega) * dt;
    velocity = (velocity - temp * spring.omega) * spring.decay;
    V output = shiftedTarget + (change + temp) * spring.decay;
    // Passing the target: stop on it.
    if (Dot1(target - current, output - target) > 0) {
        output = target;
        velocity = V{};
    }
    return output;
}

}  // namespace

float DampStep(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    return Step(current, target, velocity, smoothTime, dt, maxSpeed);
}

Vector2 DampStep(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    return Step(current, target, velocity, smoothTime, dt, maxSpeed);
}

Vector3 DampStep(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    return Step(current, target, velocity, smoothTime, dt, maxSpeed);
}

}  // namespace engine::math
