/*
 * Checks the MathUtils helpers and Matrix2x2 against results worked out by hand. The larger groups
 * are tables: each row holds the inputs or a deferred call with its expected result, and one loop
 * runs the rows and names the failing one. Vector results that pass through trigonometry or
 * division are compared through the two ExpectNear overloads, while rectangles and boxes built
 * from small whole numbers are compared exactly. The tests share no mutable state and can run in
 * any order.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "client/visuals/math/math_utils.h"
#include "client/visuals/math/matrix2x2.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {
namespace {

using engine::math::Box;
using engine::math::Rect;
using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

// The helpers report a miss with −kInf and an invalid position with +kInf, so both signs are
// expected below.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A failure is reported at the lines in here, not at the caller, so `what` has to identify the
// case. The checks are non-fatal: a wrong x still lets y be compared.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
}

// Same tolerance as the 2-D overload; the type of the first two arguments picks between them.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

// Covers helpers with a scalar result: angles, easing curves, distances, projections and the turn
// test.
TEST(MathHelpers, ScalarHelpersMatchHandWorkedValues) {
    // Wrapping the call in a function lets helpers with different parameter lists share one table.
    // The result is converted to float, which the integer CCW row does explicitly.
    struct Case {
        const char* what;
        std::function<float()> compute;
        float expected;
    };
    // Some rows traced: the point (3, 5, 4) has ground length √(9 + 16) = 5 and height 5, hence 45
    // degrees. Proportion midway is 10 + 10 × 1/4 = 12.5. For the segments beyond their ends the
    // closest points are (1, 0) and (3, 1), so the squared distance is 4 + 1 = 5. The integer CCW
    // has the cross product 2 × 3 = 6, negated because that turn is counter-clockwise.
    const Case cases[] = {
        {"Angle of a short ground vector is the default", [] { return MathUtils::Angle(Vector3{0, 0, 0.05f}, 7); }, 7},
        {"Angle of +x is 90", [] { return MathUtils::Angle(Vector3{1, 0, 0}, 0); }, 90},
        {"Angle of −z is 180", [] { return MathUtils::Angle(Vector3{0, 5, -1}, 0); }, 180},
        {"2-D Angle of (−1, 0) is −90", [] { return MathUtils::Angle(Vector2{-1, 0}, 0); }, -90},
        {"2-D Angle of the zero vector is the default", [] { return MathUtils::Angle(Vector2{}, 3); }, 3},
        {"VerticalAngle of (3, 4, 4)... lifted by 45", [] { return MathUtils::VerticalAngle(Vector3{3, 5, 4}); }, 45},
        {"NormalizeAngle 190 → −170", [] { return MathUtils::NormalizeAngle(190); }, -170},
        {"NormalizeAngle −190 → 170", [] { return MathUtils::NormalizeAngle(-190); }, 170},
        {"NormalizeAngle 540 → 180", [] { return MathUtils::NormalizeAngle(540); }, 180},
        {"NormalizeAngle −725 → −5", [] { return MathUtils::NormalizeAngle(-725); }, -5},
        {"Mod −1 by 3 is 2", [] { return MathUtils::Mod(-1, 3); }, 2},
        {"Mod 7 by 3 is 1", [] { return MathUtils::Mod(7, 3); }, 1},
        {"LoopAngle 270 → −90", [] { return MathUtils::LoopAngle(270); }, -90},
        {"LoopAngle −200 → 160", [] { return MathUtils::LoopAngle(-200); }, 160},
        {"LoopAngle 600 takes one step only", [] { return MathUtils::LoopAngle(600); }, 240},
        {"Rad2Deg of π", [] { return MathUtils::Rad2Deg(3.14159265f); }, 180},
        {"FadeInOut plateau", [] { return MathUtils::FadeInOut(0.5f); }, 1},
        {"FadeInOut at 0.05 is the smooth step of 0.5", [] { return MathUtils::FadeInOut(0.05f); }, 0.5f},
        {"FadeInOut at 0.95", [] { return MathUtils::FadeInOut(0.95f); }, 0.5f},
        {"FadeInOut before the start", [] { return MathUtils::FadeInOut(-1); }, 0},
        {"QuadEase 0.25", [] { return MathUtils::QuadEase(0.25f); }, 0.125f},
        {"QuadEase 0.75", [] { return MathUtils::QuadEase(0.75f); }, 0.875f},
        {"QuadEaseIn 0.5", [] { return MathUtils::QuadEaseIn(0.5f); }, 0.75f},
        {"QuadEaseOut 0.5", [] { return MathUtils::QuadEaseOut(0.5f); }, 0.25f},
        {"Proportion midway", [] { return MathUtils::Proportion(10, 20, 0, 4, 1); }, 12.5f},
        {"Proportion clamps above", [] { return MathUtils::Proportion(10, 20, 0, 4, 9); }, 20},
        {"Proportion with equal ends is a", [] { return MathUtils::Proportion(10, 20, 3, 3, 9); }, 10},
        {"DistancePointLine is signed", [] { return MathUtils::DistancePointLine({0, 2}, {-1, 0}, {1, 0}); }, -2},
        {"DistancePointLine other side", [] { return MathUtils::DistancePointLine({0, -2}, {-1, 0}, {1, 0}); }, 2},
        {"Point to segment, beyond the end", [] { return MathUtils::SquareDistancePointSegment({3, 1}, {0, 0}, {2, 0}); }, 2},
        {"Point to a zero-length segment", [] { return MathUtils::SquareDistancePointSegment({3, 4}, {0, 0}, {0, 0}); }, 25},
        {"Crossing segments", [] { return MathUtils::SquareDistanceBetweenSegments({-1, 0}, {1, 0}, {0, -1}, {0, 1}); }, 0},
        {"T-gap of segments", [] { return MathUtils::SquareDistanceBetweenSegments({-1, 0}, {1, 0}, {0, 2}, {0, 5}); }, 4},
        {"Both beyond their ends", [] { return MathUtils::SquareDistanceBetweenSegments({0, 0}, {1, 0}, {3, 1}, {3, 5}); }, 5},
        {"Parallel, overlapping", [] { return MathUtils::SquareDistanceBetweenSegments({0, 0}, {4, 0}, {1, 3}, {2, 3}); }, 9},
        {"Parallel, behind the start", [] { return MathUtils::SquareDistanceBetweenSegments({-5, 1}, {-3, 1}, {0, 0}, {2, 0}); }, 10},
        {"Parallel, a degenerate b", [] { return MathUtils::SquareDistanceBetweenSegments({0, 0}, {4, 0}, {2, 3}, {2, 3}); }, 9},
        {"CompareNormals of parallel vectors", [] { return MathUtils::CompareNormals({1, 2, 3}, {2, 4, 6}); }, 0},
        {"CompareNormals at a right angle", [] { return MathUtils::CompareNormals({2, 0, 0}, {0, 0, 3}); }, 1},
        {"ProjectParam onto a zero target", [] { return MathUtils::ProjectParam(Vector2{1, 1}, Vector2{}); }, 0},
        {"ProjectParam along t0 → t1", [] { return MathUtils::ProjectParam(Vector2{3, 7}, Vector2{1, 0}, Vector2{5, 0}); }, 0.5f},
        {"ProjectParam 3-D", [] { return MathUtils::ProjectParam(Vector3{1, 2, 3}, Vector3{0, 0, 2}); }, 1.5f},
        {"CCW of a clockwise turn is positive", [] { return MathUtils::CCW(Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 0}); }, 1},
        {"CCW in integers", [] { return float(MathUtils::CCW(Vector2Int{0, 0}, Vector2Int{2, 0}, Vector2Int{0, 3})); }, -6},
    };
    // The tolerance is absolute and wider than in ExpectNear, because angles up to 240 carry
    // larger float errors than unit vectors.
    for (const Case& c : cases) EXPECT_NEAR(c.compute(), c.expected, 1e-4) << c.what;
}

// Covers helpers with a vector result, and fixes the turning direction of each heading convention.
TEST(MathHelpers, VectorHelpersMatchHandWorkedValues) {
    struct Case {
        const char* what;
        std::function<Vector3()> compute;
        Vector3 expected;
    };
    // The sine and cosine of 45 degrees: a unit vector raised by 45 degrees has h as its height
    // and h as its ground length.
    const float h = std::sqrt(0.5f);
    // The first two rows pin a difference that is easy to trip over: heading 90 is +x for X0Z but
    // −x for the 2-D XZ. The 3-D Ortho maps (x, z) to (−z, x), the opposite turn to the 2-D Ortho,
    // which maps (0, 1) to (1, 0).
    const Case cases[] = {
        {"X0Z(90) points along +x", [] { return MathUtils::X0Z(90); }, {1, 0, 0}},
        {"XZ(90) as a ground point is −x", [] { return MathUtils::ToXZ(MathUtils::XZ(90.0f)); }, {-1, 0, 0}},
        {"ToXZ(0, 45)", [] { return MathUtils::ToXZ(0, 45); }, {0, h, h}},
        {"ToXZ(90, 0, 3)", [] { return MathUtils::ToXZ(90, 0, 3); }, {3, 0, 0}},
        {"ToRotation(90) looks along +x", [] { return MathUtils::ToRotation(90) * Vector3{0, 0, 1}; }, {1, 0, 0}},
        {"ToRotation(90, 45) looks up-right", [] { return MathUtils::ToRotation(90, 45) * Vector3{0, 0, 1}; }, {h, h, 0}},
        {"ToRotation keeps the world's up", [] { return MathUtils::ToRotation(30) * Vector3{0, 1, 0}; }, {0, 1, 0}},
        {"XZY", [] { return MathUtils::XZY({1, 2, 3}); }, {1, -3, 2}},
        {"WithY", [] { return MathUtils::WithY({1, 2, 3}, 9); }, {1, 9, 3}},
        {"WithZ", [] { return MathUtils::WithZ({1, 2, 3}, 9); }, {1, 2, 9}},
        {"WithXZ", [] { return MathUtils::WithXZ({1, 2, 3}, 7, 8); }, {7, 2, 8}},
        {"Ortho of 3-D turns about up", [] { return MathUtils::Ortho(Vector3{1, 5, 2}); }, {-2, 0, 1}},
        {"OrthoNormal of a tiny vector is zero", [] { return MathUtils::OrthoNormal(Vector3{1e-6f, 0, 0}); }, {0, 0, 0}},
        {"Project onto a 3-D line", [] { return MathUtils::Project(Vector3{2, 5, 0}, Vector3{0, 0, 0}, Vector3{4, 0, 0}); }, {2, 0, 0}},
        {"Project is not clamped", [] { return MathUtils::Project(Vector3{9, 1, 0}, Vector3{0, 0, 0}, Vector3{4, 0, 0}); }, {9, 0, 0}},
    };
    for (const Case& c : cases) ExpectNear(c.compute(), c.expected, c.what);

    ExpectNear(MathUtils::WorldToFieldPos({2, 3}), {4, 2}, "WorldToFieldPos");
    ExpectNear(MathUtils::Rotate({1, 0}, 90, 2), {0, 2}, "Rotate turns counter-clockwise and scales");
    // The direction need not have unit length: the parameter is 6 / 4 = 1.5, and 1.5 × (2, 0) =
    // (3, 0).
    ExpectNear(MathUtils::Project(Vector2{3, 3}, Vector2{2, 0}), {3, 0}, "Project onto a direction");
    int a = 1, b = 2;
    MathUtils::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(std::isinf(MathUtils::InvalidVector3.x) && MathUtils::InvalidVector3.x > 0);
    // Exact comparison is needed here: a difference of two infinities is NaN, which a tolerance
    // check would reject.
    EXPECT_EQ(MathUtils::InvalidVector3, (Vector3{kInf, kInf, kInf}));
}

// Builds a parent and a child to show that the parent's rotation takes part in the heading.
TEST(MathHelpers, AngleOfATransformIsItsWorldHeading) {
    engine::core::ObjectTable table;
    engine::core::SceneObject& root = table.Create("root");
    engine::core::SceneObject& child = table.Create("child", &root);
    root.SetRotation(engine::math::Quaternion::FromEuler(0, 100, 0));
    // Relative to the parent, so the turns about the vertical axis add up: 100 + 300.
    child.localRotation = engine::math::Quaternion::FromEuler(0, 300, 0);
    // Reading just the child's local rotation would give 300 and fail. The tolerance is wider
    // because the angle passes through quaternions and back.
    EXPECT_NEAR(MathUtils::Angle(child), 40, 1e-3);  // 400 folded into [0, 360)
}

// coneAngle is the full width of the cone, so a target is inside when its heading differs from
// midAngle by less than half of it.
TEST(MathHelpers, ConeTestUsesTheWrappedHeadingDifference) {
    struct Case {
        Vector3 target;
        float midAngle, coneAngle;
        bool inside;
    };
    // Row three: heading 0 against 350 differs by 10 after wrapping, below the half-width of 15;
    // without wrapping it would be 350. A target directly behind differs by 180, which lies
    // between the half-widths 179.5 and 180.5 of the two wide cones.
    const Case cases[] = {
        {{1, 0, 0}, 90, 10, true},      // dead centre
        {{1, 0, 0}, 96, 10, false},     // 6 off a half-width of 5
        {{0, 0, 1}, 350, 30, true},     // across the 0/360 seam
        {{0, 0, 1}, -355, 30, true},    // a mid-angle below −360 wraps too
        {{0, 0, -1}, 0, 359, false},    // directly behind lies outside an almost full cone
        {{0, 0, -1}, 0, 361, true},     // and inside a full one
        {{1, 0, 0}, 95, 10, false},     // exactly on the edge: strict
    };
    for (const Case& c : cases) {
        // The apex is the origin, so the target vector is also the direction whose heading is
        // tested.
        EXPECT_EQ(MathUtils::InCone(c.target, Vector3{}, c.midAngle, c.coneAngle), c.inside)
            << c.target.x << "," << c.target.z << " mid " << c.midAngle;
    }
}

// Line helpers return parameters along the given vectors, not distances; the expected numbers
// depend on the length of those vectors.
TEST(MathHelpers, LineIntersectionsAndCircleHits) {
    float la = 0, lb = 0;
    // Fatal on failure, since la and lb mean nothing without a hit. The lines cross at (1, 0): a
    // quarter of the way along the first and halfway along the second.
    ASSERT_TRUE(MathUtils::IntersectLines({0, 0}, {4, 0}, {1, -1}, {1, 1}, 0.0001f, la, lb));
    EXPECT_FLOAT_EQ(la, 0.25f);
    EXPECT_FLOAT_EQ(lb, 0.5f);
    EXPECT_FALSE(MathUtils::IntersectLines({0, 0}, {4, 0}, {0, 1}, {4, 1}, 0.0001f, la, lb));
    // Parallel lines must overwrite the results of the previous call, so stale parameters cannot
    // pass for a hit.
    EXPECT_EQ(la, -kInf);
    EXPECT_EQ(lb, -kInf);
    // The second and fourth arguments are directions, not end points: (0, 0) + 2 × (1, 1) and (4,
    // 0) + 2 × (−1, 1) meet at (2, 2).
    ExpectNear(MathUtils::GetLineIntersection({0, 0}, {1, 1}, {4, 0}, {-1, 1}), {2, 2}, "GetLineIntersection");
    // This helper has no success flag; for parallel directions the caller has to test the result
    // for being finite.
    EXPECT_FALSE(std::isfinite(MathUtils::GetLineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 0}).x));

    struct Case {
        Vector2 l0, delta, center;
        float radius;
        bool hit;
        float enter, exit;
    };
    // enter and exit count multiples of delta. From x = −5 the circle spans −2 to 2, so unit steps
    // give 3 and 7 and steps of 2 give 1.5 and 3.5. A negative enter means the entry point lies
    // behind the start.
    const Case cases[] = {
        {{-5, 0}, {1, 0}, {0, 0}, 2, true, 3, 7},
        {{-5, 0}, {2, 0}, {0, 0}, 2, true, 1.5f, 3.5f},
        {{0, 0}, {1, 0}, {0, 0}, 1, true, -1, 1},  // starting inside
        {{-5, 3}, {1, 0}, {0, 0}, 2, false, -kInf, -kInf},
        {{-5, 0}, {0, 0}, {0, 0}, 2, false, -kInf, -kInf},  // no direction: a miss, not a NaN
    };
    for (const Case& c : cases) {
        // Starting from 0 shows that a miss writes −kInf itself.
        float enter = 0, exit = 0;
        EXPECT_EQ(MathUtils::LineCircleIntersection(c.l0, c.delta, c.center, c.radius, enter, exit), c.hit);
        EXPECT_FLOAT_EQ(enter, c.enter);
        EXPECT_FLOAT_EQ(exit, c.exit);
    }
}

// Rectangles are written as x, y, width, height.
TEST(MathHelpers, Rectangles) {
    // The flag starts a new rectangle: the old one is dropped, leaving zero size at the point.
    EXPECT_EQ(MathUtils::Encapsulate(Rect{9, 9, 9, 9}, {1, 2}, true), (Rect{1, 2, 0, 0}));
    // x now runs from −1 to 1 and y from 2 to 5, hence the size 2 by 3.
    EXPECT_EQ(MathUtils::Encapsulate(Rect{1, 2, 0, 0}, {-1, 5}, false), (Rect{-1, 2, 2, 3}));
    EXPECT_EQ(MathUtils::Encapsulate(Rect{0, 0, 2, 2}, {1, 1}, false), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(MathUtils::ToFloatRect(RectInt{1, -2, 3, 4}), (Rect{1, -2, 3, 4}));
    EXPECT_EQ(MathUtils::Scale(Rect{1, 2, 3, 4}, 2), (Rect{2, 4, 6, 8}));
    EXPECT_EQ(MathUtils::Scale(Rect{1, 2, 3, 4}, 2, 10), (Rect{2, 20, 6, 40}));
    // The centre (2, 1) stays in place while the size doubles, so the corner moves to (2 − 4, 1 −
    // 2).
    EXPECT_EQ(MathUtils::MultiplySize(Rect{0, 0, 4, 2}, 2), (Rect{-2, -1, 8, 4}));
    // The second size component stays negative: the first point remains the origin, and no corners
    // are swapped.
    EXPECT_EQ(MathUtils::RectFromTwoPoints({1, 1}, {4, -1}), (Rect{1, 1, 3, -2}));

    struct Case {
        RectInt a, b;
        bool intersects, contains;
    };
    // `contains` means that a holds b. The fourth b reaches from 3 to 5 and so overlaps a but
    // sticks out past 4.
    const Case cases[] = {
        {{0, 0, 4, 4}, {4, 0, 2, 2}, false, false},  // sharing an edge only
        {{0, 0, 4, 4}, {0, 0, 4, 4}, true, true},    // itself
        {{0, 0, 4, 4}, {1, 1, 2, 2}, true, true},
        {{0, 0, 4, 4}, {3, 3, 2, 2}, true, false},
        {{4, 4, -4, -4}, {1, 1, 2, 2}, true, true},  // negative sizes are normalised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtils::Intersects(c.a, c.b), c.intersects) << c.b.x << "," << c.b.y;
        EXPECT_EQ(MathUtils::Contains(c.a, c.b), c.contains) << c.b.x << "," << c.b.y;
    }

    // The all-zero box stands for "not set yet".
    Box bounds{};
    MathUtils::EncapsulateOrSet(bounds, Box{{5, 5, 5}, {1, 1, 1}});
    EXPECT_EQ(bounds, (Box{{5, 5, 5}, {1, 1, 1}}));  // an unset box takes the other, not the origin too
    MathUtils::EncapsulateOrSet(bounds, Box{{0, 5, 5}, {1, 1, 1}});
    // Boxes are centre and half-size: x spans −1 to 1 joined with 4 to 6, while y and z stay 4 to
    // 6.
    EXPECT_EQ(bounds.min(), (Vector3{-1, 4, 4}));
    EXPECT_EQ(bounds.max(), (Vector3{6, 6, 6}));
}

// m has the determinant 1 × 4 − 2 × 3 = −2, so it can be inverted.
TEST(MathHelpers, Matrix2x2MapsRotatesAndInverts) {
    const Matrix2x2 m{1, 2, 3, 4};
    EXPECT_EQ((m * Vector2{1, 1}), (Vector2{3, 7}));
    const Matrix2x2 inverse = m.Inverse();
    // m sends (5, −2) to (1, 7), and the inverse (−2, 1, 1.5, −0.5) sends that back.
    ExpectNear(inverse * (m * Vector2{5, -2}), {5, -2}, "inverse undoes the map");
    ExpectNear(Matrix2x2::RotateScale(90, 2) * Vector2{1, 0}, {0, 2}, "RotateScale turns counter-clockwise");
    // The determinant is 4 − 4 = 0, so p00 becomes 4 / 0, an infinity.
    EXPECT_FALSE(std::isfinite(Matrix2x2{1, 2, 2, 4}.Inverse().p00));  // singular
}

}  // namespace
}  // namespace tamrows::client
