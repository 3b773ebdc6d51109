// The angle, easing, projection, intersection and rectangle helpers of MathUtils.
#include <algorithm>
#include <cmath>
#include <limits>

#include "client/visuals/math/math_utils.h"
#include "engine/core/scene_object.h"
#include "engine/math/global_random.h"

namespace tamrows::client::MathUtils {

namespace {

// Its negative marks intersection parameters that don't exist.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// Heading 0 is +z and heading 90 is +x, hence the sine in x and the cosine in z.
Vector3 X0Z(float angle) {
    const float radians = Deg2Rad(angle);
    return {std::sin(radians), 0, std::cos(radians)};
}

// The raise shortens the ground part by cos v, which keeps the length at 1: heading 90 raised by
// 30 gives about (0.866, 0.5, 0).
Vector3 ToXZ(float angle, float verticalAngle) {
    const float a = Deg2Rad(angle), v = Deg2Rad(verticalAngle);
    return {std::sin(a) * std::cos(v), std::sin(v), std::cos(a) * std::cos(v)};
}

Vector3 ToXZ(float angle, float verticalAngle, float distance) { return ToXZ(angle, verticalAngle) * distance; }

// Forward (0, 0, 1) raised by v about x (a negative x turn lifts z towards y), then turned by the
// heading about y: the view along ToXZ(angle, v) with the world's up.
Quaternion ToRotation(float angle) { return Quaternion::FromEuler(0, angle, 0); }
Quaternion ToRotation(float angle, float verticalAngle) { return Quaternion::FromEuler(-verticalAngle, angle, 0); }

// (1, 0) turned by 90 degrees with scale 2 gives about (0, 2).
Vector2 Rotate(Vector2 vec, float angle, float scale) {
    const float radians = Deg2Rad(angle);
    const float c = std::cos(radians), s = std::sin(radians);
    return Vector2{vec.x * c - vec.y * s, vec.y * c + vec.x * s} * scale;
}

float Angle(Vector3 vec, float def) {
    // The limit is 0.1 squared. Below it the direction is too unsteady to use, and the caller's
    // default is returned instead.
    if (vec.x * vec.x + vec.z * vec.z < 0.01f) return def;
    return Rad2Deg(std::atan2(vec.x, vec.z));
}

float Angle(Vector2 vec, float def) {
    if (vec.x * vec.x + vec.y * vec.y < 0.01f) return def;
    return Rad2Deg(std::atan2(vec.x, vec.y));
}

// Straight up gives 90 and straight down −90; a zero vector gives 0.
float VerticalAngle(Vector3 vec) { return Rad2Deg(std::atan2(vec.y, std::sqrt(vec.x * vec.x + vec.z * vec.z))); }

float Angle(const engine::core::SceneObject& transform) { return transform.Rotation().ToEuler().y; }

float NormalizeAngle(float angle) {
    // The remainder keeps the sign of the angle, so one correction is enough: 550 leaves 190 and
    // becomes −170, and −190 becomes 170. Both −180 and 180 can be returned.
    const float r = std::fmod(angle, 360.0f);
    if (r < -180) return r + 360;
    if (r > 180) return r - 360;
    return r;
}

// Expects a positive div, for which the result is not negative: Mod(−1, 360) is 359. A div of 0
// gives NaN.
float Mod(float value, float div) {
    const float r = std::fmod(value, div);
    return r < 0 ? r + div : r;
}

// Enough only for inputs within ±540, such as the difference of two normalised angles; 600 becomes
// 240 and stays out of range.
float LoopAngle(float angle) {
    if (angle > 180) return angle - 360;
    if (angle < -180) return angle + 360;
    return angle;
}

bool InCone(Vector3 target, Vector3 center, float midAngle, float coneAngle) {
    float d = midAngle - Angle(target - center, 0);
    // Wraps the difference into one turn so that the cone works across north: midAngle 10 and
    // heading 350 differ by −340 + 360 = 20. The clamp catches rounding that lands just outside. A
    // target closer than 0.1 on the ground counts as heading 0.
    d = std::clamp(d - 360 * std::floor(d / 360), 0.0f, 360.0f);
    const float delta = d > 180 ? d - 360 : d;
    return std::fabs(delta) < coneAngle / 2;
}

float Random(float f) { return engine::math::GlobalRandom::Value() * f; }
float RandomRange(float f) { return (2 * engine::math::GlobalRandom::Value() - 1) * f; }

float FadeInOut(float t) {
    if (t >= 0.1f && t <= 0.9f) return 1;
    // Measures the distance from the nearer end in tenths: t = 0.05 gives s = 0.5 and a result of
    // 0.5. Outside [0, 1] the clamp makes the result 0.
    const float s = Clamp01(t < 0.1f ? 10 * t : 10 * (1 - t));
    return 3 * s * s - 2 * s * s * s;
}

float Proportion(float a, float b, float ca, float cb, float value) {
    // The equality test avoids a division by zero. A falling range works too: ca 10, cb 0 and
    // value 5 give the fraction 0.5.
    const float fraction = ca == cb ? 0 : Clamp01((value - ca) / (cb - ca));
    return a + (b - a) * fraction;
}

float DistancePointLine(Vector2 p, Vector2 p0, Vector2 p1) {
    // A cross product divided by the line's length. The sign tells the side: for p0 (0, 0), p1 (1,
    // 0) and p (0, 1), to the left of the direction, the result is −1.
    return ((p0.x - p.x) * (p0.y - p1.y) - (p0.y - p.y) * (p0.x - p1.x)) / engine::math::Length(p0 - p1);
}

float SquareDistancePointSegment(Vector2 p, Vector2 p0, Vector2 p1) {
    // Clamping the parameter makes points beyond an end measure to that end; a zero-length segment
    // has parameter 0 and so measures to p0.
    const float t = Clamp01(ProjectParam(p, p0, p1));
    return SquareDistance(p, p0 + (p1 - p0) * t);
}

float SquareDistanceBetweenSegments(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {
    float la = 0, lb = 0;
    if (IntersectLines(a0, a1, b0, b1, 0.000001f, la, lb)) {
        const bool aOutside = la < 0 || la > 1, bOutside = lb < 0 || lb > 1;
        const Vector2 a = a0 + (a1 - a0) * Clamp01(la);
        const Vector2 b = b0 + (b1 - b0) * Clamp01(lb);
        if (aOutside && bOutside)
            return std::min(SquareDistancePointSegment(a, b0, b1), SquareDistancePointSegment(b, a0, a1));
        return SquareDistance(a, b);
    }
    // From here on the lines are parallel or a segment is very short. Segments too short to give a
    // direction are treated as points before anything is divided by their squared length.
    if (engine::math::SquaredLength(b1 - b0) < 0.0001f) return SquareDistancePointSegment(b1, a0, a1);
    if (engine::math::SquaredLength(a0 - a1) < 1e-10f) return SquareDistancePointSegment(a0, b0, b1);
    // Places both ends of a along b, with 0 at b0 and 1 at b1. When both lie before b0 the nearer
    // end is the one with the larger parameter; when both lie past b1 it is the one with the
    // smaller.
    const float f = ProjectParam(a0, b0, b1), g = ProjectParam(a1, b0, b1);
    if (f <= 0 && g <= 0) return SquareDistance(b0, f > g ? a0 : a1);
    if (f >= 1 && g >= 1) return SquareDistance(b1, f < g ? a0 : a1);
    // The segments overlap lengthwise, so the gap between the lines is the distance. For b from
    // (0, 0) to (4, 0) and a0 at (1, 2), the cross product is 8 and 64 ÷ 16 = 4, the square of 2.
    const float cross = engine::math::Cross(b0 - a0, b1 - a0);
    return cross * cross / engine::math::SquaredLength(b1 - b0);
}

// Opposite directions also give 0, and perpendicular ones 1. A zero vector leads to 0 ÷ 0, which
// is NaN, so both inputs must have a length.
float CompareNormals(Vector3 a, Vector3 b) {
    return engine::math::SquaredLength(engine::math::Cross(a, b)) /
           (engine::math::SquaredLength(a) * engine::math::SquaredLength(b));
}

float ProjectParam(Vector2 vec, Vector2 target) {
    const float squared = engine::math::SquaredLength(target);
    // For vec (3, 4) and target (2, 0) this is 6 ÷ 4 = 1.5, and Project then gives (3, 0). Values
    // outside [0, 1] mean the foot lies beyond the target's ends.
    return squared == 0 ? 0 : engine::math::Dot(vec, target) / squared;
}

float ProjectParam(Vector3 vec, Vector3 target) {
    const float squared = engine::math::SquaredLength(target);
    return squared == 0 ? 0 : engine::math::Dot(vec, target) / squared;
}

float ProjectParam(Vector2 vec, Vector2 t0, Vector2 t1) { return ProjectParam(vec - t0, t1 - t0); }
float ProjectParam(Vector3 vec, Vector3 t0, Vector3 t1) { return ProjectParam(vec - t0, t1 - t0); }

Vector2 Project(Vector2 vec, Vector2 target) { return target * ProjectParam(vec, target); }
Vector3 Project(Vector3 vec, Vector3 target) { return target * ProjectParam(vec, target); }
Vector2 Project(Vector2 vec, Vector2 t0, Vector2 t1) { return t0 + (t1 - t0) * ProjectParam(vec, t0, t1); }
Vector3 Project(Vector3 vec, Vector3 t0, Vector3 t1) { return t0 + (t1 - t0) * ProjectParam(vec, t0, t1); }

bool IntersectLines(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, float parallelCoef, float& la, float& lb) {
    // The determinant scales with both lengths as well as the angle, so parallelCoef is no pure
    // angle limit: two perpendicular segments 0.0005 long give 0.00000025 and count as parallel
    // under a limit of 0.000001.
    const float den = (a1.x - a0.x) * (b1.y - b0.y) - (a1.y - a0.y) * (b1.x - b0.x);
    if (den >= -parallelCoef && den <= parallelCoef) {
        la = lb = -kInfinity;
        return false;
    }
    // For a from (0, 0) to (2, 0) and b from (1, −1) to (1, 1), den is 4 and both parameters are
    // 0.5, which meets at (1, 0). The parameters aren't limited to the segments.
    la = ((a0.y - b0.y) * (b1.x - b0.x) - (a0.x - b0.x) * (b1.y - b0.y)) / den;
    lb = ((a1.x - a0.x) * (a0.y - b0.y) - (a1.y - a0.y) * (a0.x - b0.x)) / den;
    return true;
}

Vector2 GetLineIntersection(Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1) {
    float la = 0, lb = 0;
    // The result flag is not passed on: for parallel lines la is −∞, and a zero component of d0
    // then turns into NaN.
    IntersectLines(p0, p0 + d0, p1, p1 + d1, 0.0001f, la, lb);
    return p0 + d0 * la;
}

bool LineCircleIntersection(Vector2 l0, Vector2 delta, Vector2 center, float radius, float& enter, float& exit) {
    // Solves |u + t·delta|² = radius² for t. From (−2, 0) along (1, 0) to a unit circle at the
    // origin, a = 1, b = −4 and c = 3, so enter is 1 and exit 3. Negative parameters lie behind
    // l0, and a tangent line gives two equal ones.
    const Vector2 u = l0 - center;
    const float a = engine::math::SquaredLength(delta);
    const float b = 2 * engine::math::Dot(delta, u);
    const float c = engine::math::SquaredLength(u) - radius * radius;
    const float discriminant = b * b - 4 * a * c;
    // A zero delta has no parameter on the circle: reported as a miss rather than dividing by 0.
    if (discriminant < 0 || a == 0) {
        enter = exit = -kInfinity;
        return false;
    }
    const float root = std::sqrt(discriminant);
    enter = (-b - root) / (2 * a);
    exit = (-b + root) / (2 * a);
    return true;
}

std::int32_t CCW(Vector2Int p0, Vector2Int p1, Vector2Int p2) {
    // The operand order gives the same sign as the float overload; swapping it would reverse the
    // turn direction.
    return engine::math::Cross(p2 - p0, p1 - p0);
}

Rect Encapsulate(Rect rect, Vector2 point, bool first) {
    // Starting from the first point keeps the origin out of the result: (2, 3) and then (5, 1)
    // give (2, 1, 3, 2).
    if (first) return {point.x, point.y, 0, 0};
    const float xMin = std::min(rect.x, point.x), yMin = std::min(rect.y, point.y);
    const float xMax = std::max(rect.x + rect.width, point.x), yMax = std::max(rect.y + rect.height, point.y);
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

void EncapsulateOrSet(Box& bounds, const Box& other) {
    // A box of almost no size at the origin stands for "nothing yet"; merging it would stretch the
    // result to the origin. The limits are squares, equal to a length of 0.00001.
    if (engine::math::SquaredLength(bounds.centre) < 1e-10f && engine::math::SquaredLength(bounds.extents) < 1e-10f) {
        bounds = other;
        return;
    }
    bounds.Encapsulate(other);
}

bool Intersects(RectInt a, RectInt b) {
    // Strict comparisons keep neighbours apart: (0, 0, 2, 2) and (2, 0, 2, 2) share only the edge
    // x = 2 and don't intersect.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Contains(RectInt a, RectInt b) {
    // Inclusive comparisons, so a rectangle contains itself.
    return b.xMin() >= a.xMin() && b.xMax() <= a.xMax() && b.yMin() >= a.yMin() && b.yMax() <= a.yMax();
}

Rect MultiplySize(Rect rect, float multiplier) {
    // The centre is taken from the old size and half the new size subtracted: (0, 0, 4, 2) times
    // 0.5 becomes (1, 0.5, 2, 1).
    const Vector2 centre = rect.centre();
    const float width = rect.width * multiplier, height = rect.height * multiplier;
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

}  // namespace tamrows::client::MathUtils
