/*
 * Pins down the order of commands the pipeline records for main, auxiliary and scene-view cameras,
 * with and without post-processing, and how it carries on when a group throws. Most tests run a
 * frame and compare its text lines, which cover order and clear flags; materials and pixel sizes
 * are not in those lines and are read from the draw records. Settings such as the post-processing
 * material are changed between frames of one stage, so each check needs a new Frame() after the
 * change.
 */
#include "client/visuals/rendering/tamrows_render_pipeline.h"

#include <gtest/gtest.h>

#include "client/visuals/rendering/post_process.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/render/render_target.h"

namespace tamrows::client {
namespace {

using testing::VisualsStage;
using Lines = std::vector<std::string>;

TEST(TamrowsRenderPipelineTest, TheMainCameraDrawsTheWorldPassesThenTheOtherLayersAndOtherCamerasTheirShare) {
    VisualsStage stage;
    stage.AddCamera("Scene view", -1, engine::view::CameraKind::SceneView);
    stage.AddCamera("Main", 0);
    stage.AddCamera("Overlay", 0.5f);
    stage.AddMesh("Rock", stage.rock);
    stage.AddMesh("Pond", stage.glass);
    // "WorldUI" is not a world layer: drawn after the world, never post-processed.
    stage.AddMesh("Marker", stage.glass, nullptr, RenderSorting::Get().RenderWorldUI);
    stage.Frame();

    // The scene view shows none of the meshes and not even a clear, yet its context is still
    // submitted.
    EXPECT_EQ(stage.Lines("Scene view"), Lines{"submit"});
    EXPECT_EQ(stage.Lines("Main"),
              (Lines{"list Clear and setup temp", "clear CDS stencil 4", "draw DepthForward opaque Rock",
                     "draw DepthBack opaque Rock", "draw SRPDefaultUnlit opaque Rock",
                     "draw SRPDefaultUnlit transparent Pond", "draw SRPDefaultUnlit transparent Marker", "submit"}));
    // A game camera at depth 0.5 is auxiliary: one pass over all layers in transparent order; the
    // scene view came first, so it keeps the colour.
    EXPECT_EQ(stage.Lines("Overlay"), (Lines{"list Clear", "clear -DS stencil 0", "draw SRPDefaultUnlit transparent Rock",
                                             "draw SRPDefaultUnlit transparent Pond",
                                             "draw SRPDefaultUnlit transparent Marker", "submit"}));
    EXPECT_TRUE(stage.gui.engine.world.UnexpectedErrors().empty());
}

TEST(TamrowsRenderPipelineTest, PostProcessingDrawsTheWorldIntoEffectsRtRecreatedOnlyOnAResize) {
    VisualsStage stage;
    engine::view::Camera& main = stage.AddCamera("Main", 0);
    engine::render::RenderTarget small("small", 64, 32), large("large", 128, 64);
    main.target = &small;
    stage.AddMesh("Rock", stage.rock);
    stage.AddMesh("Marker", stage.glass, nullptr, RenderSorting::Get().RenderUI);
    engine::render::Material post(&stage.glassShader, "Weather");
    stage.asset->postprocessMaterial = &post;
    stage.Frame();
    // The world passes go into effectsRt, which is then blitted to the camera's target. Marker, on
    // the UI layer, comes after the blit and so escapes the effect. The second clear leaves colour
    // alone but resets depth and stencil for what follows.
    EXPECT_EQ(stage.Lines("Main"),
              (Lines{"list Clear and setup temp", "target effectsRt", "clear CDS stencil 4", "draw DepthForward opaque Rock",
                     "draw DepthBack opaque Rock", "draw SRPDefaultUnlit opaque Rock", "list Blit temp buffer", "target ",
                     "clear -DS stencil 4", "blit effectsRt", "draw SRPDefaultUnlit transparent Marker", "submit"}));
    // The blit goes through the post-processing material.
    for (const auto& d : stage.host.LastRecord().draws) {
        if (d.kind == "blit") {
            EXPECT_EQ(d.material, "Weather");
        }
    }

    // Creation numbers count targets, so temporary probes reveal hidden ones. If this probe gets 7
    // and the frame reuses effectsRt, the next gets 8. After the resize a third probe would get 9
    // with no new target, so a number above 9 proves that one was made.
    const std::uint64_t before = engine::render::RenderTarget("probe", 1, 1).CreationNumber();
    stage.Frame();
    EXPECT_EQ(stage.Lines("Main")[1], "target effectsRt");
    // The same size reuses the target: no target was made since the probe but the next probe.
    EXPECT_EQ(engine::render::RenderTarget("probe", 1, 1).CreationNumber(), before + 1);
    main.target = &large;
    stage.Frame();
    EXPECT_GT(engine::render::RenderTarget("probe", 1, 1).CreationNumber(), before + 2);
    bool sized = false;
    for (const auto& d : stage.host.LastRecord().draws) {
        // `sized` stays false if no entry for Main is found, so a missing camera fails the check
        // too.
        if (d.kind == "camera" && d.camera == "Main") sized = d.pixelWidth == 128 && d.pixelHeight == 64;
    }
    EXPECT_TRUE(sized);

    // Without the material the main camera clears its own target and draws straight into it.
    stage.asset->postprocessMaterial = nullptr;
    stage.Frame();
    // Index 0 is the list's name. Index 1 held "target effectsRt" while the material was set, so a
    // clear in that place shows that the detour is gone.
    EXPECT_EQ(stage.Lines("Main")[1], "clear CDS stencil 4");
    EXPECT_EQ(stage.Lines("Main")[2], "draw DepthForward opaque Rock");
}

// A main camera's own PostProcess draws its world image through its material while it has one;
// the presets' material, when set, comes first.
TEST(TamrowsRenderPipelineTest, TheCamerasOwnPostProcessBlitsThroughItsMaterialWhileItHasOne) {
    VisualsStage stage;
    engine::view::Camera& main = stage.AddCamera("Main", 0);
    stage.AddMesh("Rock", stage.rock);
    engine::render::Material own(&stage.glassShader, "Sepia"), weather(&stage.glassShader, "Weather");
    PostProcess& post = main.Owner().Add<PostProcess>();
    EXPECT_FALSE(post.enabled()) << "created without a material";
    // Renders a new frame on every call, so it reports the effect of whatever was set just before,
    // and gives the first blit's material.
    auto blitMaterial = [&stage] {
        stage.Frame();
        for (const auto& d : stage.host.LastRecord().draws) {
            if (d.kind == "blit") return d.material;
        }
        // The type is spelled out because a lambda without a declared return type needs all its
        // returns to deduce the same one.
        return std::string("(no blit)");
    };
    EXPECT_EQ(blitMaterial(), "(no blit)");
    post.SetMaterial(&own);
    EXPECT_TRUE(post.enabled());
    EXPECT_EQ(blitMaterial(), "Sepia");
    stage.asset->postprocessMaterial = &weather;
    EXPECT_EQ(blitMaterial(), "Weather");
    // The preset goes first and the camera's own material second; with either still set, the last
    // frame would blit.
    stage.asset->postprocessMaterial = nullptr;
    post.SetMaterial(nullptr);
    EXPECT_FALSE(post.enabled());
    EXPECT_EQ(blitMaterial(), "(no blit)");
}

TEST(TamrowsRenderPipelineTest, TwoDepthZeroCamerasAreBothMainAndASecondAuxiliaryCameraKeepsTheColour) {
    {
        // The inner scope ends this stage before `alone` is built. Its destructor would otherwise
        // clear the shared content and layers that the second stage had installed.
        VisualsStage stage;
        stage.AddCamera("Main", 0);
        stage.AddCamera("Second main", 0);
        stage.AddCamera("Far", 0.5f);
        stage.AddMesh("Rock", stage.rock);
        stage.Frame();
        EXPECT_EQ(stage.Lines("Second main")[0], "list Clear and setup temp");
        EXPECT_EQ(stage.Lines("Far")[1], "clear -DS stencil 0");
    }
    VisualsStage alone;
    alone.AddCamera("Far", 0.5f);
    alone.AddCamera("Near", 0.7f);
    alone.AddMesh("Rock", alone.rock);
    alone.Frame();
    // With no camera before it, Far has to clear colour (C) as well as depth and stencil. Near
    // follows and must keep what Far drew, hence the dash.
    EXPECT_EQ(alone.Lines("Far")[1], "clear CDS stencil 0");
    EXPECT_EQ(alone.Lines("Near")[1], "clear -DS stencil 0");
}

TEST(TamrowsRenderPipelineTest, AGroupThrowingWhileQueuingItsOutlineIsLoggedAndTheFrameGoesOn) {
    VisualsStage stage;
    stage.AddCamera("Main", 0);
    engine::core::SceneObject& first = stage.host.Table().Create("First");
    stage.AddMesh("Body", stage.rock, &first);
    engine::core::SceneObject& second = stage.host.Table().Create("Second");
    stage.AddMesh("Body", stage.rock, &second);
    RendererGroup& failing = first.Add<RendererGroup>();
    RendererGroup& fine = second.Add<RendererGroup>();
    RendererGroupEffectTemplate outline;
    outline.outlineThickness = 1;
    failing.setCurrentEffect(&outline);
    fine.setCurrentEffect(&outline);
    // A plain frame comes first so that the displays are visible by the time the outlines are
    // counted, and so that the failing hook is not spent on it.
    stage.Frame();
    // The first group to queue its outline in the next frame fails.
    int asked = 0;
    // Only the first call throws: `asked` is 0 then and already 1 when the exception leaves, so
    // later calls return 5. The group named First got its effect first and is the one expected to
    // hit it.
    WorldView::Current().projectionSize = [&asked]() -> float {
        if (asked++ == 0) throw std::runtime_error("no world camera");
        return 5;
    };
    // Announced before the frame that raises it, so that the final check finds no unexpected
    // error.
    stage.gui.engine.world.ExpectError("no world camera");
    stage.Frame();
    EXPECT_TRUE(stage.gui.engine.world.Logged("[TamrowsRenderPipeline] First"));
    int outlines = 0;
    for (const auto& d : stage.DrawsOf("Main")) outlines += d.material == "Outline" ? 1 : 0;
    // Both groups have an outline set, so a single one drawn means that the failure cost only the
    // first group's.
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(stage.Lines("Main").back(), "submit");
    EXPECT_TRUE(stage.gui.engine.world.UnexpectedErrors().empty());
}

}  // namespace
}  // namespace tamrows::client
