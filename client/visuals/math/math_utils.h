#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/math/quaternion.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace engine::core {
class SceneObject;
}

// Small vector, ground-plane, clamping, grid-rounding and rectangle helpers of the world and
// visuals code. Conventions: 2-D points of the ground are (world x, world z); angles are in
// degrees; a heading is measured in the ground plane from +z towards +x; 2-D perpendiculars
// turn clockwise (x right, y up); grid rounding sends halves to the even neighbour. Pure
// functions, any thread.
namespace tamrows::client::MathUtils {

using engine::math::Box;
using engine::math::Quaternion;
using engine::math::Rect;
using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

// A marker for a missing position: (+∞, +∞, +∞).
inline constexpr Vector3 InvalidVector3{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::infinity()};

// Degrees to radians (deg × 0.017453292) and back (rad × 57.29578).
inline float Deg2Rad(float degrees) { return degrees * 0.017453292f; }
inline float Rad2Deg(float radians) { return radians * 57.29578f; }

// The ground point (vec.x, 0, vec.y).
inline Vector3 ToXZ(Vector2 vec) { return {vec.x, 0, vec.y}; }
// The point (vec.x, y, vec.y).
inline Vector3 ToXZ(Vector2 vec, float y) { return {vec.x, y, vec.y}; }
// The ground coordinates (vec.x, vec.z) of a point.
inline Vector2 XZ(Vector3 vec) { return {vec.x, vec.z}; }
// (−sin a, cos a) for a in degrees: the 2-D up vector (0, 1) turned counter-clockwise by a.
Vector2 XZ(float angle);
// (vec.x, −vec.z, vec.y).
inline Vector3 XZY(Vector3 vec) { return {vec.x, -vec.z, vec.y}; }
// vec with the named components replaced.
inline Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
inline Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }
inline Vector3 WithXZ(Vector3 v, float x, float z) { return {x, v.y, z}; }
// (sin a, 0, cos a): the unit vector of heading a.
Vector3 X0Z(float angle);
// (sin a·cos v, sin v, cos a·cos v): the unit vector of heading a raised by v; times distance.
Vector3 ToXZ(float angle, float verticalAngle);
Vector3 ToXZ(float angle, float verticalAngle, float distance);
// The rotation looking along heading a (raised by v) with up (0, 1, 0).
Quaternion ToRotation(float angle);
Quaternion ToRotation(float angle, float verticalAngle);
// (y + x ÷ 2, y − x ÷ 2).
inline Vector2 WorldToFieldPos(Vector2 worldPos) {
    return {worldPos.y + worldPos.x / 2, worldPos.y - worldPos.x / 2};
}
// (x·cos a − y·sin a, y·cos a + x·sin a) × scale: vec turned counter-clockwise by a and scaled.
Vector2 Rotate(Vector2 vec, float angle, float scale);
template <class T>
void Swap(T& a, T& b) {
    std::swap(a, b);
}

// Headings and angles, in degrees. Angle: `def` when the ground part (x, z) or the 2-D vector is
// shorter than 0.1, else atan2(x, z) (atan2(x, y)).
float Angle(Vector3 vec, float def);
float Angle(Vector2 vec, float def);
// atan2(y, length of (x, z)).
float VerticalAngle(Vector3 vec);
// The heading of the object's world rotation: its y Euler angle in [0, 360).
float Angle(const engine::core::SceneObject& transform);
// The remainder of angle ÷ 360 (with angle's sign) moved into [−180, 180].
float NormalizeAngle(float angle);
// The remainder of value ÷ div, plus div when negative.
float Mod(float value, float div);
// angle − 360 above 180, angle + 360 below −180, else angle (one step only).
float LoopAngle(float angle);
// Whether the heading from center to target lies within coneAngle ÷ 2 of midAngle (strictly).
bool InCone(Vector3 target, Vector3 center, float midAngle, float coneAngle);

// The engine's global random value times f, and (2·value − 1) × f. Main thread.
float Random(float f);
float RandomRange(float f);

