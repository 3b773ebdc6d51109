/*
 * Reads back the camera matrix after size, offset and screen changes, and the scale of a sprite
 * after its Billboard has run. The projection tests go through the world's own controller, so the
 * first can also compare the matrix with the one the camera holds.
 */
#include "client/world/camera_projection_controller.h"

#include <gtest/gtest.h>

#include "client/world/tests/support/world.h"
#include "engine/math/matrix4x4.h"

namespace tamrows::client {
namespace {

using engine::math::Matrix4x4;

TEST(CameraProjectionController, TheFieldOfViewIsTheSizeAndAnOffsetMovesColumnThreeOnly) {
    testing::World world;
    CameraProjectionController& projection = world.controller->cameraController.projectionController;
    const float aspect = 1920.0f / 1080.0f;
    for (float size : {5.0f, 10.0f}) {
        projection.SetSize(size);
        EXPECT_EQ(projection.mx(), Matrix4x4::Perspective(size, aspect, 10, 200));
        EXPECT_EQ(world.camera->Projection(), projection.mx());
    }
    const Matrix4x4 plain = projection.mx();
    // The offset is added to a finished perspective matrix, so rows 0 to 2 of column 3 differ from
    // the plain one by 0.5, −0.25 and 2.
    projection.SetOffset(0.5f, -0.25f, 2);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float added = column != 3 ? 0 : (row == 0 ? 0.5f : row == 1 ? -0.25f : row == 2 ? 2.0f : 0.0f);
            EXPECT_EQ(projection.mx()(row, column), plain(row, column) + added) << row << "," << column;
        }
    }
    // An offset replaces the one before it; if offsets added up, zeros would leave the last one in
    // place.
    projection.SetOffset(0, 0, 0);
    EXPECT_EQ(projection.mx(), plain);
}

TEST(CameraProjectionController, AZeroSizedScreenKeepsTheLastProjection) {
    engine::host::HostOptions options;
    testing::World world;
    CameraProjectionController& projection = world.controller->cameraController.projectionController;
    projection.SetSize(6);
    const Matrix4x4 last = projection.mx();
    engine::platform::DisplayFacts empty;
    world.host().Platform().SetDisplay(empty);
    world.Frames(1);
    // Without a usable aspect the matrix stays as it was for size 6, but the new size is still
    // stored.
    projection.SetSize(7);
    EXPECT_EQ(projection.mx(), last);
    EXPECT_EQ(projection.size(), 7);
}

TEST(Billboard, StretchesTheHeightOnceAndRemovesItself) {
    testing::World world;
    struct Case {
        engine::math::Vector3 scale, expected;
    };
    // The first expected height is 3 times the constant, and 3 is the sprite's z scale, not its
    // old height of 1.
    const Case cases[] = {
        {{2, 1, 3}, {2, 3 * Billboard::BILLBOARD_SCALE_Y, 3}},
        // Already stretched: left as it is.
        {{1, 1.1547f, 1}, {1, 1.1547f, 1}},
    };
    for (const Case& c : cases) {
        engine::core::SceneObject& sprite = world.table().Create("Sprite");
        sprite.localScale = c.scale;
        sprite.Add<Billboard>();
        world.Frames(2);
        EXPECT_EQ(sprite.localScale, c.expected);
        EXPECT_EQ(sprite.Get<Billboard>(), nullptr);
    }
}

}  // namespace
}  // namespace tamrows::client
