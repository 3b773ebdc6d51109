#include "engine/math/quaternion.h"

#include <cmath>

namespace engine::math {

namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle wraps to 360 in float; it belongs to 0.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::FromAxisAngle(Vector3 axis, float degrees) {
    const Vector3 unit = Normalized(axis);
    if (unit == Vector3{}) return Identity();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::FromEuler(float xDegrees, float yDegrees, float zDegrees) {
    return FromAxisAngle({0, 1, 0}, yDegrees) * FromAxisAngle({1, 0, 0}, xDegrees) *
           FromAxisAngle({0, 0, 1}, zDegrees);
}

Vector3 Quaternion::ToEuler() const {
    // Entries of the rotation matrix R = Ry·Rx·Rz that isolate each angle.
    const float r02 = 2 * (x * z + w * y);
    const float r22 = 1 - 2 * (x * x + y * y);
    const float r10 = 2 * (x * y + w * z);
    const float r11 = 1 - 2 * (x * x + z * z);
    const float r12 = 2 * (y * z - w * x);
    const float sinX = std::fmax(-1.0f, std::fmin(1.0f, -r12));
    float ex, ey, ez;
    if (std::fabs(sinX) < 0.9999995f) {
        ex = std::asin(sinX);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: only y ± z is defined; put it all in y.
        const float r00 = 1 - 2 * (y * y + z * z);
        const float r20 = 2 * (x * z - w * y);
        ex = sinX > 0 ? 1.5707964f : -1.5707964f;
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::Inverse() const {
    const float norm = x * x + y * y + z * z + w * w;
    if (norm == 0) return Identity();
    return {-x / norm, -y / norm, -z / norm, w / norm};
}

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w(u × v) + 2u × (u × v), with u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

}  // namespace engine::math
