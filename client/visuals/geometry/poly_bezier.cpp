/*
 * Evaluates chains of cubic Bezier segments and turns them into ribbons or evenly spaced points.
 * CalculateSegment converts two neighbouring curve points with relative handles into one cubic
 * with absolute control points. CalculateEvenlySpacedPoints walks those cubics in small steps,
 * with EstimateLength setting the step count, and measures distance after the transform.
 */
#include "client/visuals/geometry/poly_bezier.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_mesh.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

namespace {

using engine::math::Matrix4x4;

// Samples per segment are capped so that the step 1 ÷ divisions still moves a float t near 1.
constexpr double kMaxDivisions = 1 << 20;

// Ignores the bottom row and does no perspective divide, so it is right only for affine matrices.
Vector3 MapAffine(const Matrix4x4& m, Vector3 p) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

}  // namespace

// The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Vector3 BezierCurveDescription::Evaluate(float t) const {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void BezierCurveDescription::Evaluate(float t, Vector3& pos, Vector3& tangent) const {
    const float u = 1 - t;
    pos = Evaluate(t);
    tangent = (p1 - p0) * (u * u) + (p2 - p1) * (2 * t * u) + (p3 - p2) * (t * t);
}

// The chord is never longer than the curve and the control polygon never shorter, so their mean
// lies between the same bounds. It is exact for a straight line with handles at its thirds.
float BezierCurveDescription::EstimateLength() const {
    using engine::math::Distance;
    return (Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3) + Distance(p0, p3)) / 2;
}

// Evenly spaced control points make the position linear in t: from 0 to 9 they are 0, 3, 6, 9, and
// t = 0.5 gives 4.5.
BezierCurveDescription BezierCurveDescription::MakeStraightLineCurve(Vector3 from, Vector3 to) {
    const Vector3 third = (to - from) * (1.0f / 3);
    return {from, from + third, to - third, to};
}

float BezierCurveDescription::GeneratePath(engine::ui::UiMeshBuilder& builder, float halfwidth, float uscale) const {
    constexpr int kSteps = 20;
    constexpr engine::math::Color32 kWhite{255, 255, 255, 255};
    builder.Clear();
    float length = 0;
    Vector3 previous{};
    for (int i = 0; i <= kSteps; ++i) {
        Vector3 pos, tangent;
        Evaluate(static_cast<float>(i) / kSteps, pos, tangent);
        // Normalising makes the tangent's missing factor of 3 irrelevant; its height is dropped to
        // keep the ribbon flat.
        const Vector3 n = engine::math::Normalized(Vector3{-tangent.z, 0, tangent.x});
        // Summing the chords ties the texture to distance travelled rather than to t.
        if (i > 0) length += engine::math::Distance(pos, previous);
        previous = pos;
        builder.AddVertex({pos + n * halfwidth, kWhite, {length * uscale, 0}});
        builder.AddVertex({pos - n * halfwidth, kWhite, {length * uscale, 1}});
    }
    // Two vertices per sample make 42; the last pass, a = 38, reaches index 41.
    for (std::uint32_t a = 0; a < 2 * kSteps; a += 2) {
        builder.AddTriangle(a, a + 1, a + 2);
        builder.AddTriangle(a + 2, a + 1, a + 3);
    }
    return length;
}

void PolyBezier::SetGroundLevel(float groundLevel) {
    for (CurvePoint& point : points) {
        point.pos.y = groundLevel;
        point.c0.y = 0;
        point.c1.y = 0;
    }
}

Vector3 CurvePoint::tangent() const {
    constexpr float kZero = 1e-10f;
    // Compares squared lengths, so a handle shorter than 1e-5 counts as zero. When both are, the
    // result is the near-zero c1.
    if (engine::math::SquaredLength(c0) < kZero) return c1;
    if (engine::math::SquaredLength(c1) < kZero) return -c0;
    return engine::math::Normalized(c1) - engine::math::Normalized(c0);
}

std::size_t PolyBezier::segmentCount() const {
    if (isClosed) return points.size();
    // The empty check stops the unsigned 0 − 1 from wrapping to a huge count.
    return points.empty() ? 0 : points.size() - 1;
}

const CurvePoint& PolyBezier::GetPoint(std::size_t i) const {
    if (i < points.size()) return points[i];
    // Lets CalculateSegment close the loop from the last point. It does not check isClosed, so
    // callers must stay below segmentCount.
    if (i == points.size() && !points.empty()) return points[0];
    throw korv::IndexOutOfRangeException();
}

BezierCurveDescription PolyBezier::CalculateSegment(std::size_t i) const {
    const CurvePoint& from = GetPoint(i);
    const CurvePoint& to = GetPoint(i + 1);
    return {from.pos, from.pos + from.c1, to.pos + to.c0, to.pos};
}

std::vector<Vector3> PolyBezier::CalculateEvenlySpacedPoints(const Matrix4x4& transform, float spacing,
                                                             bool snapToEndPoint) const {
    std::vector<Vector3> result;
    if (points.empty()) return result;
    Vector3 previous = MapAffine(transform, points[0].pos);
    result.push_back(previous);
    float distance = 0;
    const bool spaced = spacing > 0;
    for (std::size_t segment = 0; segment < segmentCount(); ++segment) {
        const BezierCurveDescription cubic = CalculateSegment(segment);
        // At least one sample, also for a zero-length or broken segment, whose step would not move t.
        const double estimate = std::ceil(static_cast<double>(cubic.EstimateLength()) * 10);
        // Example: an estimated length of 2.35 gives 24 divisions. An infinite or NaN estimate
        // falls back to one, as NaN cannot be clamped.
        const double divisions = std::isfinite(estimate) ? std::clamp(estimate, 1.0, kMaxDivisions) : 1.0;
        const float step = static_cast<float>(1 / divisions);
        float t = 0;
        while (t <= 1) {
            t += step;
            const Vector3 p = MapAffine(transform, cubic.Evaluate(t));
            distance += engine::math::Distance(previous, p);
            while (spaced && distance >= spacing) {
                const float overshoot = distance - spacing;
                // A spacing below the float resolution of the distance would never use it up.
                if (!(overshoot < distance)) {
                    distance = 0;
                    break;
                }
                // Steps back from p by the overshoot. With spacing 1, a distance of 0.75 and a
                // step of 0.5 make 1.25, so the point lies 0.25 before p and 0.25 carries over,
                // also into the next segment. A long step can emit several points.
                const Vector3 q = p + engine::math::Normalized(previous - p) * overshoot;
                result.push_back(q);
                distance = overshoot;
                previous = q;
            }
            previous = p;
        }
    }
    // This point may lie closer than `spacing` to the one before; an open curve of one point
    // yields that point twice.
    if (snapToEndPoint) result.push_back(MapAffine(transform, points.back().pos));
    return result;
}

}  // namespace tamrows::client
