#pragma once

#include "engine/math/vector.h"

namespace engine::math {

// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    // The identity rotation.
    static constexpr Quaternion Identity() { return {}; }

    // The rotation by `degrees` about `axis` (normalised here; a zero axis gives the identity).
    // Positive angles turn y towards z about x, z towards x about y and x towards y about z.
    static Quaternion FromAxisAngle(Vector3 axis, float degrees);

    // Euler angles in degrees, applied z first, then x, then y (about the fixed axes).
    static Quaternion FromEuler(float xDegrees, float yDegrees, float zDegrees);

    // The Euler angles (x, y, z) in degrees, each in [0, 360), such that FromEuler of them gives
    // this rotation. At x = ±90 degrees z is folded into y and reads 0.
    Vector3 ToEuler() const;

    // The inverse rotation (the conjugate, scaled by the squared norm).
    Quaternion Inverse() const;

    // The rotation `b` followed by `a`.
    friend Quaternion operator*(Quaternion a, Quaternion b);
    // `v` turned by `q`.
    friend Vector3 operator*(Quaternion q, Vector3 v);
};

// Degrees to radians and back.
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

}  // namespace engine::math