// 1 on [0.1, 0.9]; a smooth step 3s² − 2s³ up from 0 over the first tenth and down over the last.
float FadeInOut(float t);
// 2t² below 0.5, else 1 − 2(1 − t)².
inline float QuadEase(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
// 1 − (1 − t)².
inline float QuadEaseIn(float t) { return 1 - (1 - t) * (1 - t); }
// t².
inline float QuadEaseOut(float t) { return t * t; }
// a + (b − a) × clamp01((value − ca) ÷ (cb − ca)), the fraction 0 when ca = cb.
float Proportion(float a, float b, float ca, float cb, float value);

// Whether the squared distance of the two points is at most range² (the boundary is in range).
bool InRange(Vector3 vec, Vector3 target, float range);
bool InRange(Vector2 vec, Vector2 target, float range);

// Squared distances; the integer one wraps modulo 2^32 like the integer vector arithmetic.
inline float SquareDistance(Vector2 a, Vector2 b) { return engine::math::SquaredLength(a - b); }
inline float SquareDistance(Vector3 a, Vector3 b) { return engine::math::SquaredLength(a - b); }
inline std::int32_t SquareDistance(Vector2Int a, Vector2Int b) { return engine::math::SquaredLength(a - b); }

inline float SqrDistanceTo(Vector3 vec, Vector3 other) { return SquareDistance(vec, other); }
inline float DistanceTo(Vector3 vec, Vector3 other) { return engine::math::Length(vec - other); }

// The signed distance of p from the line through p0 and p1 (not finite when p0 = p1).
float DistancePointLine(Vector2 p, Vector2 p0, Vector2 p1);
// The squared distance from p to the nearest point of the segment (a zero-length one uses p0).
float SquareDistancePointSegment(Vector2 p, Vector2 p0, Vector2 p1);
// The squared distance between two segments (0 when they cross).
float SquareDistanceBetweenSegments(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1);
// |a × b|² ÷ (|a|²·|b|²): the squared sine of the angle between them, 0 when parallel.
float CompareNormals(Vector3 a, Vector3 b);

// (vec·target) ÷ |target|², 0 for a zero target; along t0 → t1 from t0 (0 for t0 = t1).
float ProjectParam(Vector2 vec, Vector2 target);
float ProjectParam(Vector3 vec, Vector3 target);
float ProjectParam(Vector2 vec, Vector2 t0, Vector2 t1);
float ProjectParam(Vector3 vec, Vector3 t0, Vector3 t1);
// target × ProjectParam(vec, target); t0 + (t1 − t0) × ProjectParam(vec, t0, t1) (on the line,
// not clamped).
Vector2 Project(Vector2 vec, Vector2 target);
Vector3 Project(Vector3 vec, Vector3 target);
Vector2 Project(Vector2 vec, Vector2 t0, Vector2 t1);
Vector3 Project(Vector3 vec, Vector3 t0, Vector3 t1);

// The crossing of the lines a0 → a1 and b0 → b1 as a0 + la·(a1 − a0) = b0 + lb·(b1 − b0). When
// the determinant lies within ±parallelCoef the lines count as parallel: la = lb = −∞, false.
bool IntersectLines(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, float parallelCoef, float& la, float& lb);
// p0 + d0 × la of the lines p0 + t·d0 and p1 + t·d1; not finite for (nearly) parallel lines.
Vector2 GetLineIntersection(Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1);
// The parameters t (enter ≤ exit) of l0 + t·delta on the circle; false with both −∞ when the line
// misses it (or delta is zero).
bool LineCircleIntersection(Vector2 l0, Vector2 delta, Vector2 center, float radius, float& enter, float& exit);

// Cross and dot products in integers (wrapping) and floats.
inline std::int32_t Cross(Vector2Int a, Vector2Int b) { return engine::math::Cross(a, b); }
inline float Cross(Vector2 a, Vector2 b) { return engine::math::Cross(a, b); }
inline std::int32_t Dot(Vector2Int a, Vector2Int b) { return engine::math::Dot(a, b); }
// (p1.y − p0.y)(p2.x − p0.x) − (p1.x − p0.x)(p2.y − p0.y): positive when p0 → p1 → p2 turns
// clockwise (x right, y up).
inline float CCW(Vector2 p0, Vector2 p1, Vector2 p2) {
    return (p1.y - p0.y) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.y - p0.y);
}
std::int32_t CCW(Vector2Int p0, Vector2Int p1, Vector2Int p2);

