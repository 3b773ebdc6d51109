/*
 * Steps whole frames of a staged world and compares what the recording device noted, as short text
 * lines or as single draw records, with the draws expected of each camera. A small game pipeline
 * defined here stands in for a real game's: its settings object creates it, the host owns both,
 * and its render method turns each culled camera into command lists and filtered draws that count
 * only once they are submitted. Tests change the settings through a raw pointer before a frame and
 * read the pipeline back through another. Cameras, displays and materials are set up first, then a
 * frame is run, then the record is read. Some tests use the stage without those settings, to see
 * the default pipeline.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle_archive.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/pipeline.h"
#include "engine/render/render_target.h"
#include "engine/render/tests/support/render_stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::render {
namespace {

using testing::RenderStage;
using Lines = std::vector<std::string>;

// Both clears of the main camera use this value while auxiliary cameras clear to 0, so a recorded
// "stencil 4" or "stencil 0" also tells which path ran.
constexpr int kDefaultStencil = 4;

// The game's pipeline: the main camera (a game camera at depth 0) draws the world layers through
// "DepthForward", "DepthBack" and "SRPDefaultUnlit" (opaque then transparent), optionally into an
// intermediate target blitted through a post-processing material, then the other layers; other
// cameras draw "SRPDefaultUnlit" over everything; scene-view and preview cameras draw nothing.
struct GameSettings final : PipelineSettings {
    // Null draws the main camera without the intermediate target. The pointer does not own the
    // material, which must live as long as frames are drawn with it.
    const Material* postprocessMaterial = nullptr;
    // A bit per layer: 1u is layer 0 alone. The main camera draws the complement of this set last,
    // so a layer belongs either to the world passes or to that final pass.
    content::LayerSet mainCameraLayersWorld{1u};
    // Whether the pipeline throws at the camera named so.
    std::string throwAt;
    // The pipeline made last.
    class GamePipeline* made = nullptr;
    // Defined below the pipeline class, because making one needs the complete type.
    std::unique_ptr<Pipeline> CreatePipeline() override;
};

// Holds its settings by reference and reads them anew in each frame, so a test may change a
// material, a layer set or the throwing camera after the pipeline exists. The settings must
// therefore outlive it.
class GamePipeline final : public Pipeline {
public:
    explicit GamePipeline(GameSettings& settings) : settings_(settings) {}
    // Null until the first frame with a post-processing material, then kept from frame to frame
    // and replaced only when the camera's pixel size differs.
    std::unique_ptr<RenderTarget> effectsRt;
    // Counts creations, since comparing sizes alone could not show a target needlessly remade at
    // the same size.
    int targetsMade = 0;

    // Each camera is begun and ended even when culling yields nothing, but only a culled one is
    // set up, drawn and submitted. An exception leaves the loop at once, so the remaining cameras,
    // the matching end call and the end of the frame are all skipped.
    void Render(RenderContext& context, const std::vector<view::Camera*>& cameras) override {
        context.BeginFrame(cameras);
        bool isFirst = true;
        for (view::Camera* camera : cameras) {
            context.BeginCamera(*camera);
            // Empty for a camera whose target has no pixels. Such a camera records no lines at
            // all, not even "submit", and does not use up the first-camera colour clear.
            if (std::optional<CullResults> culled = context.Cull(*camera)) {
                context.SetCamera(*camera);
                // Thrown after the camera is set but before its submit, so the test can check that
                // work begun for a camera and never submitted does not reach the device.
                if (camera->Owner().name == settings_.throwAt) throw std::runtime_error("no outline material");
                // The depth is compared exactly: a game camera at 0.5 is auxiliary. Kinds other
                // than Game match neither branch and go straight to the submit, which is why a
                // scene view records just "submit".
                if (camera->kind == view::CameraKind::Game && camera->depth == 0) {
                    RenderMain(context, *camera, *culled);
                } else if (camera->kind == view::CameraKind::Game) {
                    RenderAux(context, *camera, *culled, isFirst);
                }
                context.Submit();
                // Cleared by any camera that was culled, even one that drew nothing. With a scene
                // view at depth -1 in front, a later auxiliary camera is no longer first and keeps
                // the colour.
                isFirst = false;
            }
            context.EndCamera(*camera);
        }
        context.EndFrame(cameras);
    }

private:
    // The order matters: set the target and clear, draw the world passes, blit through the
    // material if there is one, then draw the remaining layers. Those layers come after the blit,
    // so the post-processing material does not touch them.
    void RenderMain(RenderContext& context, const view::Camera& camera, const CullResults& culled) {
        CommandList setup("Clear and setup temp");
        const bool post = settings_.postprocessMaterial != nullptr;
        if (post) {
            const int w = camera.PixelWidth(), h = camera.PixelHeight();
            // The target is remade when missing or when either side differs. Going from 1920 ×
            // 1080 to 1280 × 720 makes the second one; further frames at 1280 × 720 reuse it.
            if (effectsRt == nullptr || effectsRt->PixelWidth() != w || effectsRt->PixelHeight() != h) {
                effectsRt = std::make_unique<RenderTarget>("effectsRt", w, h, 24);
                ++targetsMade;
            }
            setup.SetTarget(effectsRt.get());
        }
        // The three flags are colour, depth and stencil in the order the record prints them: all
        // true reads "clear CDS", a false first flag reads "clear -DS".
        setup.Clear(true, true, true, camera.clearColor, 1, kDefaultStencil);
        context.Execute(setup);
        const content::LayerSet world = settings_.mainCameraLayersWorld;
        // The two depth passes take the whole queue range, so a material at queue 2600 is drawn
        // here as well, although the opaque unlit pass below leaves it out.
        context.DrawCulled(culled, {"DepthForward", Sorting::Opaque, QueueRange::All(), world});
        context.DrawCulled(culled, {"DepthBack", Sorting::Opaque, QueueRange::All(), world});
        context.DrawCulled(culled, {"SRPDefaultUnlit", Sorting::Opaque, QueueRange::Opaque(), world});
        context.DrawCulled(culled, {"SRPDefaultUnlit", Sorting::Transparent, QueueRange::Transparent(), world});
        if (post) {
            CommandList blit("Blit temp buffer");
            blit.SetTarget(nullptr);
            // Colour is not cleared, as the blit that follows supplies it, but depth and stencil
            // are, so the layers drawn afterwards start from fresh values on the camera's own
            // target.
            blit.Clear(false, true, true, {0, 0, 0, 1}, 1, kDefaultStencil);
            blit.Blit(*effectsRt, nullptr, settings_.postprocessMaterial);
            context.Execute(blit);
        }
        // The complement of the world set: with world layers 0b1 this is 0xFFFFFFFE, so a display
        // on layer 5 is drawn here and one on layer 0 is not drawn twice. The range is the full
        // one, so opaque materials on these layers are also drawn, in transparent sorting.
        context.DrawCulled(culled, {"SRPDefaultUnlit", Sorting::Transparent, QueueRange::All(), {~world.bits}});
    }
    // Draws all layers in one transparent-sorted pass. Only the first camera of the frame clears
    // colour; a later one clears just depth and stencil, so that it draws over the picture already
    // there.
    static void RenderAux(RenderContext& context, const view::Camera& camera, const CullResults& culled, bool isFirst) {
        CommandList clear("Clear");
        clear.Clear(isFirst || camera.kind != view::CameraKind::Game, true, true, camera.clearColor, 1, 0);
        context.Execute(clear);
        context.DrawCulled(culled, {"SRPDefaultUnlit", Sorting::Transparent, QueueRange::All(), {0xFFFFFFFFu}});
    }

    GameSettings& settings_;
};

std::unique_ptr<Pipeline> GameSettings::CreatePipeline() {
    auto pipeline = std::make_unique<GamePipeline>(*this);
    // A non-owning pointer taken before ownership passes to the caller. It is good only while that
    // pipeline lives, and a second call overwrites it.
    made = pipeline.get();
    return pipeline;
}

// The stage with the game's pipeline in use.
struct GameStage : RenderStage {
    GameSettings* settings = nullptr;
    GameStage() {
        auto made = std::make_unique<GameSettings>();
        // The address is taken before the move. Moving a unique_ptr hands over ownership without
        // moving the object, so the pointer stays good while the host keeps these settings.
        settings = made.get();
        host.Rendering().UseSettings(std::move(made));
    }
};

// Covers the three ways a camera can go through the pipeline in one frame: a scene view that only
// submits, the main camera, and an overlay that draws every layer in one pass.
TEST(PipelineTest, TheMainCameraDrawsTheWorldPassesInOrderAndAuxiliaryAndSceneViewCamerasTheirShare) {
    GameStage stage;
    stage.AddCamera("Scene view", -1, view::CameraKind::SceneView);
    stage.AddCamera("Main", 0);
    stage.AddCamera("Overlay", 0.5f);
    stage.AddDisplay("Rock", stage.rock, {0, 0, 0});
    stage.AddDisplay("Pond", stage.glass, {1, 0, 0});
    // Layer 5 is outside the default world set, so the marker comes after the pond in the pass for
    // the other layers.
    stage.AddDisplay("Marker", stage.glass, {-1, 0, 0}, 5);
    stage.Frame();

    EXPECT_EQ(stage.Lines("Scene view"), (Lines{"submit"}));
    EXPECT_EQ(stage.Lines("Main"), (Lines{"list Clear and setup temp", "clear CDS stencil 4",
                                          "draw DepthForward opaque Rock", "draw DepthBack opaque Rock",
                                          "draw SRPDefaultUnlit opaque Rock", "draw SRPDefaultUnlit transparent Pond",
                                          "draw SRPDefaultUnlit transparent Marker", "submit"}));
    // The scene view came first, so the auxiliary camera keeps the colour.
    // One order for every layer: the world's two at one depth in the order they were made.
    EXPECT_EQ(stage.Lines("Overlay"),
              (Lines{"list Clear", "clear -DS stencil 0", "draw SRPDefaultUnlit transparent Rock",
                     "draw SRPDefaultUnlit transparent Pond", "draw SRPDefaultUnlit transparent Marker", "submit"}));
    std::vector<std::string> cameras;
    for (const host::RecordedDraw& d : stage.host.LastRecord().draws) {
        if (d.kind == "camera") cameras.push_back(d.camera);
    }
    EXPECT_EQ(cameras, (Lines{"Scene view", "Main", "Overlay"}));
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());
}

// Without a camera at depth 0 both go down the auxiliary path. Index 1 is the clear, since index 0
// is the "list Clear" line.
TEST(PipelineTest, TheFirstAuxiliaryCameraClearsColourAndTheSecondOnlyDepthAndStencil) {
    GameStage stage;
    stage.AddCamera("Far", 0.5f);
    stage.AddCamera("Near", 0.7f);
    stage.AddDisplay("Rock", stage.rock);
    stage.Frame();
    EXPECT_EQ(stage.Lines("Far")[1], "clear CDS stencil 0");
    EXPECT_EQ(stage.Lines("Near")[1], "clear -DS stencil 0");
    // "DepthForward" is the main camera's only.
    for (const host::RecordedDraw& d : stage.DrawsOf("Near")) EXPECT_EQ(d.pass, "SRPDefaultUnlit");
}

TEST(PipelineTest, DrawsAreFilteredByQueueLayerMaskCullingMaskAndTheCamerasScenes) {
    GameStage stage;
    // Each display below is left out, or kept, for one reason: Hidden by the camera's mask
    // although its layer is a world layer, Elsewhere by its scene, and Late from the opaque unlit
    // pass by its queue.
    view::Camera& main = stage.AddCamera("Main", 0);
    // The camera leaves out layer 3; the world layers are 0 and 3.
    main.cullingMask = {~(1u << 3)};
    stage.settings->mainCameraLayersWorld = {(1u << 0) | (1u << 3)};
    stage.AddDisplay("Rock", stage.rock);
    stage.AddDisplay("Hidden", stage.rock, {}, 3);
    stage.AddDisplay("Pond", stage.glass);
    Material late(&stage.worldShader, "Late");
    late.renderQueue = 2600;
    stage.AddDisplay("Late", late);
    core::SceneHandle other = stage.host.Table().CreateScene();
    // Shares the rock's material and default layer, so nothing but the scene can keep it out of
    // the camera's draws.
    MeshDisplay& elsewhere = stage.AddDisplay("Elsewhere", stage.rock);
    elsewhere.Owner().SetParent(nullptr);
    stage.host.Table().MoveToScene(elsewhere.Owner(), other);
    main.scenes = {core::ObjectTable::DefaultScene()};
    stage.Frame();
    EXPECT_EQ(stage.Lines("Main"), (Lines{"list Clear and setup temp", "clear CDS stencil 4",
                                          "draw DepthForward opaque Rock", "draw DepthForward opaque Late",
                                          "draw DepthBack opaque Rock", "draw DepthBack opaque Late",
                                          "draw SRPDefaultUnlit opaque Rock",
                                          // Queue 2600 is past the opaque range.
                                          "draw SRPDefaultUnlit transparent Late",
                                          "draw SRPDefaultUnlit transparent Pond", "submit"}));
}

// Hears a display's visibility.
struct Watcher : core::Component, VisibilityReceiver {
    // Every notification is kept in order, so comparing the whole list shows a repeated message as
    // well as a missing one.
    std::vector<bool> heard;
    void OnVisibleChanged(bool visible) override { heard.push_back(visible); }
};

// A target of no pixels.
struct EmptyTarget final : view::CameraTarget {
    std::string name = "empty";
    int PixelWidth() const override { return 0; }
    int PixelHeight() const override { return 0; }
    // Returned by reference, which is why the name is a member and not a temporary.
    const std::string& TargetName() const override { return name; }
};

TEST(PipelineTest, HiddenAndOutOfViewDisplaysAreNotDrawnAndHearTheirInvisibilityOnce) {
    GameStage stage;
    view::Camera& main = stage.AddCamera("Main", 0);
    MeshDisplay& rock = stage.AddDisplay("Rock", stage.rock);
    MeshDisplay& tree = stage.AddDisplay("Tree", stage.rock, {2, 0, 0});
    Watcher& rockWatcher = rock.Owner().Add<Watcher>();
    Watcher& treeWatcher = tree.Owner().Add<Watcher>();
    stage.Frame();
    EXPECT_TRUE(rock.IsVisible());
    EXPECT_EQ(rockWatcher.heard, std::vector<bool>{true});

    rock.SetEnabled(false);
    tree.Owner().localPosition = {0, 0, -20};  // behind the camera
    stage.Frame();
    // A second frame with nothing changed: a display that was told of its state every frame would
    // have two false entries here.
    stage.Frame();
    EXPECT_EQ(stage.DrawsOf("Main").size(), 0u);
    EXPECT_EQ(rockWatcher.heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(treeWatcher.heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(tree.IsVisible());

    // A camera without pixels gets no culling results: it is skipped and sees nothing.
    const EmptyTarget empty;
    main.target = &empty;
    // The tree is back in view, yet the camera has no pixels, so its history must not gain an
    // entry until the target is reset below.
    tree.Owner().localPosition = {};
    stage.Frame();
    EXPECT_EQ(stage.Lines("Main"), Lines{});
    EXPECT_EQ(treeWatcher.heard, (std::vector<bool>{true, false}));
    main.target = nullptr;
    stage.Frame();
    EXPECT_EQ(treeWatcher.heard, (std::vector<bool>{true, false, true}));
}

// The orders and depths are chosen to disagree. By order the background runs Terrain -50, Water
// -30, Patches -20, Decals -10, Clouds 0; front to back by z it would be Terrain, Clouds, Patches,
// Water, Decals.
TEST(PipelineTest, BackgroundOrdersDrawTerrainToCloudsAtAnyDistanceAndDistanceSortsTheRest) {
    GameStage stage;
    stage.AddCamera("Main", 0);
    const int background = SortingLayers::Current().IdOf("Background");
    const struct {
        const char* name;
        int order;
        float z;
    } layers[] = {{"Clouds", 0, -5}, {"Water", -30, 40}, {"Terrain", -50, -8}, {"Decals", -10, 90}, {"Patches", -20, 0}};
    for (const auto& layer : layers) {
        MeshDisplay& d = stage.AddDisplay(layer.name, stage.rock, {0, 0, layer.z});
        d.sortingLayer = background;
        d.sortingOrder = layer.order;
    }
    // On "Default" (after "Background"): opaque front to back, transparent back to front.
    stage.AddDisplay("Far rock", stage.rock, {0, 0, 50});
    stage.AddDisplay("Near rock", stage.rock, {0, 0, 1});
    stage.AddDisplay("Far pond", stage.glass, {0, 0, 60});
    stage.AddDisplay("Near pond", stage.glass, {0, 0, 2});
    stage.Frame();
    Lines unlit;
    for (const host::RecordedDraw& d : stage.DrawsOf("Main")) {
        // Each rock is also drawn by the two depth passes, so one pass is picked out to list every
        // object once.
        if (d.pass == "SRPDefaultUnlit") unlit.push_back(d.object);
    }
    EXPECT_EQ(unlit, (Lines{"Terrain", "Water", "Patches", "Decals", "Clouds", "Near rock", "Far rock", "Far pond",
                            "Near pond"}));
    EXPECT_EQ(stage.DrawsOf("Main").front().sortingLayer, "Background");
}

// Without the group the orders 1, 2 and 4 would give Wall, Roof, Fence. The group places both
// house parts at 5, after the fence at 4, and their own orders then decide only between
// themselves.
TEST(PipelineTest, ASortingGroupSortsItsDisplaysAsOneAtItsLayerAndOrder) {
    GameStage stage;
    stage.AddCamera("Main", 0);
    core::SceneObject& house = stage.host.Table().Create("House");
    SortingGroup& group = house.Add<SortingGroup>();
    group.sortingOrder = 5;
    MeshDisplay& roof = stage.AddDisplay("Roof", stage.glass, {0, 0, 1});
    MeshDisplay& wall = stage.AddDisplay("Wall", stage.glass, {0, 0, 30});
    roof.Owner().SetParent(&house);
    wall.Owner().SetParent(&house);
    roof.sortingOrder = 2;
    wall.sortingOrder = 1;
    MeshDisplay& fence = stage.AddDisplay("Fence", stage.glass, {0, 0, 3});
    fence.sortingOrder = 4;
    stage.Frame();
    Lines order;
    for (const host::RecordedDraw& d : stage.DrawsOf("Main")) order.push_back(d.object);
    EXPECT_EQ(order, (Lines{"Fence", "House/Wall", "House/Roof"}));
}

TEST(PipelineTest, SharedSheetsDrawWithOneMaterialAndABlockOtherTexturesWithMaterialCopies) {
    GameStage stage;
    stage.AddCamera("Main", 0);
    const Texture sheet("decal sheet", 64, 64), moss("moss", 32, 32);
    const int mainTex = PropertyId("_MainTex");
    Material decals(&stage.worldShader, "Decals");
    // Two groups on one sheet: one shared material, the sheet in the display's block.
    MeshDisplay& shared = stage.AddDisplay("Shared decals", decals);
    // One entry per sub-mesh; naming the same material twice gives both sub-meshes that material,
    // and the block set on the display applies to both draws.
    shared.materials = {&decals, &decals};
    PropertyBlock block;
    block.SetTexture(mainTex, &sheet);
    shared.SetPropertyBlock(block);
    // Two groups on different textures: two copies, no block.
    Material first = decals, second = decals;
    first.name = "Decals (sheet)";
    first.SetTexture(mainTex, &sheet);
    second.name = "Decals (moss)";
    second.SetTexture(mainTex, &moss);
    MeshDisplay& copies = stage.AddDisplay("Own decals", decals, {0, 0, 5});
    copies.materials = {&first, &second};
    Mesh twoGroups("decal mesh");
    twoGroups.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    twoGroups.SetSubMeshCount(2);
    twoGroups.SetIndices(0, {0, 1, 2});
    twoGroups.SetIndices(1, {2, 3, 0});
    shared.mesh = copies.mesh = &twoGroups;
    stage.Frame();

    std::vector<host::RecordedDraw> unlit;
    for (const host::RecordedDraw& d : stage.DrawsOf("Main")) {
        if (d.pass == "SRPDefaultUnlit") unlit.push_back(d);
    }
    // Two displays with two sub-meshes each make four unlit draws: the shared pair at z 0 comes
    // first, then the pair at z 5.
    ASSERT_EQ(unlit.size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(unlit[i].object, "Shared decals");
        EXPECT_EQ(unlit[i].subMesh, i);
        EXPECT_EQ(unlit[i].material, "Decals");
        ASSERT_NE(unlit[i].Property("_MainTex"), nullptr);
        EXPECT_EQ(unlit[i].Property("_MainTex")->texture, "decal sheet");
    }
    EXPECT_EQ(unlit[2].material, "Decals (sheet)");
    EXPECT_EQ(unlit[3].material, "Decals (moss)");
    EXPECT_TRUE(unlit[3].block.empty());
    EXPECT_EQ(decals.GetTexture(mainTex), nullptr);
}

TEST(PipelineTest, ACloudsBlockColourShowsInTheDrawWhileTheMaterialKeepsItsOwn) {
    GameStage stage;
    view::Camera& main = stage.AddCamera("Main", 0);
    Material cloud(&stage.glassShader, "Cloud");
    cloud.SetColor("_Color", {1, 1, 1, 1});
    PropertyBlock transparent;
    transparent.SetColor("_Color", {1, 1, 1, 0.8f});
    // The world's main camera only, sub-mesh 0, with the block.
    stage.AddCamera("Reflection", 0.5f);
    Draw::Mesh(stage.quad, math::Matrix4x4::Compose({0, 0, 5}, math::Quaternion::Identity(), {2, 2, 2}), cloud, 0, &main,
               0, &transparent);
    stage.Frame();
    const std::vector<host::RecordedDraw> draws = stage.DrawsOf("Main");
    ASSERT_EQ(draws.size(), 1u);
    // An immediate draw belongs to no display, so it has no object name and is recognised by its
    // mesh.
    EXPECT_EQ(draws[0].object, "");
    EXPECT_EQ(draws[0].mesh, "quad");
    ASSERT_NE(draws[0].Property("_Color"), nullptr);
    EXPECT_EQ(draws[0].Property("_Color")->numbers, (std::vector<float>{1, 1, 1, 0.8f}));
    // The matrix is recorded row by row: element 0 is the x scale 2, and element 11 (row 2, column
    // 3) is the z translation 5.
    EXPECT_EQ(draws[0].matrix[0], 2);
    EXPECT_EQ(draws[0].matrix[11], 5);
    EXPECT_EQ(cloud.GetColor("_Color"), (math::Color{1, 1, 1, 1}));
    EXPECT_TRUE(stage.DrawsOf("Reflection").empty());
    // Immediate draws last one frame.
    stage.Frame();
    EXPECT_TRUE(stage.DrawsOf("Main").empty());
}

TEST(PipelineTest, AnInstancedOutlineIsOneDrawOfSixInstancesForAllCameras) {
    GameStage stage;
    stage.AddCamera("Main", 0);
    stage.AddCamera("Overlay", 0.5f);
    Material outline(&stage.glassShader, "Outline");
    PropertyBlock block;
    block.SetColor("_OutlineColor", {1, 0.5f, 0, 0.2f});
    const std::vector<math::Matrix4x4> six(6, math::Matrix4x4::Identity());
    // No camera is named, so both cameras draw it. The six matrices become the instance count of a
    // single draw.
    Draw::MeshInstanced(stage.quad, 0, outline, six, &block);
    // Sub-mesh 1 does not exist in the quad and is refused at the call, so it adds nothing to the
    // draws counted below.
    EXPECT_THROW(Draw::MeshInstanced(stage.quad, 1, outline, six), RenderError);
    stage.Frame();
    for (const char* camera : {"Main", "Overlay"}) {
        const std::vector<host::RecordedDraw> draws = stage.DrawsOf(camera);
        ASSERT_EQ(draws.size(), 1u) << camera;
        EXPECT_EQ(draws[0].instances, 6);
        EXPECT_EQ(draws[0].material, "Outline");
    }
}

TEST(PipelineTest, AResizeChangesThePixelSizeInItsFrameAndOnlyThenRecreatesTheEffectsTarget) {
    GameStage stage;
    const Shader weatherShader = testing::MakeShader("Weather", {"SRPDefaultUnlit"});
    const Material weather(&weatherShader, "Weather");
    stage.settings->postprocessMaterial = &weather;
    stage.AddCamera("Main", 0);
    stage.AddDisplay("Rock", stage.rock);
    // The pixel size recorded for the first camera of the last frame, or 0 × 0 if none was
    // recorded, which then fails the comparison.
    const auto pixels = [&] {
        for (const host::RecordedDraw& d : stage.host.LastRecord().draws) {
            if (d.kind == "camera") return std::pair{d.pixelWidth, d.pixelHeight};
        }
        return std::pair{0, 0};
    };
    stage.Frame();
    stage.Frame();
    GamePipeline& pipeline = *stage.settings->made;
    // Two frames have run by now, so a count of 1 shows that the second reused the target.
    EXPECT_EQ(pipeline.targetsMade, 1);
    EXPECT_EQ(pixels(), (std::pair{1920, 1080}));
    const Lines lines = stage.Lines("Main");
    EXPECT_EQ((Lines{lines.begin(), lines.begin() + 3}), (Lines{"list Clear and setup temp", "target effectsRt", "clear CDS stencil 4"}));
    // The blit's target line has an empty name, which is how the null target is recorded. No draw
    // stands between the blit and the submit, because nothing lies outside the world layers.
    EXPECT_EQ((Lines{lines.end() - 5, lines.end()}),
              (Lines{"list Blit temp buffer", "target ", "clear -DS stencil 4", "blit effectsRt", "submit"}));

    stage.host.Platform().SetDisplay(platform::HeadlessPlatform::PlainDisplay(1280, 720));
    stage.Frame();
    EXPECT_EQ(pixels(), (std::pair{1280, 720}));
    EXPECT_EQ(pipeline.targetsMade, 2);
    EXPECT_EQ(pipeline.effectsRt->PixelWidth(), 1280);
    stage.Frame();
    EXPECT_EQ(pipeline.targetsMade, 2);
}

TEST(PipelineTest, TheLowQualityKeywordShowsOnEveryDrawUntilCleared) {
    GameStage stage;
    stage.AddCamera("Main", 0);
    Material blinking(&stage.glassShader, "Blinking");
    blinking.EnableKeyword("HAS_BLINK_ON");
    stage.AddDisplay("Rock", stage.rock);
    stage.AddDisplay("Chest", blinking);
    Shader::SetGlobalKeyword("LOW_QUALITY", true);
    stage.Frame();
    std::size_t seen = 0;
    for (const host::RecordedDraw& d : stage.DrawsOf("Main")) {
        ++seen;
        const bool own = d.object == "Chest";
        EXPECT_EQ(d.keywords, own ? (Lines{"HAS_BLINK_ON", "LOW_QUALITY"}) : Lines{"LOW_QUALITY"}) << d.object;
    }
    // The rock is drawn in three passes and the chest in one. The count guards the loop, which
    // would pass over an empty list.
    EXPECT_EQ(seen, 4u);
    // The keyword is set through a static call and does not belong to this stage, so it has to be
    // cleared before the test ends or it would show in later draws. The checks above are
    // non-fatal, so a failed one does not skip this.
    Shader::SetGlobalKeyword("LOW_QUALITY", false);
    stage.Frame();
    for (const host::RecordedDraw& d : stage.DrawsOf("Main")) {
        EXPECT_EQ(d.keywords, d.object == "Chest" ? Lines{"HAS_BLINK_ON"} : Lines{}) << d.object;
    }
}

TEST(PipelineTest, TheBlitQuadDrawsAsOneQuadFaceThroughACommandList) {
    GameStage stage;
    Mesh quad("quadMesh");
    quad.SetPositions({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}});
    quad.SetIndices(0, {0, 1, 2, 3}, Topology::Quads);
    quad.Upload(true);
    // After this upload the vertex data can no longer be read back, yet the mesh can still be
    // drawn and its sub-mesh count is still checked.
    EXPECT_THROW(quad.Positions(), RenderError);
    const RenderTarget blend("Blend terrain splat", 128, 64, 0);
    Material blit(&stage.glassShader, "Blit");
    PropertyBlock block;
    block.SetColor("_Color", {0.5f, 0.5f, 0.5f, 0.5f});
    CommandList list("Blend terrain splat");
    list.SetTarget(&blend);
    list.SetViewProjection(math::Matrix4x4::Identity(), math::Matrix4x4::Ortho(0, 1, 0, 1, 0, 2));
    list.DrawMesh(quad, math::Matrix4x4::Identity(), blit, 0, 0, &block);
    // A missing sub-mesh and a missing pass are both refused while recording. Neither leaves an
    // entry, so the list plays back as four records: list, target, view and projection, draw.
    EXPECT_THROW(list.DrawMesh(quad, math::Matrix4x4::Identity(), blit, 1), RenderError);
    EXPECT_THROW(list.DrawMesh(quad, math::Matrix4x4::Identity(), blit, 0, 3), RenderError);
    stage.Frame();
    // Outside the pipeline, at once.
    Graphics::Execute(list);
    // The cast to a reference throws if the host runs another kind of device, which fails the test
    // at this point.
    const host::NullRenderDevice& device = dynamic_cast<host::NullRenderDevice&>(stage.host.GraphicsDevice());
    const std::vector<host::RecordedDraw>& draws = device.Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].kind, "list");
    EXPECT_EQ(draws[1].target, "Blend terrain splat");
    EXPECT_EQ(draws[3].kind, "draw");
    EXPECT_EQ(draws[3].topology, "quads");
    EXPECT_EQ(draws[3].pass, "SRPDefaultUnlit");
    EXPECT_EQ(draws[3].mesh, "quadMesh");
    ASSERT_NE(draws[3].Property("_Color"), nullptr);
}

TEST(PipelineTest, AThrowingPipelineIsLoggedWithItsCameraAndTheFrameGoesOn) {
    GameStage stage;
    stage.settings->throwAt = "Overlay";
    stage.AddCamera("Main", 0);
    stage.AddCamera("Overlay", 0.5f);
    stage.AddDisplay("Rock", stage.rock);
    // Announced before the frames run, so that the message is not counted among the unexpected
    // errors at the end.
    stage.world.ExpectError("[Render] The pipeline failed while drawing camera Overlay: no outline material");
    stage.Frame();
    // The second frame shows that the exception did not stop the host from rendering again.
    stage.Frame();
    EXPECT_TRUE(stage.world.Logged("[Render] The pipeline failed while drawing camera Overlay: no outline material"));
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());
    // The main camera's submitted work was drawn in both frames; the overlay's never reached the device.
    EXPECT_EQ(stage.Lines("Main").back(), "submit");
    EXPECT_TRUE(stage.Lines("Overlay").empty());
    EXPECT_EQ(stage.host.Frame(), 2u);
}

TEST(PipelineTest, AMaterialWithoutAShaderDrawsWithTheFallbackWarnedOnce) {
    GameStage stage;
    stage.AddCamera("Main", 0);
    Material bare(nullptr, "Bare");
    stage.AddDisplay("Crate", bare);
    stage.Frame();
    stage.Frame();
    const std::vector<host::RecordedDraw> draws = stage.DrawsOf("Main");
    // One draw, although the main camera has several passes. The record covers the last frame
    // only, while the log covers both, so a single warning there means that the second frame did
    // not repeat it.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].shader, "Hidden/Fallback");
    int warnings = 0;
    for (const std::string& line : stage.world.Lines()) {
        if (line.find("Material 'Bare' has no shader") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}

TEST(PipelineTest, WithoutSettingsTheDefaultPipelineDrawsEachCamerasUnlitPass) {
    RenderStage stage;
    view::Camera& main = stage.AddCamera("Main", 0);
    // Depth-only is what turns the recorded clear into "-DS"; the default pipeline clears "CDS"
    // for a camera left at its initial mode.
    main.clearMode = view::ClearMode::DepthOnly;
    stage.AddDisplay("Rock", stage.rock);
    stage.AddDisplay("Pond", stage.glass);
    stage.Frame();
    EXPECT_EQ(stage.Lines("Main"), (Lines{"list Clear", "clear -DS stencil 0", "draw SRPDefaultUnlit opaque Rock",
                                          "draw SRPDefaultUnlit transparent Pond", "submit"}));
}

// Writes the built-in archive of `world` with `project` as its "project.json".
void WriteProject(host::testing::World& world, const std::string& project) {
    // The archive must be in place before the host's first step, which reads the project from it.
    // It includes an empty boot scene, since the project texts used below name one.
    assets::WriteBundle(world.PackageFolder() / "resources.zip",
                        {{{"project.json", "project", project}}, {{"Scenes/Boot.scene", R"({"objects":[]})"}}}, true,
                        assets::EntryNames::Nested);
}

TEST(PipelineTest, ProjectSettingsNameThePipelineAndTheSortingLayers) {
    // Registration ties a name to a factory; the "pipeline" entry of the project text selects it
    // by exactly that name.
    PipelineSettings::Register("GamePipeline", [] { return std::make_unique<GameSettings>(); });
    host::testing::World world;
    WriteProject(world, R"({"scenes":["Scenes/Boot.scene"],"pipeline":"GamePipeline",
                            "sortingLayers":["Background","Default","Selection"]})");
    host::Host& host = world.host();
    host.Step();
    EXPECT_NE(dynamic_cast<GameSettings*>(host.Rendering().Settings()), nullptr);
    EXPECT_EQ(SortingLayers::Current().Names(), (Lines{"Background", "Default", "Selection"}));
    // The layers in use are reached through static calls and would outlast this world, so the
    // project's list is taken out of use before the next world starts.
    SortingLayers::Use({});

    host::testing::World unknown;
    WriteProject(unknown, R"({"scenes":["Scenes/Boot.scene"],"pipeline":"Missing"})");
    // An unregistered name is logged as an error and leaves the host without settings; the step
    // itself still completes.
    unknown.ExpectError("no pipeline settings are registered as Missing");
    unknown.host().Step();
    EXPECT_EQ(unknown.host().Rendering().Settings(), nullptr);
    EXPECT_TRUE(unknown.UnexpectedErrors().empty());
}

TEST(PipelineTest, CameraCanvasesDrawInTheirCamerasTransparentQueueAndOverlaysAfterThePipeline) {
    RenderStage stage;
    view::Camera& main = stage.AddCamera("Main", 0);
    stage.AddDisplay("Rock", stage.rock);
    core::SceneObject& hudObject = stage.host.Table().Create("Hud");
    hudObject.Add<ui::UiRect>();
    ui::Canvas& hud = hudObject.Add<ui::Canvas>();
    core::SceneObject& worldObject = stage.host.Table().Create("World canvas");
    worldObject.Add<ui::UiRect>();
    ui::Canvas& worldCanvas = worldObject.Add<ui::Canvas>();
    worldCanvas.mode = ui::CanvasMode::Camera;
    worldCanvas.camera = &main;
    // Makes the graphic's object a child of the canvas's object, which gives the recorded paths
    // such as "Hud/Coins". The size of 200 × 100 feeds the rectangle checked below.
    const auto addGraphic = [&](ui::Canvas& canvas, const std::string& name) -> ui::UiGraphic& {
        core::SceneObject& object = stage.host.Table().Create(name, &canvas.Owner());
        object.Add<ui::UiRect>().sizeDelta = {200, 100};
        return object.Add<ui::UiGraphic>();
    };
    ui::UiGraphic& coins = addGraphic(hud, "Coins");
    coins.color = {1, 0.8f, 0, 1};
    Material masked(&stage.glassShader, "Masked");
    addGraphic(worldCanvas, "Label").material = &masked;
    (void)hud;
    stage.Frame();
    EXPECT_EQ(stage.Lines("Main"), (Lines{"list Clear", "clear CDS stencil 0", "draw SRPDefaultUnlit opaque Rock",
                                          "ui World canvas/Label", "submit"}));
    const std::vector<host::RecordedDraw>& draws = stage.host.LastRecord().draws;
    ASSERT_FALSE(draws.empty());
    // The overlay canvas must be the very last record, after the camera's submit, and it names no
    // camera.
    const host::RecordedDraw& overlay = draws.back();
    EXPECT_EQ(overlay.kind, "ui");
    EXPECT_EQ(overlay.camera, "");
    EXPECT_EQ(overlay.name, "Hud");
    EXPECT_EQ(overlay.object, "Hud/Coins");
    EXPECT_EQ(overlay.material, "UI-Default");
    EXPECT_EQ(overlay.text, "");
    EXPECT_EQ(overlay.color, (math::Color{1, 0.8f, 0, 1}));
    // The overlay spans the screen in pixels: the graphic sits at its middle.
    EXPECT_EQ(overlay.rect, (math::Rect{860, 490, 200, 100}));
    for (const host::RecordedDraw& d : draws) {
        if (d.object == "World canvas/Label") {
            EXPECT_EQ(d.material, "Masked");
        }
    }
}

TEST(PipelineTest, AReplacementShaderDrawsTheTaggedObjectsOnlyAndTheCameraTakesItsTargetsSize) {
    RenderStage stage;
    view::Camera& reflection = stage.AddCamera("Reflection", 0);
    const RenderTarget rt("reflection", 64, 16, 0);
    Shader flat = testing::MakeShader("Reflected", {"SRPDefaultUnlit"});
    reflection.target = &rt;
    reflection.replacementShader = &flat;
    // Only the lake's shader is given this tag here, and the lake is the one display drawn, with
    // the replacement shader's passes in place of its own.
    reflection.replacementTag = "RenderType";
    Shader tagged = testing::MakeShader("Water", {"SRPDefaultUnlit"});
    tagged.tags["RenderType"] = "Opaque";
    Material water(&tagged, "Water");
    stage.AddDisplay("Lake", water);
    stage.AddDisplay("Rock", stage.rock);
    stage.Frame();
    const std::vector<host::RecordedDraw> draws = stage.DrawsOf("Reflection");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].object, "Lake");
    EXPECT_EQ(draws[0].shader, "Reflected");
    EXPECT_EQ(draws[0].target, "reflection");
    // The size comes from the 64 × 16 target and not from the display.
    EXPECT_EQ(reflection.PixelWidth(), 64);
    EXPECT_EQ(reflection.PixelHeight(), 16);
}

TEST(PipelineTest, ASpriteDisplayDrawsItsQuadWithTheSpritesTextureAndColour) {
    RenderStage stage;
    stage.AddCamera("Main", 0);
    const Texture water("water", 256, 64);
    // With 100 texels a unit the local rectangle is 200 / 100 = 2 wide and 50 / 100 = 0.5 high.
    // The pivot (0.5, 0) puts its corner at (-0.5 × 2, 0) = (-1, 0), so it reaches to (1, 0.5),
    // the bounds checked at the end.
    const Sprite sprite{&water, {0, 0, 200, 50}, {0.5f, 0}, {}, 100};
    core::SceneObject& object = stage.host.Table().Create("Water");
    SpriteDisplay& display = object.Add<SpriteDisplay>();
    display.sprite = &sprite;
    display.color = {1, 1, 1, 0.5f};
    stage.Frame();
    const std::vector<host::RecordedDraw> draws = stage.DrawsOf("Main");
    ASSERT_EQ(draws.size(), 1u);
    // No material is set on the display, so the draw falls to the built-in sprite shader, and the
    // texture and colour arrive as properties of the draw.
    EXPECT_EQ(draws[0].shader, "Sprites/Default");
    EXPECT_EQ(draws[0].sorting, "transparent");
    ASSERT_NE(draws[0].Property("_MainTex"), nullptr);
    EXPECT_EQ(draws[0].Property("_MainTex")->texture, "water");
    EXPECT_EQ(draws[0].Property("_Color")->numbers, (std::vector<float>{1, 1, 1, 0.5f}));
    // 200 × 50 texels at 100 a unit, pivot at the bottom middle.
    EXPECT_EQ(display.WorldBounds().min(), (math::Vector3{-1, 0, 0}));
    EXPECT_EQ(display.WorldBounds().max(), (math::Vector3{1, 0.5f, 0}));
}

}  // namespace
}  // namespace engine::render
