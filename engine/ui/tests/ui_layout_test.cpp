/*
 * Steps a frame loop and checks that the layout phase is awake only while an enabled canvas
 * exists, reading MeshDirty to see whether a frame did the layout.
 */
#include <gtest/gtest.h>

#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {
namespace {

TEST(UiLayoutTest, TheLayoutPhaseSleepsWithoutCanvasesAndWakesForOne) {
    testing::UiStage stage;
    loop::FrameLoop loop(stage.table);
    UiLayoutAttachment layout(loop);
    EXPECT_FALSE(layout.Awake());
    loop.Step({});

    Canvas& canvas = stage.AddCanvas();
    UiGraphic& graphic = stage.AddGraphic(canvas.Owner(), "Graphic");
    EXPECT_TRUE(layout.Awake());
    EXPECT_TRUE(graphic.MeshDirty());
    loop.Step({});
    // Built in the frame's layout phase.
    EXPECT_FALSE(graphic.MeshDirty());
    EXPECT_EQ(graphic.Mesh().vertices.size(), 4u);

    canvas.SetEnabled(false);
    loop.Step({});
    EXPECT_FALSE(layout.Awake());
    // The mark outlives the next frame because the sleeping phase builds nothing, and the first
    // step after the canvas is enabled again clears it.
    graphic.MarkMeshDirty();
    loop.Step({});
    EXPECT_TRUE(graphic.MeshDirty());
    canvas.SetEnabled(true);
    EXPECT_TRUE(layout.Awake());
    loop.Step({});
    EXPECT_FALSE(graphic.MeshDirty());
}

}  // namespace
}  // namespace engine::ui