// (v.y, −v.x): v turned clockwise by a right angle.
inline Vector2 Ortho(Vector2 v) { return {v.y, -v.x}; }
// Ortho(v) normalised; the zero vector for a vector of length at most 0.00001.
inline Vector2 OrthoNormal(Vector2 v) { return engine::math::Normalized(Ortho(v)); }
// v × (0, 1, 0) = (−v.z, 0, v.x), and that normalised (zero when at most 0.00001 long).
inline Vector3 Ortho(Vector3 v) { return {-v.z, 0, v.x}; }
inline Vector3 OrthoNormal(Vector3 v) { return engine::math::Normalized(Ortho(v)); }

// value clamped to [low, high], moved by delta when inside; a move that would come within
// `extras` of an end goes only part of the way towards that end (never past it): towards low by
// clamp01(−0.5 × delta ÷ extras) of the remaining distance, towards high by clamp01(0.5 × delta ÷
// extras).
float SmoothClamp(float value, float low, float high, float delta, float extras);

// One step of an elastic band [low + extras, high − extras] (extras limited to half of
// |high − low|). Outside the band (and not nearly equal to its edge) the value is damped back
// towards the edge with smoothing time `elasticity` over `frameTime`, never ending beyond low or
// high (it stops there with velocity 0), and the result is false. Inside, value += velocity ×
// frameTime and the result is true.
bool ElasticClamp(float& value, float& velocity, float low, float high, float extras, float elasticity,
                  float frameTime);

// Grid cells of a point: each coordinate rounded in double precision to the nearest integer with
// halves to even (0.5 → 0, 1.5 → 2, −0.5 → 0, −1.5 → −2), or towards −∞ / +∞. NaN, infinities
// and coordinates outside the int32 range give INT32_MIN, the runtime's unchecked conversion.
Vector2Int Round(Vector2 point);
Vector2Int Floor(Vector2 point);
Vector2Int Ceil(Vector2 point);

// The corners of a float rectangle, without normalising a negative size: (x, y), (x + width, y),
// (x, y + height), (x + width, y + height).
inline Vector2 BottomLeft(Rect rect) { return {rect.x, rect.y}; }
inline Vector2 BottomRight(Rect rect) { return {rect.x + rect.width, rect.y}; }
inline Vector2 TopLeft(Rect rect) { return {rect.x, rect.y + rect.height}; }
inline Vector2 TopRight(Rect rect) { return {rect.x + rect.width, rect.y + rect.height}; }

// The normalised corners of an integer rectangle: (xMin, yMin), (xMax, yMin), (xMin, yMax),
// (xMax, yMax), each coordinate wrapped to 32 bits.
Vector2Int BottomLeft(RectInt rect);
Vector2Int BottomRight(RectInt rect);
Vector2Int TopLeft(RectInt rect);
Vector2Int TopRight(RectInt rect);

// The float rectangle of the same four numbers.
inline Rect ToFloatRect(RectInt rect) {
    return {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
            static_cast<float>(rect.height)};
}
// With `first` the empty rectangle at point; else the smallest rectangle holding rect and point.
Rect Encapsulate(Rect rect, Vector2 point, bool first);
// `bounds` = `other` when bounds' centre and extents are both (nearly) zero, else grown to hold it.
void EncapsulateOrSet(Box& bounds, const Box& other);
// Whether the rectangles overlap with some area (touching ones do not).
bool Intersects(RectInt a, RectInt b);
// Whether b lies within a, edges included.
bool Contains(RectInt a, RectInt b);
// All four numbers times value; x and width times scaleX, y and height times scaleY.
inline Rect Scale(Rect rect, float value) { return {rect.x * value, rect.y * value, rect.width * value, rect.height * value}; }
inline Rect Scale(Rect rect, float scaleX, float scaleY) {
    return {rect.x * scaleX, rect.y * scaleY, rect.width * scaleX, rect.height * scaleY};
}
// The same centre, width and height times multiplier.
Rect MultiplySize(Rect rect, float multiplier);
// (a.x, a.y, b.x − a.x, b.y − a.y).
inline Rect RectFromTwoPoints(Vector2 a, Vector2 b) { return {a.x, a.y, b.x - a.x, b.y - a.y}; }

// (xMin − amount, yMin − amount, width + 2·amount, height + 2·amount), wrapping modulo 2^32.
RectInt Inflate(RectInt rect, std::int32_t amount);
// The same with one amount per axis.
RectInt Inflate(RectInt rect, std::int32_t xAmount, std::int32_t yAmount);

}  // namespace tamrows::client::MathUtils
