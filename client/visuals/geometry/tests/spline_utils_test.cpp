#include "client/visuals/geometry/spline_utils.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace tamrows::client {
namespace {

using SplineUtils::DirectedCircle;
using SplineUtils::DubinsEndpointInput;
using SplineUtils::DubinsPathSegment;
using engine::math::Vector2;

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

TEST(SplineUtils, DeltaAngleSweepsInTheCircleDirection) {
    struct Case {
        float r, start, end, delta;
    };
    const Case cases[] = {
        {2, 1, 1, 0},
        {-2, 1, 1, kTwoPi},
        {1, 0, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2},
        {-1, 0, std::numbers::pi_v<float> / 2, 3 * std::numbers::pi_v<float> / 2},
        {1, 1, 0, kTwoPi - 1},  // wrapped into [0, 2π)
        {1, 0, 7 * kTwoPi + 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const DubinsPathSegment segment{DirectedCircle({0, 0}, c.r), c.start, c.end};
        EXPECT_NEAR(segment.deltaAngle(), c.delta, 1e-4) << c.r << " " << c.start << " " << c.end;
        EXPECT_NEAR(segment.Length(), std::fabs(c.r) * c.delta, 1e-4);
    }
    // A negative radius puts the point on the opposite side.
    const DubinsPathSegment arc{DirectedCircle({1, 1}, -2), 0, std::numbers::pi_v<float> / 2};
    EXPECT_NEAR(arc.startPostition().x, -1, 1e-6);
    EXPECT_NEAR(arc.endPosition().y, -1, 1e-6);
}

// The total length of a connection: both arcs and the straight part between them.
float PathLength(const DubinsPathSegment& from, const DubinsPathSegment& to) {
    return from.Length() + engine::math::Distance(from.endPosition(), to.startPostition()) + to.Length();
}

TEST(SplineUtils, EndsFacingEachOtherOnOneLineConnectOverTheirDistance) {
    DubinsPathSegment from, to;
    SplineUtils::GenerateDubinsPathParameters({{0, 0}, {1, 0}, 2}, {{10, 0}, {1, 0}, 3}, from, to, true);
    EXPECT_NEAR(PathLength(from, to), 10, 1e-4);
    EXPECT_NEAR(from.Length(), 0, 1e-5);
    EXPECT_NEAR(to.Length(), 0, 1e-5);
    EXPECT_NEAR(from.startPostition().x, 0, 1e-5);
    EXPECT_NEAR(to.endPosition().x, 10, 1e-5);
}

TEST(SplineUtils, ConnectionLeavesAndReachesTheEndsAlongTheirTangents) {
    struct Case {
        DubinsEndpointInput from, to;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, 1}, {{5, 5}, {0, 1}, 1}},
        {{{0, 0}, {1, 0}, 1}, {{0, 6}, {-1, 0}, 2}},  // a U-turn
        {{{2, -3}, {0, 2}, 0.5f}, {{-4, 1}, {1, 1}, 1.5f}},
    };
    for (const Case& c : cases) {
        DubinsPathSegment from, to;
        SplineUtils::GenerateDubinsPathParameters(c.from, c.to, from, to, false);
        EXPECT_NEAR(from.startPostition().x, c.from.position.x, 1e-4);
        EXPECT_NEAR(from.startPostition().y, c.from.position.y, 1e-4);
        EXPECT_NEAR(to.endPosition().x, c.to.position.x, 1e-4);
        EXPECT_NEAR(to.endPosition().y, c.to.position.y, 1e-4);
        EXPECT_NEAR(std::fabs(from.circle.r), c.from.radius, 1e-6);
        EXPECT_NEAR(std::fabs(to.circle.r), c.to.radius, 1e-6);
        // The straight part is tangent to both circles: perpendicular to the radius at each end.
        const Vector2 line = to.startPostition() - from.endPosition();
        EXPECT_NEAR(engine::math::Dot(line, from.endPosition() - from.circle.center), 0, 1e-3);
        EXPECT_NEAR(engine::math::Dot(line, to.startPostition() - to.circle.center), 0, 1e-3);
        EXPECT_LE(PathLength(from, to), engine::math::Distance(c.from.position, c.to.position) + 2 * kTwoPi * 2);
    }
}

TEST(SplineUtils, WithEveryCandidateSkippedOnlyTheKeptAnglesAreSet) {
    // The same point and direction with radii 2 and 3: every candidate's circles touch exactly,
    // and rounding leaves each pair just too close for a common tangent.
    const DubinsEndpointInput from{{0.3f, 0.7f}, {0.997620463f, 0.0689452663f}, 2};
    const DubinsEndpointInput to{{0.3f, 0.7f}, {0.997620463f, 0.0689452663f}, 3};
    DubinsPathSegment outFrom{DirectedCircle({5, 5}, 5), 5, 5}, outTo = outFrom;
    SplineUtils::GenerateDubinsPathParameters(from, to, outFrom, outTo, true);
    const float alpha = std::atan2(-0.997620463f, 0.0689452663f);
    EXPECT_NEAR(outFrom.startAngle, alpha, 1e-6);
    EXPECT_NEAR(outTo.endAngle, alpha, 1e-6);
    EXPECT_EQ(outFrom.circle.center, (Vector2{0, 0}));
    EXPECT_EQ(outFrom.circle.r, 0);
    EXPECT_EQ(outFrom.endAngle, 0);
    EXPECT_EQ(outTo.circle.center, (Vector2{0, 0}));
    EXPECT_EQ(outTo.circle.r, 0);
    EXPECT_EQ(outTo.startAngle, 0);
    // Not skipping, the too-close pairs are taken with a tangent of length 0.
    SplineUtils::GenerateDubinsPathParameters(from, to, outFrom, outTo, false);
    EXPECT_NE(outFrom.circle.r, 0);
    EXPECT_NE(outTo.circle.r, 0);
}

}  // namespace
}  // namespace tamrows::client
