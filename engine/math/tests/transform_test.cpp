/*
 * Checks quaternions and 4x4 matrices against hand-worked rotations, projections and inverses.
 * Together the cases pin the conventions that other code depends on: the turning direction, the
 * order of Euler angles, the order of products and the depth range of -1 to 1. A sign or order
 * changed in one place shows up here as a wrong axis, not as a small error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

namespace engine::math {
namespace {

// Compares axis by axis. The checks are non-fatal, so a mismatch on one axis does not hide the
// others.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(QuaternionTest, TurnsVectors) {
    struct Case {
        Quaternion rotation;
        Vector3 v;
        Vector3 expected;
    };
    // The two-axis rows tell the orders apart. With (90, 90, 0), turning about x first takes z to
    // -y, which the y turn leaves alone; turning about y first would end at +x. The last row
    // builds the same rotation as a product, whose right factor applies first.
    const Case cases[] = {
        {Quaternion::FromEuler(30, 0, 0), {0, 0, 1}, {0, -0.5f, 0.8660254f}},
        {Quaternion::FromEuler(0, 45, 0), {1, 0, 0}, {0.7071068f, 0, -0.7071068f}},
        {Quaternion::FromAxisAngle({0, 2, 0}, 45), {1, 0, 0}, {0.7071068f, 0, -0.7071068f}},
        {Quaternion::FromAxisAngle({0, 0, 1}, 90), {1, 0, 0}, {0, 1, 0}},
        {Quaternion::FromAxisAngle({0, 0, 0}, 90), {1, 2, 3}, {1, 2, 3}},
        // Two axes at once: z applies first, then x, then y.
        {Quaternion::FromEuler(90, 90, 0), {0, 0, 1}, {0, -1, 0}},
        {Quaternion::FromEuler(0, 90, 90), {1, 0, 0}, {0, 1, 0}},
        {Quaternion::FromEuler(90, 0, 90), {1, 0, 0}, {0, 0, 1}},
        {Quaternion::FromEuler(0, 90, 0) * Quaternion::FromEuler(90, 0, 0), {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(c.rotation * c.v, c.expected);
        // Turning and turning back must restore the vector; the looser tolerance allows for the
        // rounding of two rotations.
        ExpectNear(c.rotation.Inverse() * (c.rotation * c.v), c.v, 1e-5f);
    }
}

TEST(QuaternionTest, ToEulerReadsDegreesInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    // A rotation has a second set of angles, (180 - x, y + 180, z + 180): (10, 20, 30) equals
    // (170, 200, 210). The rows keep x within 90 degrees of zero, and that is the set expected
    // back.
    const Case cases[] = {
        {{-30, 0, 0}, {330, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 200, 300}, {45, 200, 300}},
        {{0, 160, 0}, {0, 160, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::FromEuler(c.euler.x, c.euler.y, c.euler.z).ToEuler();
        ExpectNear(e, c.expected, 2e-3f);
        for (float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            // The strict bound matters for tiny negative angles: -1e-6 + 360 rounds to exactly 360
            // in a float.
            EXPECT_LT(angle, 360.0f);
        }
    }
}

TEST(ProjectionTest, PerspectiveEntries) {
    // With near 10 and far 200, the depth entries are -(200 + 10) / 190 and -2·200·10 / 190. The
    // -1 in the last row makes w equal to -z, so the visible side is negative z.
    const Matrix4x4 m = Matrix4x4::Perspective(5, 16.0f / 9.0f, 10, 200);
    Matrix4x4 expected;
    // Worked out in double from half the field of view, 2.5 degrees, so the reference adds almost
    // no rounding of its own.
    const double m11 = 1.0 / std::tan(2.5 * 3.14159265358979 / 180.0);
    expected(1, 1) = static_cast<float>(m11);
    expected(0, 0) = static_cast<float>(m11 * 9.0 / 16.0);
    expected(2, 2) = -210.0f / 190.0f;
    expected(2, 3) = -4000.0f / 190.0f;
    expected(3, 2) = -1;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The tolerance is relative to the expected entry, so where 0 is expected the entry
            // must be exactly 0.
            EXPECT_NEAR(m(r, c), expected(r, c), 2e-6f * std::fabs(expected(r, c))) << r << "," << c;
        }
    }
    // The near and far planes land on depth −1 and 1.
    EXPECT_NEAR(m.MapPoint({0, 0, -10}).z, -1.0f, 1e-6f);
    EXPECT_NEAR(m.MapPoint({0, 0, -200}).z, 1.0f, 1e-5f);
}

TEST(ProjectionTest, OrthoMapsCorners) {
    struct Case {
        float w, h;
    };
    for (const Case c : {Case{1920, 1080}, Case{750, 1334}, Case{1, 1}}) {
        // Maps a w by h area with its origin at the lower left to -1..1, as for pixel coordinates.
        const Matrix4x4 m = Matrix4x4::Ortho(0, c.w, 0, c.h, -100, 100);
        ExpectNear(m.MapPoint({0, 0, 0}), {-1, -1, 0});
        ExpectNear(m.MapPoint({c.w, c.h, 0}), {1, 1, 0});
        ExpectNear(m.MapPoint({c.w / 2, c.h / 2, 100}), {0, 0, -1});  // z = −near
    }
}

TEST(ProjectionTest, OrthoWithNegatedThirdColumnLooksAlongPlusZ) {
    Matrix4x4 m = Matrix4x4::Ortho(-0.25f, 0.25f, -0.25f, 0.25f, 1, 3);
    // Negating the column that multiplies z mirrors the view direction and leaves the translation
    // alone. Depths 1, 2 and 3 on the positive side then map to -1, 0 and 1.
    for (int r = 0; r < 4; ++r) m(r, 2) = -m(r, 2);
    struct Case {
        Vector3 p;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 2}, {0, 0, 0}},
        {{0, 0, 1}, {0, 0, -1}},
        {{0.25f, -0.25f, 3}, {1, -1, 1}},
    };
    for (const Case& c : cases) ExpectNear(m.MapPoint(c.p), c.expected);
}

TEST(MatrixTest, ComposeTimesInverseIsIdentity) {
    struct Case {
        Vector3 translation, euler, scale;
    };
    // Covers uneven scale, a mirroring scale of -1 and a scale of 0.01. The last has a determinant
    // of only 1e-6 and must still be inverted, so a coarse threshold for singular matrices would
    // fail here.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{0, -1.65f, 2}, {0, 160, 0}, {1, 1, 1}},
        {{3, -2, 5}, {30, 45, 60}, {2, 0.5f, 3}},
        {{-10, 4, 0.5f}, {-80, 200, 10}, {-1, 1, 1}},
        {{100, 0, -50}, {90, 0, 0}, {0.01f, 0.01f, 0.01f}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromEuler(c.euler.x, c.euler.y, c.euler.z);
        const Matrix4x4 m = Matrix4x4::Compose(c.translation, q, c.scale);
        const Matrix4x4 product = m * m.Inverse();
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) EXPECT_NEAR(product(r, col), r == col ? 1.0f : 0.0f, 1e-5f);
        }
        // Compose scales, turns, then moves.
        const Vector3 p{1, 2, 3};
        ExpectNear(m.MapPoint(p),
                   q * Vector3{p.x * c.scale.x, p.y * c.scale.y, p.z * c.scale.z} + c.translation, 1e-4f);
        // A direction takes the scale and rotation but not the translation.
        ExpectNear(m.MapDirection({0, 0, 1}), q * Vector3{0, 0, c.scale.z}, 1e-5f);
    }
}

TEST(MatrixTest, SingularInverseIsZero) {
    Matrix4x4 nan = Matrix4x4::Identity();
    nan(1, 2) = std::numeric_limits<float>::quiet_NaN();
    // The matrices fail in different ways: all zero, one axis scaled to 0, one group of four
    // entries twice another, and a NaN entry.
    const Matrix4x4 singular[] = {
        Matrix4x4{},
        Matrix4x4::Compose({1, 2, 3}, Quaternion::FromEuler(10, 20, 30), {1, 0, 1}),
        Matrix4x4{{1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}},
        nan,
    };
    // Exact equality also rules out NaN in the result, since NaN compares unequal to everything.
    for (const Matrix4x4& m : singular) EXPECT_EQ(m.Inverse(), Matrix4x4{});
}

// Each call makes one divisor of the projection zero, such as far - near or right - left. The text
// is searched for in the error output, so the assertion message must keep naming the argument.
TEST(ProjectionDeathTest, BadArgumentsAssertByName) {
    EXPECT_DEATH(Matrix4x4::Perspective(60, 1, 5, 5), "near");
    EXPECT_DEATH(Matrix4x4::Perspective(60, 0, 1, 10), "aspect");
    EXPECT_DEATH(Matrix4x4::Perspective(0, 1, 1, 10), "fovY");
    EXPECT_DEATH(Matrix4x4::Ortho(0, 1, 0, 1, 2, 2), "near");
    EXPECT_DEATH(Matrix4x4::Ortho(1, 1, 0, 1, 0, 2), "left");
    EXPECT_DEATH(Matrix4x4::Ortho(0, 1, 3, 3, 0, 2), "bottom");
}

}  // namespace
}  // namespace engine::math
