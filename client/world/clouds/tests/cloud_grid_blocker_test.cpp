/*
 * Sends movement segments through a region with a fixed border and compares the guard id written
 * to the out parameter with the expected one. The path and point queries both answer false
 * throughout, so a crossing is reported but does not stop movement.
 */
#include "client/world/clouds/cloud_grid_blocker.h"

#include <gtest/gtest.h>

#include "client/world/entity/tests/support/entity_world.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

// A guarded border from (0, 0) to (4, 0) to (4, 4), open between (4, 4) and (0, 0).
TEST(CloudSceneRegion, ReportsTheGuardOfACrossedBorderAndNeverBlocks) {
    testing::EntityWorld w;
    EntityController& guard = w.Entity("Guard", SceneId{7});
    auto& guardBehaviour = guard.Owner().Add<testing::LogBehaviour>();
    engine::core::SceneObject& regionObject = w.world.table().Create("Region", w.root);
    auto& region = regionObject.Add<CloudSceneRegion>();
    region.border = {{0, 0}, {4, 0}, {4, 4}};

    struct Case {
        const char* what;
        Vector3 from, to;
        bool guarded;
        SceneId expected;
    };
    // Only x and z count: {2, 5, -1} to {2, -3, 1} passes z = 0 at x = 2, within the first edge.
    // {3, 0, 1} to {1, 0, 3} meets just the open diagonal, at (2, 2).
    const Case cases[] = {
        {"crossing the first edge (heights ignored)", {2, 5, -1}, {2, -3, 1}, true, SceneId{7}},
        {"crossing the second edge", {3, 0, 2}, {5, 0, 2}, true, SceneId{7}},
        {"crossing only the open closing edge", {3, 0, 1}, {1, 0, 3}, true, SceneId::None},
        {"ending on the edge", {2, 0, -1}, {2, 0, 0}, true, SceneId::None},
        {"clear of the border", {10, 0, 10}, {12, 0, 12}, true, SceneId::None},
        {"crossing without a guard", {2, 0, -1}, {2, 0, 1}, false, SceneId::None},
    };
    for (const Case& c : cases) {
        region.obstacle = c.guarded ? &guardBehaviour : nullptr;
        // 99 is neither the guard's 7 nor None, so a None result shows that the call wrote it.
        SceneId reported{99};
        EXPECT_FALSE(region.IsPathBlocked(c.from, c.to, reported)) << c.what;
        EXPECT_EQ(reported, c.expected) << c.what;
        SceneId untouched{99};
        EXPECT_FALSE(region.IsPointBlocked(c.from, untouched)) << c.what;
    }
    EXPECT_TRUE(region.notSaved) << "a region is left out of built scenes";
}

}  // namespace
}  // namespace tamrows::client
