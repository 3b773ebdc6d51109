/*
 * Checks plane and ray intersection, box growth and float rectangles with values worked out by
 * hand. The box and rectangle numbers are exactly representable in binary where they are compared
 * with ==.
 */
#include "engine/math/shapes.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(PlaneTest, IntersectHitBehindParallel) {
    struct Case {
        Plane plane;
        Ray ray;
        bool hit;
        float t;
    };
    // Ray normalises its direction, so t is a true distance: (0, -2, 0) from height 5 gives 5, not
    // 2.5. A plane behind the origin returns false but still reports its negative t.
    const Case cases[] = {
        {Plane({0, 1, 0}, {0, 0, 0}), Ray({0, 5, 0}, {0, -2, 0}), true, 5},
        {Plane({0, 1, 0}, {0, 0, 0}), Ray({0, 5, 0}, {0, 1, 0}), false, -5},
        {Plane({0, 1, 0}, {0, 0, 0}), Ray({0, 5, 0}, {1, 0, 0}), false, 0},
        {Plane({0, 0, 1}, {0, 0, 2}), Ray({1, 1, 0}, {0, 0, 1}), true, 2},
        {Plane({0, 0, 1}, {0, 0, 2}), Ray({0, 0, 2}, {0, 0, 1}), false, 0},  // starts on the plane
        {Plane({0, 0, 1}, {0, 0, 0}), Ray({0, 0, 0}, {0, 0, 0}), false, 0},  // no direction
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a parallel ray passes only if Intersect writes 0.
        float t = 99;
        EXPECT_EQ(c.plane.Intersect(c.ray, t), c.hit);
        EXPECT_NEAR(t, c.t, 1e-6f);
    }
    // The direction becomes (0, -0.707, 0.707), so the ray meets the ground at t = 3 / 0.707,
    // about 4.24, having moved 3 along z.
    const Ray slanted({0, 3, 0}, {0, -1, 1});
    float t = 0;
    ASSERT_TRUE(Plane({0, 1, 0}, {0, 0, 0}).Intersect(slanted, t));
    EXPECT_NEAR(slanted.PointAt(t).y, 0.0f, 1e-6f);
    EXPECT_NEAR(slanted.PointAt(t).z, 3.0f, 1e-5f);
}

TEST(BoxTest, EncapsulateGrowsToContain) {
    Box box = Box::FromMinMax({0, 0, 0}, {1, 1, 1});
    box.Encapsulate(Vector3{2, -1, 0.5f});
    EXPECT_EQ(box.min(), (Vector3{0, -1, 0}));
    EXPECT_EQ(box.max(), (Vector3{2, 1, 1}));
    box.Encapsulate(Vector3{1, 0, 0.5f});  // inside: unchanged
    EXPECT_EQ(box.max(), (Vector3{2, 1, 1}));
    // This box spans (-1, -1, 4) to (1, 1, 6), so only the lower x and upper z move.
    box.Encapsulate(Box{{0, 0, 5}, {1, 1, 1}});
    EXPECT_EQ(box.min(), (Vector3{-1, -1, 0}));
    EXPECT_EQ(box.max(), (Vector3{2, 1, 6}));
    EXPECT_EQ(box.centre, (Vector3{0.5f, 0, 3}));
}

TEST(RectTest, CornersAndContains) {
    // The negative width makes x run from 0 to 2; the lower edges are inside and the upper ones
    // outside.
    const Rect rect{2, 3, -2, 4};
    EXPECT_EQ(rect.min(), (Vector2{0, 3}));
    EXPECT_EQ(rect.max(), (Vector2{2, 7}));
    EXPECT_EQ(rect.centre(), (Vector2{1, 5}));
    EXPECT_TRUE(rect.Contains({0, 3}));
    EXPECT_FALSE(rect.Contains({2, 5}));
    EXPECT_FALSE(rect.Contains({1, 2.9f}));
}

}  // namespace
}  // namespace engine::math
