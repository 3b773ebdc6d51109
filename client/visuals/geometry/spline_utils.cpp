/*
 * Finds the shortest arc–line–arc path by building four pairs of turning circles and measuring
 * each. Signed radii carry the direction of travel, so one tangent formula gives a single angle
 * that serves both circles. The arcs are measured by the same rule in the search and in the
 * segments it returns.
 */
#include "client/visuals/geometry/spline_utils.h"

#include <cmath>
#include <limits>

#include "client/visuals/math/math_utils.h"

namespace tamrows::client::SplineUtils {

namespace {

constexpr float kTwoPi = 6.28318548f;

// x − 2π·floor(x ÷ 2π), clamped to [0, 2π].
float WrapAngle(float x) {
    const float wrapped = x - std::floor(x / kTwoPi) * kTwoPi;
    if (wrapped < 0) return 0;
    if (wrapped > kTwoPi) return kTwoPi;
    return wrapped;
}

}  // namespace

Vector2 DirectedCircle::GetPosition(float angle) const { return center + Vector2{std::cos(angle), std::sin(angle)} * r; }

float DubinsPathSegment::deltaAngle() const {
    const float delta = WrapAngle(endAngle - startAngle);
    // From 0 to π/2 a positive radius sweeps π/2, a negative one the other 3π/2.
    return circle.r > 0 ? delta : kTwoPi - delta;
}

float DubinsPathSegment::Length() const { return std::fabs(circle.r) * deltaAngle(); }

void GenerateDubinsPathParameters(const DubinsEndpointInput& from, const DubinsEndpointInput& to,
                                  DubinsPathSegment& outFrom, DubinsPathSegment& outTo, bool skipSeparated) {
    const Vector2 nA = MathUtils::OrthoNormal(from.tangent);
    const Vector2 nB = MathUtils::OrthoNormal(to.tangent);
    const float alphaA = std::atan2(nA.y, nA.x);
    const float alphaB = std::atan2(nB.y, nB.x);
    outFrom = {};
    outTo = {};
    outFrom.startAngle = alphaA;
    outTo.endAngle = alphaB;
    float best = std::numeric_limits<float>::infinity();
    const float radiusA = from.radius;
    const float radiusB = to.radius;
    constexpr float kSigns[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& signs : kSigns) {
        const float a = signs[0] * radiusA;
        const float b = signs[1] * radiusB;
        const Vector2 cA = from.position + nA * a;
        const Vector2 cB = to.position - nB * b;
        // The radius is −a so that the circle's point at alphaA is `from.position` again, given a
        // unit nA.
        const float rA = -a;
        const float rB = b;
        const Vector2 v = cA - cB;
        const float k = rA - rB;
        // Squared length of the common tangent. It is negative for radii 2 and −2 with centres 3
        // apart: 9 − 16 = −7.
        const float w = engine::math::SquaredLength(v) - k * k;
        float tangentLength = 0;
        if (w < 0) {
            if (skipSeparated) continue;
        } else {
            tangentLength = std::sqrt(w);
        }
        // Solves v · u = −k, which puts the straight part at right angles to both radii.
        const float theta = std::atan2(v.x * tangentLength - v.y * k, -(k * v.x + tangentLength * v.y));
        const Vector2 u{std::cos(theta), std::sin(theta)};
        const float arcA = WrapAngle(theta - alphaA);
        const float arcB = WrapAngle(alphaB - theta);
        const float length = engine::math::Distance(cA + u * rA, cB + u * rB) +
                             std::fabs(radiusA) * (a < 0 ? arcA : kTwoPi - arcA) +
                             std::fabs(radiusB) * (b > 0 ? arcB : kTwoPi - arcB);
        // A NaN length fails this test, so it is never taken.
        if (length < best) {
            best = length;
            outFrom = {DirectedCircle(cA, rA), alphaA, theta};
            outTo = {DirectedCircle(cB, rB), theta, alphaB};
        }
    }
}

}  // namespace tamrows::client::SplineUtils
