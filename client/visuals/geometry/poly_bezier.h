#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"

namespace engine::ui {
class UiMeshBuilder;
}

namespace tamrows::client {

using engine::math::Vector3;

// One cubic Bezier segment by its four control points. A plain value; any thread.
struct BezierCurveDescription {
    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
    Vector3 p3;

    // The straight line from → to as a cubic: handles a third of the way in from each end.
    static BezierCurveDescription MakeStraightLineCurve(Vector3 from, Vector3 to);

    // B(t) = (1 − t)³ p0 + 3(1 − t)² t p1 + 3(1 − t) t² p2 + t³ p3 (t not clamped).
    Vector3 Evaluate(float t) const;
    // pos = B(t); tangent = (1 − t)² (p1 − p0) + 2t(1 − t) (p2 − p1) + t² (p3 − p2): a third of
    // the derivative, not normalised.
    void Evaluate(float t, Vector3& pos, Vector3& tangent) const;
    // (|p0 − p1| + |p1 − p2| + |p2 − p3| + |p0 − p3|) ÷ 2: the mean of the control-polygon length
    // and the chord.
    float EstimateLength() const;
    // Replaces the builder's mesh with a ribbon along the curve (for curves in a horizontal
    // plane): 21 samples at t = i ÷ 20, each giving the vertices pos ± n × halfwidth (n the
    // tangent turned about up and normalised, zero when short), white, with texture coordinates
    // (length so far × uscale, 0) and (…, 1), joined by 40 triangles. Returns the total sampled
    // length.
    float GeneratePath(engine::ui::UiMeshBuilder& builder, float halfwidth, float uscale) const;
};

// One point of a curve with its two handles, relative to the point.
struct CurvePoint {
    Vector3 pos;
    // The handle towards the previous point.
    Vector3 c0;
    // The handle towards the next point.
    Vector3 c1;

    Vector3 p0() const { return pos + c0; }
    Vector3 p1() const { return pos + c1; }
    // c1 when c0 is (nearly) zero, else −c0 when c1 is, else normalize(c1) − normalize(c0)
    // (length up to 2).
    Vector3 tangent() const;

    BOOST_DESCRIBE_CLASS(CurvePoint, (), (pos, c0, c1), (), ())
};

// A chain of cubic Bezier segments through its points; a closed curve has a segment from the last
// point back to the first. A plain value; any thread.
struct PolyBezier {
    std::vector<CurvePoint> points;
    bool isClosed = true;

    // The number of points when closed, one less when open (never below 0).
    std::size_t segmentCount() const;
    // points[i]; i equal to the number of points gives points[0]. Throws
    // korv::IndexOutOfRangeException beyond that.
    const CurvePoint& GetPoint(std::size_t i) const;
    // Lays the curve flat at height groundLevel: every point's y = groundLevel, both handles' y = 0.
    void SetGroundLevel(float groundLevel);
    // The segment from points[i] to the next point (points[0] after the last).
    BezierCurveDescription CalculateSegment(std::size_t i) const;
    // Points along the curve `spacing` apart, measured after mapping by `transform` (an affine
    // map, translation included): the first point, then one every `spacing` along the sampled
    // segments (ten samples per unit of estimated length), then, with `snapToEndPoint`, the
    // mapped position of the last stored point (for a closed curve too). An empty curve gives
    // nothing; a spacing that is not positive gives no points in between.
    std::vector<Vector3> CalculateEvenlySpacedPoints(const engine::math::Matrix4x4& transform, float spacing,
                                                     bool snapToEndPoint) const;

    BOOST_DESCRIBE_CLASS(PolyBezier, (), (points, isClosed), (), ())
};

// A curve with a name, found by it in a PolyBezierCollection.
struct NamedPolyBezier : PolyBezier {
    std::string name;

    BOOST_DESCRIBE_CLASS(NamedPolyBezier, (PolyBezier), (name), (), ())
};

}  // namespace tamrows::client
