/*
 * Checks on-demand camera rendering, culled mesh drawing, the temporary property block and water
 * reflections by running whole frames of a headless stage. Asking for a refresh draws nothing by
 * itself: a later Frame() does, so the tests step several frames and read the record after each
 * one, as it covers only the last frame. GraphicsUtility, WorldView and the world camera are
 * static state that the stage's destructor resets, which is why each test builds its own stage.
 */
#include "client/visuals/rendering/graphics_utility.h"

#include <gtest/gtest.h>

#include "client/scene/scene_utils.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "client/visuals/rendering/visual_utils.h"
#include "client/visuals/rendering/water_reflections.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/render/pipeline.h"

namespace tamrows::client {
namespace {

using testing::VisualsStage;

// Whether the last frame drew camera `name`.
bool Drew(const VisualsStage& stage, const std::string& name) {
    for (const auto& d : stage.host.LastRecord().draws) {
        if (d.kind == "camera" && d.camera == name) return true;
    }
    return false;
}

TEST(GraphicsUtilityTest, ARefreshWaitsForTheCameraToStopThenRendersInExactlyOneFrame) {
    VisualsStage stage;
    stage.AddCamera("Main", 0);
    engine::view::Camera& mirror = stage.AddCamera("Mirror", 0.5f);
    // The mirror starts disabled, so a frame that draws it can only be the work of the refresh.
    mirror.SetEnabled(false);
    GraphicsUtility::AddRenderTextureCamera(mirror);
    bool moving = true;
    WorldView::Current().cameraMoving = [&moving] { return moving; };

    // Two calls in one frame start one refresh.
    GraphicsUtility::RefreshRenderTextures();
    GraphicsUtility::RefreshRenderTextures();
    EXPECT_TRUE(GraphicsUtility::refreshPending());
    std::vector<bool> drawn;
    for (int i = 0; i < 3; ++i) {
        stage.Frame();
        drawn.push_back(Drew(stage, "Mirror"));
    }
    moving = false;
    for (int i = 0; i < 4; ++i) {
        stage.Frame();
        drawn.push_back(Drew(stage, "Mirror"));
    }
    // Entries 0 to 2 were taken while the camera moved, 3 to 6 after it stopped. The count demands
    // a single draw among all seven without fixing which of the last four it is; the next check
    // rules out the first three.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 1) << ::testing::PrintToString(drawn);
    EXPECT_FALSE(std::any_of(drawn.begin(), drawn.begin() + 3, [](bool b) { return b; }));
    EXPECT_FALSE(GraphicsUtility::refreshPending());
    EXPECT_FALSE(mirror.enabled());

    // A call after the refresh finished starts another; a destroyed camera is skipped.
    engine::view::Camera& gone = stage.AddCamera("Gone", 0.6f);
    GraphicsUtility::AddRenderTextureCamera(gone);
    // The object dies while its camera is still registered, so the refresh meets a dead entry.
    // `gone` must not be used from here on.
    stage.host.Table().DestroyNow(&gone.Owner());
    GraphicsUtility::RefreshRenderTextures();
    int frames = 0;
    for (int i = 0; i < 3; ++i) {
        stage.Frame();
        frames += Drew(stage, "Mirror") ? 1 : 0;
    }
    EXPECT_EQ(frames, 1);
}

TEST(GraphicsUtilityTest, DrawMeshDrawsOnlyInsideTheCamerasRectangleWidenedBySize) {
    VisualsStage stage;
    engine::view::Camera& main = stage.AddCamera("Main", 0);
    SceneUtils::SetWorldCamera(&main);
    // The view: 10 units high around the origin.
    struct Case {
        engine::math::Vector3 position;
        float size;
        bool drawn;
    };
    // With y running from -5 to 5, the point at 7 lies 2 beyond the edge and the one at -9 lies 4
    // beyond. Size 0 widens nothing; size 3 has to reach the first point but not the second.
    const Case cases[] = {{{0, 0, 0}, 0, true}, {{0, 7, 0}, 0, false}, {{0, 7, 0}, 3, true}, {{0, -9, 0}, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.y);
        const bool answered = GraphicsUtility::DrawMesh(stage.quad, stage.glass, nullptr, c.position,
                                                        engine::math::Quaternion::Identity(), c.size, 1);
        EXPECT_EQ(answered, c.drawn);
        // An accepted call leaves one pending draw, a refused one none. The Frame() below uses the
        // queue up; without it the second case would still count the first one's draw.
        EXPECT_EQ(engine::render::Draw::Pending(), c.drawn ? 1u : 0u);
        stage.Frame();
    }
}

TEST(GraphicsUtilityTest, TheTemporaryBlockKeepsARenderersValuesOrStartsEmpty) {
    VisualsStage stage;
    auto& display = stage.AddMesh("Rock", stage.rock);
    engine::render::PropertyBlock own;
    own.SetFloat("_Gain", 2);
    display.SetPropertyBlock(own);
    EXPECT_FLOAT_EQ(VisualUtils::GetTemporaryBlock(display).GetFloat("_Gain"), 2);
    // Asked right after a call that loaded `_Gain`, so it also shows that nothing is left over
    // from the previous use.
    EXPECT_TRUE(VisualUtils::GetTemporaryBlock().IsEmpty());
    // A missing texture writes no block; a present one keeps the other values.
    auto& bare = stage.AddMesh("Bare", stage.rock);
    VisualUtils::SetMainTex(bare, nullptr);
    EXPECT_FALSE(bare.HasPropertyBlock());
    VisualUtils::SetMainTex(display, &stage.texture);
    EXPECT_EQ(VisualUtils::GetTemporaryBlock(display).GetTexture("_MainTex"), &stage.texture);
    EXPECT_FLOAT_EQ(VisualUtils::GetTemporaryBlock(display).GetFloat("_Gain"), 2);
    // Extents are half sizes: 32 / 16 = 2 units wide gives 1, and 16 / 16 = 1 unit high gives 0.5.
    const auto mesh = VisualUtils::GetMesh(stage.sprite, false);
    // 32 × 16 texels at 16 a unit, about the centre pivot.
    EXPECT_FLOAT_EQ(mesh->Bounds().extents.x, 1);
    EXPECT_FLOAT_EQ(mesh->Bounds().extents.y, 0.5f);
}

TEST(WaterReflectionsTest, AWaterSpriteWithDefaultsRendersTheDefaultLayerIntoA64By16TargetAndSetsItsParameters) {
    VisualsStage stage;
    stage.AddCamera("Main", 0);
    auto& water = stage.AddSprite("Water");
    // Adding the component has to build its camera and target at once, as the checks below read
    // them before any frame has run.
    WaterReflections& reflections = water.Owner().Add<WaterReflections>();
    ASSERT_NE(reflections.camera(), nullptr);
    const engine::view::Camera& camera = *reflections.camera();
    EXPECT_FALSE(camera.enabled());
    ASSERT_NE(reflections.target(), nullptr);
    EXPECT_EQ(reflections.target()->PixelWidth(), 64);
    EXPECT_EQ(reflections.target()->PixelHeight(), 16);
    EXPECT_EQ(camera.target, reflections.target());
    EXPECT_EQ(camera.cullingMask.bits, 1u);
    EXPECT_EQ(camera.replacementTag, "RenderType");
    EXPECT_EQ(GraphicsUtility::RenderTextureCameras().size(), 1u);

    engine::render::PropertyBlock block;
    water.GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_Reflections"), reflections.texture());
    // The sprite is 2 × 1 units over its whole texture.
    const engine::math::Vector4 params = block.GetVector(engine::render::PropertyId("_ReflectionParams"));
    EXPECT_FLOAT_EQ(params.x, 1);
    EXPECT_FLOAT_EQ(params.y, 1.0f / 16);
    // (1 - 4) / 16 is -0.1875, so w is expected to be 1.1875, above 1.
    EXPECT_FLOAT_EQ(params.w, 1 - (1.0f - 4) / 16);

    // A refresh draws it once into its target.
    GraphicsUtility::RefreshRenderTextures();
    bool drawnIntoTarget = false;
    for (int i = 0; i < 3; ++i) {
        stage.Frame();
        for (const auto& d : stage.host.LastRecord().draws) {
            if (d.kind == "camera" && d.target == "Water reflections") drawnIntoTarget = true;
        }
    }
    EXPECT_TRUE(drawnIntoTarget);
    // Disabling has to take the camera off the shared list, or later refreshes would go on drawing
    // it.
    reflections.SetEnabled(false);
    EXPECT_TRUE(GraphicsUtility::RenderTextureCameras().empty());
    EXPECT_TRUE(stage.gui.engine.world.UnexpectedErrors().empty());
}

}  // namespace
}  // namespace tamrows::client
