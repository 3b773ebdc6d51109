#pragma once

#include <limits>

#include "engine/math/vector.h"

namespace engine::math {

// One step of critically damped smoothing from `current` towards `target`: `smoothTime` is
// roughly the time to reach the target (at least 1e-4), `velocity` is the caller's state kept
// between steps, `dt` the step's duration and `maxSpeed` limits the speed. The result never
// passes the target (it stops on it with velocity 0). A step with dt ≤ 0 changes nothing.
float DampStep(float current, float target, float& velocity, float smoothTime, float dt,
               float maxSpeed = std::numeric_limits<float>::infinity());

// The same for vectors: the speed limit bounds the length of the change, and the step stops on
// the target when it would pass it.
Vector2 DampStep(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vector3 DampStep(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine::math
