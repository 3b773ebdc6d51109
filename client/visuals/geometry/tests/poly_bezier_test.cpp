/*
 * Checks the curve arithmetic: how points form segments, how a cubic is evaluated, how a curve is
 * sampled at even distances and how a collection finds curves by name. Expected values come from
 * small curves that can be worked out by hand, with bounds or a tolerance where samples depend on
 * rounding. Broken input is there to show that sampling still returns.
 */
#include "client/visuals/geometry/poly_bezier.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "client/visuals/geometry/poly_bezier_collection.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {
namespace {

using engine::math::Matrix4x4;
using engine::math::Vector3;

// A curve through the points with handles a third of the way to the neighbours along x.
PolyBezier Straight(std::vector<Vector3> positions, bool closed) {
    PolyBezier curve;
    curve.isClosed = closed;
    // The handles are always one unit along x, which is a third of the step when points lie 3
    // apart.
    for (const Vector3 p : positions) curve.points.push_back({p, {-1, 0, 0}, {1, 0, 0}});
    return curve;
}

TEST(PolyBezier, ClosedCurvesHaveASegmentBackToTheFirstPoint) {
    PolyBezier curve = Straight({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}, true);
    EXPECT_EQ(curve.segmentCount(), 3u);
    // Segment 2 starts at the last point and ends at the first, so its inner points are 6 + 1 = 7
    // and 0 − 1 = −1.
    const BezierCurveDescription closing = curve.CalculateSegment(2);
    EXPECT_EQ(closing.p0, (Vector3{6, 0, 0}));
    EXPECT_EQ(closing.p1, (Vector3{7, 0, 0}));
    EXPECT_EQ(closing.p2, (Vector3{-1, 0, 0}));
    EXPECT_EQ(closing.p3, (Vector3{0, 0, 0}));
    curve.isClosed = false;
    EXPECT_EQ(curve.segmentCount(), 2u);
    // An index equal to the point count wraps to the first point, even on an open curve; one
    // further throws.
    EXPECT_EQ(&curve.GetPoint(3), &curve.points[0]);
    EXPECT_THROW(curve.GetPoint(4), korv::IndexOutOfRangeException);
    EXPECT_EQ(PolyBezier{}.segmentCount(), 0u);
    PolyBezier open;
    open.isClosed = false;
    EXPECT_EQ(open.segmentCount(), 0u);
}

// The tangent is not a unit vector. A lone handle keeps its own length, and two opposite ones give
// (0, 0, 1) − (0, 0, −1), of length 2.
TEST(CurvePoint, TangentFallsBackToTheOtherHandle) {
    struct Case {
        Vector3 c0, c1, tangent;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}},      // c0 zero: c1 unchanged in length
        {{0, 0, -3}, {0, 0, 0}, {0, 0, 3}},     // c1 zero: −c0
        {{0, 0, -3}, {0, 0, 5}, {0, 0, 2}},     // both: the difference of the unit handles
        {{1e-6f, 0, 0}, {0, 2, 0}, {0, 2, 0}},  // a handle below the threshold counts as zero
    };
    for (const Case& c : cases) {
        const Vector3 tangent = CurvePoint{{9, 9, 9}, c.c0, c.c1}.tangent();
        EXPECT_FLOAT_EQ(tangent.x, c.tangent.x);
        EXPECT_FLOAT_EQ(tangent.y, c.tangent.y);
        EXPECT_FLOAT_EQ(tangent.z, c.tangent.z);
    }
    const CurvePoint point{{1, 2, 3}, {-1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(point.p0(), (Vector3{0, 2, 3}));
    EXPECT_EQ(point.p1(), (Vector3{1, 3, 3}));
}

TEST(BezierCurveDescription, EvaluatesTheCubicAndAThirdOfItsDerivative) {
    const BezierCurveDescription cubic{{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}};
    EXPECT_EQ(cubic.Evaluate(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(cubic.Evaluate(1), (Vector3{3, 0, 0}));
    Vector3 pos, tangent;
    cubic.Evaluate(0.5f, pos, tangent);
    EXPECT_FLOAT_EQ(pos.x, 1.5f);
    EXPECT_FLOAT_EQ(pos.y, 2.25f);
    EXPECT_FLOAT_EQ(tangent.x, 0.75f + 0.75f);  // 2·0.25·3 + 0.25·0
    EXPECT_FLOAT_EQ(tangent.y, 0.75f - 0.75f);
    // At t = 0 the tangent is p1 − p0, without the derivative's factor of 3.
    cubic.Evaluate(0, pos, tangent);
    EXPECT_EQ(tangent, (Vector3{0, 3, 0}));
    // (3 + 3 + 3 + 3) ÷ 2.
    EXPECT_FLOAT_EQ(cubic.EstimateLength(), 6);
}

TEST(PolyBezier, EvenSpacingAlongAStraightSegment) {
    // One open segment from (0, 0, 0) to (10, 0, 0) with its handles on the line.
    PolyBezier line;
    line.isClosed = false;
    // Handles of a third of the length make x = 10t, so equal steps in t are equal distances.
    line.points = {{{0, 0, 0}, {0, 0, 0}, {10.0f / 3, 0, 0}}, {{10, 0, 0}, {-10.0f / 3, 0, 0}, {0, 0, 0}}};
    const std::vector<Vector3> spaced = line.CalculateEvenlySpacedPoints(Matrix4x4::Identity(), 1, false);
    // Steps of 1 over a length of 10 give 11 points with the start, but rounding may lose the one
    // at the far end, so 10 is accepted too.
    ASSERT_GE(spaced.size(), 10u);
    ASSERT_LE(spaced.size(), 11u);
    EXPECT_EQ(spaced.front(), (Vector3{0, 0, 0}));
    for (std::size_t i = 1; i < spaced.size(); ++i) {
        EXPECT_NEAR(engine::math::Distance(spaced[i - 1], spaced[i]), 1, 1e-3) << i;
    }
    const std::vector<Vector3> snapped = line.CalculateEvenlySpacedPoints(Matrix4x4::Identity(), 1, true);
    ASSERT_EQ(snapped.size(), spaced.size() + 1);
    EXPECT_EQ(snapped.back(), (Vector3{10, 0, 0}));
    // Spacing is measured after the transformation: scaled by 2, the same curve gives 20 steps.
    Matrix4x4 scale = Matrix4x4::Identity();
    scale(0, 0) = 2;
    scale(0, 3) = 5;
    // The matrix maps x to 2x + 5, so the ends 0 and 10 land on 5 and 25, and 20 steps need at
    // least 21 points.
    const std::vector<Vector3> scaled = line.CalculateEvenlySpacedPoints(scale, 1, true);
    EXPECT_EQ(scaled.front(), (Vector3{5, 0, 0}));
    EXPECT_EQ(scaled.back(), (Vector3{25, 0, 0}));
    EXPECT_GE(scaled.size(), 21u);
}

TEST(PolyBezier, EvenSpacingSurvivesBrokenCurves) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(PolyBezier{}.CalculateEvenlySpacedPoints(Matrix4x4::Identity(), 1, true).empty());
    // Coincident points (a segment of length 0), a spacing of 0, a NaN point: every call returns.
    PolyBezier stacked = Straight({{1, 1, 1}, {1, 1, 1}}, false);
    // The handles from Straight would give the segment a length although its ends coincide, so
    // both inner ones are cleared.
    stacked.points[0].c1 = stacked.points[1].c0 = {0, 0, 0};
    const std::vector<Vector3> once = stacked.CalculateEvenlySpacedPoints(Matrix4x4::Identity(), 1, true);
    EXPECT_EQ(once, (std::vector<Vector3>{{1, 1, 1}, {1, 1, 1}}));
    const PolyBezier line = Straight({{0, 0, 0}, {5, 0, 0}}, true);
    // With a spacing of 0 there is no step to take, and the starting point is all that comes back.
    EXPECT_EQ(line.CalculateEvenlySpacedPoints(Matrix4x4::Identity(), 0, false).size(), 1u);
    const PolyBezier broken = Straight({{0, 0, 0}, {nan, 0, 0}, {5, 0, 0}}, true);
    EXPECT_FALSE(broken.CalculateEvenlySpacedPoints(Matrix4x4::Identity(), 1, true).empty());
    // Steps of 1 over 1e30 could never be stored, so the test asks just that the call ends with
    // some points.
    const PolyBezier far = Straight({{0, 0, 0}, {1e30f, 0, 0}}, false);
    EXPECT_FALSE(far.CalculateEvenlySpacedPoints(Matrix4x4::Identity(), 1, false).empty());
}

TEST(PolyBezierCollection, FindsCurvesByNameAndNoNameAsTheEmptyName) {
    PolyBezierCollection collection;
    collection.curves.resize(3);
    collection.curves[0].name = "interactionPoint";
    collection.curves[2].name = "interactionPoint";
    // Curves 0 and 2 share this name, and the first in order wins.
    EXPECT_EQ(collection.GetByName("interactionPoint"), &collection.curves[0]);
    EXPECT_EQ(collection.GetByName(std::nullopt), &collection.curves[1]);
    EXPECT_EQ(collection.GetByName(""), &collection.curves[1]);
    EXPECT_EQ(collection.GetByName("path"), nullptr);
    collection.curves[1].name = "path";
    // Renaming curve 1 leaves no curve with an empty name, and the lookup then gives null instead
    // of falling back to another curve.
    EXPECT_EQ(collection.GetByName(std::nullopt), nullptr);
}

}  // namespace
}  // namespace tamrows::client
