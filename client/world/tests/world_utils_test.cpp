/*
 * Checks the camera's coordinate conversions against numbers worked out by hand: first the flat
 * projections of a point, then the rays built from it. Both tests rest on one geometry, a view
 * falling at 30°, under which one unit of height counts as √3 units of ground depth.
 */
#include "client/visuals/math/world_utils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(WorldUtils, ViewGroundAndFlatPositionsFollowTheThirtyDegreeView) {
    const float root3 = std::sqrt(3.0f);
    struct Case {
        Vector3 world;
        Vector2 view, ground, flat;
    };
    // The second row isolates height: one unit up gives √3 on the ground, half of that in the view
    // and −√3 in the flat position. The third mixes both axes, so a swapped sign or factor shows
    // up.
    const Case cases[] = {
        {{3, 0, 8}, {3, 4}, {3, 8}, {3, 8}},
        {{0, 1, 0}, {0, root3 / 2}, {0, root3}, {0, -root3}},
        {{-2, 2, 5}, {-2, (5 + 2 * root3) / 2}, {-2, 5 + 2 * root3}, {-2, 5 - 2 * root3}},
    };
    for (const Case& c : cases) {
        ExpectNear(WorldUtils::WorldToViewPos(c.world), c.view);
        ExpectNear(WorldUtils::WorldTo2dPos(c.world), c.ground);
        ExpectNear(WorldUtils::WorldToFlatPos(c.world), c.flat);
        // The view position at the point's own height leads back to it.
        const Vector3 back = WorldUtils::ViewToWorld(WorldUtils::WorldToViewPos(c.world), c.world.y);
        EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    }
}

TEST(WorldUtils, RaysRunAlongTheCameraAndMeetTheGroundAtTheGroundPosition) {
    const Vector3 p{4, 3, -6};
    const engine::math::Ray ray = WorldUtils::WorldToRay(p);
    // Along the ray to height 0: the ground point the camera sees behind p.
    const float t = ray.origin().y / -ray.direction().y;
    const Vector3 ground = ray.PointAt(t);
    ExpectNear({ground.x, ground.z}, WorldUtils::WorldTo2dPos(p));
    const engine::math::Ray fromView = WorldUtils::ViewToWorldRay(WorldUtils::WorldToViewPos(p));
    EXPECT_NEAR(fromView.origin().y, 40, 1e-4f);
    EXPECT_NEAR(engine::math::Dot(fromView.direction(), WorldUtils::CameraForward), 1, 1e-6f);
    // CameraUpward is CameraForward × (−1, 0, 0).
    const Vector3 up = engine::math::Cross(WorldUtils::CameraForward, Vector3{-1, 0, 0});
    EXPECT_NEAR(up.y, WorldUtils::CameraUpward.y, 1e-6f);
    EXPECT_NEAR(up.z, WorldUtils::CameraUpward.z, 1e-6f);
}

}  // namespace
}  // namespace tamrows::client
