#pragma once

#include <cstdint>

#include "engine/math/shapes.h"
#include "engine/math/vector.h"

// Small vector, ground-plane, clamping, grid-rounding and rectangle helpers of the world and
// visuals code. Conventions: 2-D points of the ground are (world x, world z); angles are in
// degrees; a heading is measured in the ground plane from +z towards +x; 2-D perpendiculars
// turn clockwise (x right, y up); grid rounding sends halves to the even neighbour. Pure
// functions, any thread.
namespace tamrows::client::MathUtils {

using engine::math::Rect;
using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

// Degrees to radians (deg × 0.017453292).
inline float Deg2Rad(float degrees) { return degrees * 0.017453292f; }

// The ground point (vec.x, 0, vec.y).
inline Vector3 ToXZ(Vector2 vec) { return {vec.x, 0, vec.y}; }
// The point (vec.x, y, vec.y).
inline Vector3 ToXZ(Vector2 vec, float y) { return {vec.x, y, vec.y}; }
// The ground coordinates (vec.x, vec.z) of a point.
inline Vector2 XZ(Vector3 vec) { return {vec.x, vec.z}; }
// (−sin a, cos a) for a in degrees: the 2-D up vector (0, 1) turned counter-clockwise by a.
Vector2 XZ(float angle);

// Whether the squared distance of the two points is at most range² (the boundary is in range).
bool InRange(Vector3 vec, Vector3 target, float range);
bool InRange(Vector2 vec, Vector2 target, float range);

// Squared distances; the integer one wraps modulo 2^32 like the integer vector arithmetic.
inline float SquareDistance(Vector2 a, Vector2 b) { return engine::math::SquaredLength(a - b); }
inline float SquareDistance(Vector3 a, Vector3 b) { return engine::math::SquaredLength(a - b); }
inline std::int32_t SquareDistance(Vector2Int a, Vector2Int b) { return engine::math::SquaredLength(a - b); }

// (v.y, −v.x): v turned clockwise by a right angle.
inline Vector2 Ortho(Vector2 v) { return {v.y, -v.x}; }
// Ortho(v) normalised; the zero vector for a vector of length at most 0.00001.
inline Vector2 OrthoNormal(Vector2 v) { return engine::math::Normalized(Ortho(v)); }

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

// (xMin − amount, yMin − amount, width + 2·amount, height + 2·amount), wrapping modulo 2^32.
RectInt Inflate(RectInt rect, std::int32_t amount);
// The same with one amount per axis.
RectInt Inflate(RectInt rect, std::int32_t xAmount, std::int32_t yAmount);

}  // namespace tamrows::client::MathUtils
