/*
 * Implements the range tests, clamps, grid rounding and integer rectangle helpers. The functions
 * keep no state; the elastic clamp instead works on a value and velocity that the caller owns and
 * passes again on each step. Integer results go through shared conversion helpers, so that
 * out-of-range numbers have a defined outcome.
 */
#include "client/visuals/math/math_utils.h"

#include <cmath>

#include "engine/math/comparison.h"
#include "engine/math/damping.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::client::MathUtils {

namespace {

float Clamp01(float value) {
    if (value < 0) return 0;
    if (value > 1) return 1;
    return value;
}

std::int32_t Low32(std::int64_t value) { return korv::WrapToInt32(value); }

}  // namespace

// Turns the opposite way from X0Z: 90 degrees gives about (−1, 0) here, while heading 90 there
// points to +x.
Vector2 XZ(float angle) {
    const float radians = Deg2Rad(angle);
    return {-std::sin(radians), std::cos(radians)};
}

// Comparing squares avoids a square root; a negative range therefore acts like its absolute value.
bool InRange(Vector3 vec, Vector3 target, float range) { return SquareDistance(vec, target) <= range * range; }

bool InRange(Vector2 vec, Vector2 target, float range) { return SquareDistance(vec, target) <= range * range; }

float SmoothClamp(float value, float low, float high, float delta, float extras) {
    if (value < low) return low;
    if (value > high) return high;
    const float moved = value + delta;
    // With value 1, low 0, delta −1 and extras 2, the plain move would reach 0, inside the margin,
    // so the value goes 0.25 of the way and ends at 0.75. With extras 0 the fraction becomes
    // infinite and clamps to 1, landing exactly on the end.
    if (delta < 0 && moved < low + extras) return value + (low - value) * Clamp01(-0.5f * delta / extras);
    if (delta > 0 && moved > high - extras) return value + (high - value) * Clamp01(0.5f * delta / extras);
    return moved;
}

bool ElasticClamp(float& value, float& velocity, float low, float high, float extras, float elasticity,
                  float frameTime) {
    // Keeps the two inner edges from crossing: for 0 to 10 with extras 8 the margin becomes 5, and
    // the band shrinks to the single point 5.
    extras = std::fmin(extras, std::fabs(high - low) * 0.5f);
    const float lowEdge = low + extras;
    // The near-equality test lets a value that has practically settled on the edge count as
    // inside, instead of being damped on and on.
    if (value < lowEdge && !engine::math::NearlyEqual(value, lowEdge)) {
        value = engine::math::DampStep(value, lowEdge, velocity, elasticity, frameTime);
        if (value < low) {
            value = low;
            velocity = 0;
        }
        return false;
    }
    const float highEdge = high - extras;
    if (value > highEdge && !engine::math::NearlyEqual(value, highEdge)) {
        value = engine::math::DampStep(value, highEdge, velocity, elasticity, frameTime);
        if (value > high) {
            value = high;
            velocity = 0;
        }
        return false;
    }
    // This step is not clamped; if it carries the value past an edge, the next call damps it back.
    value += velocity * frameTime;
    return true;
}

Vector2Int Round(Vector2 point) {
    return {korv::RoundToInt32(static_cast<double>(point.x)), korv::RoundToInt32(static_cast<double>(point.y))};
}

Vector2Int Floor(Vector2 point) {
    // Floor has to come before the conversion, which drops the fraction towards zero: −0.5 must
    // give −1, not 0.
    return {korv::TruncToInt32(std::floor(static_cast<double>(point.x))),
            korv::TruncToInt32(std::floor(static_cast<double>(point.y)))};
}

Vector2Int Ceil(Vector2 point) {
    return {korv::TruncToInt32(std::ceil(static_cast<double>(point.x))),
            korv::TruncToInt32(std::ceil(static_cast<double>(point.y)))};
}

// Wrapping matters at the limits: x = 2147483647 with width 1 has its right edge at −2147483648.
Vector2Int BottomLeft(RectInt rect) { return {Low32(rect.xMin()), Low32(rect.yMin())}; }
Vector2Int BottomRight(RectInt rect) { return {Low32(rect.xMax()), Low32(rect.yMin())}; }
Vector2Int TopLeft(RectInt rect) { return {Low32(rect.xMin()), Low32(rect.yMax())}; }
Vector2Int TopRight(RectInt rect) { return {Low32(rect.xMax()), Low32(rect.yMax())}; }

RectInt Inflate(RectInt rect, std::int32_t amount) { return Inflate(rect, amount, amount); }

RectInt Inflate(RectInt rect, std::int32_t xAmount, std::int32_t yAmount) {
    // The size grows by twice the amount because both sides move: (0, 0, 4, 4) by 1 becomes (−1,
    // −1, 6, 6), and a negative amount shrinks it. Sizes are widened to 64 bits first so that
    // doubling can't overflow before the wrap.
    return {Low32(rect.xMin() - xAmount), Low32(rect.yMin() - yAmount),
            Low32(std::int64_t{rect.width} + 2 * std::int64_t{xAmount}),
            Low32(std::int64_t{rect.height} + 2 * std::int64_t{yAmount})};
}

}  // namespace tamrows::client::MathUtils
