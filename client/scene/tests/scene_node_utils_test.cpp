/*
 * Checks how a box is worked out around a whole object tree and how marker components delete
 * things as they are added. The box tests place objects at known positions, change one source of
 * bounds at a time and compare world-space corners through one shared helper. The first test goes
 * down the order of preference: solid colliders, flat colliders, displays, then an empty box at
 * the object. Removal there is immediate, so the next calculation already sees the change. The
 * marker test watches its objects through references that turn null once the target is gone.
 */
#include "client/scene/scene_node_utils.h"

#include <gtest/gtest.h>

#include "client/scene/editor_only_markers.h"
#include "client/scene/tests/support/scene_world.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"

namespace tamrows::client {
namespace {

using engine::core::SceneObject;
using engine::math::Box;
using engine::math::Vector3;

class SceneNodeUtilsTest : public testing::SceneWorldTest {
protected:
    // A unit cube mesh from (-1, -1, -1) to (1, 1, 1), drawn by a display on `node`.
    engine::render::MeshDisplay& AddCubeDisplay(SceneObject& node) {
        // Two opposite corners are enough to give bounds from -1 to 1 on each axis; the third
        // vertex only completes a triangle. The mesh belongs to the fixture, so a second call
        // refills the same one.
        mesh.SetPositions({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}});
        mesh.SetIndices(0, {0, 1, 2});
        mesh.RecomputeBounds();
        auto& display = node.Add<engine::render::MeshDisplay>();
        display.mesh = &mesh;
        return display;
    }
    static void ExpectBox(const Box& box, Vector3 lo, Vector3 hi) {
        const Vector3 min = box.min(), max = box.max();
        EXPECT_NEAR(min.x, lo.x, 1e-5);
        EXPECT_NEAR(min.y, lo.y, 1e-5);
        EXPECT_NEAR(min.z, lo.z, 1e-5);
        EXPECT_NEAR(max.x, hi.x, 1e-5);
        EXPECT_NEAR(max.y, hi.y, 1e-5);
        EXPECT_NEAR(max.z, hi.z, 1e-5);
    }
    engine::render::Mesh mesh;
};

// Each step destroys the source that won the step before, so the order of the blocks matters.
TEST_F(SceneNodeUtilsTest, CollidersDefineTheBoxAloneAndNothingGivesAZeroBoxAtTheObject) {
    SceneObject& root = Create("Root");
    root.localPosition = {10, 0, 0};
    SceneObject& child = Create("Child", &root);
    child.localPosition = {0, 1, 0};
    AddCubeDisplay(root);
    auto& box = child.Add<engine::physics::SolidBox>();
    box.size = {2, 4, 2};
    // The collider's centre is at (10, 1, 0) and its half size is (1, 2, 1), so y runs from 1 - 2
    // = -1 to 1 + 2 = 3.
    ExpectBox(SceneNodeUtils::CalculateBounds(root), {9, -1, -1}, {11, 3, 1});

    // Flat colliders count only without solid ones.
    auto& flat = Create("Flat", &root).Add<engine::physics::FlatBox>();
    flat.size = {6, 6};
    // Had the flat box been merged in, x would run from 7 to 13; the unchanged result shows it is
    // ignored while a solid one exists.
    ExpectBox(SceneNodeUtils::CalculateBounds(root), {9, -1, -1}, {11, 3, 1});
    table().DestroyNow(&box);
    // Only the flat box is left: 10 ± 3 in x, 0 ± 3 in y and no thickness in z.
    ExpectBox(SceneNodeUtils::CalculateBounds(root), {7, -3, 0}, {13, 3, 0});

    // Without colliders the displays count; an inactive one only with includeInvisible.
    table().DestroyNow(&flat);
    ExpectBox(SceneNodeUtils::CalculateBounds(root), {9, -1, -1}, {11, 1, 1});

    SceneObject& empty = Create("Empty");
    empty.localPosition = {4, 5, 6};
    ExpectBox(SceneNodeUtils::CalculateBounds(empty), {4, 5, 6}, {4, 5, 6});
    SceneObject& hidden = Create("Hidden", &empty);
    hidden.Add<engine::physics::SolidBox>();
    hidden.SetActive(false);
    ExpectBox(SceneNodeUtils::CalculateBounds(empty), {4, 5, 6}, {4, 5, 6});
    // The inactive collider now counts. Its size was left at the default, one unit a side, which
    // gives half a unit around (4, 5, 6), and the height limit of 100 is too high to cut it.
    ExpectBox(SceneNodeUtils::CalculateBounds(empty, 100, true), {3.5f, 4.5f, 5.5f}, {4.5f, 5.5f, 6.5f});
}

TEST_F(SceneNodeUtilsTest, MaxHeightLowersTheTopAndKeepsTheBottom) {
    SceneObject& root = Create("Root");
    root.localPosition = {0, 1, 0};
    auto& box = root.Add<engine::physics::SolidBox>();
    box.centre = {0, 2, 0};
    box.size = {2, 6, 2};  // from 1 unit below the origin to 5 above it
    // The box spans y = 0 to 6 in the world. The limit is measured from the root's origin, not
    // from the bottom of the box, so the top becomes 1 + 2 = 3. With 10 the limit is at 11, above
    // the box, and nothing changes.
    ExpectBox(SceneNodeUtils::CalculateBounds(root, 2), {-1, 0, -1}, {1, 3, 1});
    ExpectBox(SceneNodeUtils::CalculateBounds(root, 10), {-1, 0, -1}, {1, 6, 1});
}

TEST_F(SceneNodeUtilsTest, EncapsulateBoundsTakesTheFirstBoxThenGrows) {
    // The starting box lies far away on purpose: if the first call grew it instead of replacing
    // it, the maximum would stay at 100.
    Box bounds{{100, 100, 100}, {0, 0, 0}};
    bool valid = false;
    SceneNodeUtils::EncapsulateBounds(bounds, valid, Box::FromMinMax({0, 0, 0}, {1, 1, 1}));
    EXPECT_TRUE(valid);
    ExpectBox(bounds, {0, 0, 0}, {1, 1, 1});
    SceneNodeUtils::EncapsulateBounds(bounds, valid, Box::FromMinMax({-2, 0.5f, 0}, {0, 0.5f, 3}));
    ExpectBox(bounds, {-2, 0, 0}, {1, 1, 3});
}

TEST_F(SceneNodeUtilsTest, EditorOnlyMarkersRemoveTheirObjectOrThemselvesAtOnce) {
    SceneObject& authoring = Create("Authoring");
    SceneObject& child = Create("Child", &authoring);
    const engine::core::ObjectRef<SceneObject> childRef(&child);
    authoring.Add<EditorOnlySceneNode>();
    EXPECT_FALSE(authoring.IsAlive());
    EXPECT_EQ(childRef.Get(), nullptr);

    SceneObject& kept = Create("Kept");
    // The component is already gone when Add returns, so the result is only put into a reference,
    // which then reads as null.
    const engine::core::ObjectRef<EditorOnlyComponent> marker(&kept.Add<EditorOnlyComponent>());
    kept.Add<MustEditBlueprint>();
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_EQ(marker.Get(), nullptr);
    EXPECT_EQ(kept.Get<EditorOnlyComponent>(), nullptr);
    EXPECT_NE(kept.Get<MustEditBlueprint>(), nullptr);

    // Created later, when an inactive object becomes active.
    SceneObject& dormant = Create("Dormant");
    // The object must be inactive before the marker is added; the marker then acts inside the
    // later SetActive(true) call.
    dormant.SetActive(false);
    dormant.Add<EditorOnlySceneNode>();
    EXPECT_TRUE(dormant.IsAlive());
    dormant.SetActive(true);
    EXPECT_FALSE(dormant.IsAlive());
}

}  // namespace
}  // namespace tamrows::client
