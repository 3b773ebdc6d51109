/*
 * Checks what the GUI, presentation and visuals code can see of a WorldController through the
 * service objects they reach by static Current() calls. Each test builds its own World, which
 * supplies the controller, the camera and two scenes, home and lagoon. Loads and unloads are
 * tasks: world.Run drives one to its end, while world.Frames steps the game by hand, so a test can
 * look at the state halfway through a switch. The services are read again after each step, since
 * their answers have to follow the controller's present state.
 */
#include "client/world/world_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/gui/core/gui_services.h"
#include "client/presentation/presentation_services.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/rendering/graphics_utility.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/core/subscription.h"
#include "client/world/game_scene.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_services.h"

namespace tamrows::client {
namespace {

using testing::World;

TEST(WorldController, TheScreensSeeTheWorldsCameraAndClosingThroughTheirServices) {
    World world;
    // The camera is visible as soon as the World is built; no scene has been loaded yet.
    EXPECT_EQ(GuiServices::Current().mainCamera(), world.camera);
    EXPECT_EQ(SceneUtils::WorldCamera(), world.camera);
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_FALSE(GuiServices::Current().worldSceneClosing());
    EXPECT_FALSE(GuiServices::Current().highPriorityCameraMove());
    WorldCameraController& camera = world.controller->cameraController;
    // Ground positions are two-dimensional here: the focus's y is the world's z, which is why
    // focus.y is compared with centre.z below.
    const engine::math::Vector2 focus = camera.worldFocus();
    // The screen's centre looks at the camera's focus on the ground.
    world.Frames(1);
    // {960, 540} is the middle of a 1920 by 1080 screen. The ray through it has to meet the
    // ground, height 0, at the focus.
    const engine::math::Vector3 centre = SceneUtils::ScreenToWorldPos({960, 540});
    EXPECT_NEAR(centre.x, focus.x, 1e-2f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    EXPECT_NEAR(centre.z, focus.y, 1e-2f);
    // The target lies three units off the focus on both ground axes, so there is a distance to
    // cover. The flag is read with no frame in between: it has to be up once the move is asked
    // for.
    camera.MoveCameraTo({focus.x + 3, 0, focus.y + 3}, -1, {0, 0});
    EXPECT_TRUE(GuiServices::Current().highPriorityCameraMove());
    world.controller->currentScene()->StartClosing();
    EXPECT_TRUE(GuiServices::Current().worldSceneClosing());
}

// The popup queue's "a world scene is open": not before the first scene, not between the unload
// and the load of a switch, not after an unload.
TEST(WorldController, TheScreensSeeAWorldSceneOpenOnlyWhileOneIsCurrent) {
    // Asks Current() anew at each call, so every check below gets the answer of that moment.
    const auto open = [] { return GuiServices::Current().worldSceneOpen(); };
    World world;
    EXPECT_FALSE(open()) << "before the first scene";
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_TRUE(open()) << "the home is current";
    // The task is kept instead of being handed to Run, because the gap without a scene lies inside
    // it and can only be seen by stepping frames.
    auto away = world.controller->LoadScene(*world.lagoon, nullptr, "");
    int framesWithout = 0;
    // The limit of 600 frames turns a switch that never ends into a failed assertion below instead
    // of an endless loop.
    for (int frame = 0; frame < 600 && !away.IsCompleted(); ++frame) {
        if (world.controller->currentScene() == nullptr) {
            ++framesWithout;
            EXPECT_FALSE(open()) << "between the unload and the load";
        }
        world.Frames(1);
    }
    ASSERT_TRUE(away.IsCompleted());
    // Proves the gap was met at least once; otherwise the check inside the loop might never have
    // run.
    EXPECT_GT(framesWithout, 0);
    EXPECT_TRUE(open()) << "the lagoon is current";
    world.Run(world.controller->UnloadCurrentScene());
    EXPECT_FALSE(open()) << "after an unload";
}

TEST(WorldController, ThePresentationSeesTheWorldCameraAndTheSwitch) {
    World world;
    PresentationServices& presentation = PresentationServices::Current();
    WorldCameraController& camera = world.controller->cameraController;
    EXPECT_EQ(presentation.listener(), camera.cameraHolder.Get());
    const DragAndZoomState state = presentation.worldCameraState();
    EXPECT_EQ(state.focusPoint, camera.localFocus());
    EXPECT_EQ(state.size, camera.size());
    // The view keeps x and halves the depth of a ground point: z 8 shows at y 4. Going back with
    // height 0 doubles it again and gives {3, 0, 8}.
    const engine::math::Vector2 view = presentation.worldToViewPos({3, 0, 8});
    EXPECT_EQ(view, (engine::math::Vector2{3, 4}));
    EXPECT_EQ(presentation.viewToWorld(view, 0), (engine::math::Vector3{3, 0, 8}));
    const engine::math::Vector2 focus = camera.worldFocus();
    EXPECT_TRUE(presentation.worldVisible({focus.x, 0, focus.y}, 0));
    EXPECT_FALSE(presentation.worldVisible({focus.x + 1000, 0, focus.y}, 0));
    bool loadingSeen = false;
    // A loading screen that is finished at once, so the load does not wait for one to be shown.
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        return korv::Task<void>::Completed();
    };
    // Samples the flag from inside the load, as the scene changes. The value is assigned, not
    // accumulated, so the last call decides.
    world.controller->AddSceneChanged([&](GameScene*) { loadingSeen = PresentationServices::Current().sceneLoading(); });
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_TRUE(loadingSeen);
    EXPECT_FALSE(presentation.sceneLoading());
}

TEST(WorldController, ASwitchDropsTheOutlinesOfTheOldSceneAndRefreshesTheRenderTextures) {
    World world;
    auto settings = std::make_unique<TamrowsRenderPipelineAsset>();
    // Taken before the pointer is moved away: the renderer owns the asset afterwards, and the test
    // still needs to reach it.
    TamrowsRenderPipelineAsset& asset = *settings;
    world.host().Rendering().UseSettings(std::move(settings));
    WorldServices::Current().showLoadingScreen = [](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        return korv::Task<void>::Completed();
    };
    // A group kept across scene loads with an outline registered.
    engine::core::SceneObject& keeper = world.host().Table().Create("Keeper");
    keeper.KeepAcrossSceneLoads();
    RendererGroup& group = keeper.Add<RendererGroup>();
    // The asset's list and the group's own flag are two records of one registration. Both are set
    // here so that the scene load has to clear both.
    asset.RegisterGlobalEffect(group);
    group.globalEffectRegistered = true;
    engine::view::Camera& mirror = world.host().Table().Create("Mirror", &keeper).Add<engine::view::Camera>();
    // Disabled, so the mirror does not draw by itself in each frame; frames counted for it come
    // from the refresh.
    mirror.SetEnabled(false);
    GraphicsUtility::AddRenderTextureCamera(mirror);
    int mirrorFrames = 0;
    // The subscription is held in a local for the rest of the test. Cameras are told apart by
    // address, so the world camera's frames do not count.
    const engine::core::Subscription drawn = world.host().Rendering().cameraEnded.Subscribe(
        [&](const engine::view::Camera& camera) { mirrorFrames += &camera == &mirror ? 1 : 0; });
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_TRUE(asset.globalEffectRendererGroups().empty());
    EXPECT_FALSE(group.globalEffectRegistered);

    // The visuals see the world camera through their slots.
    WorldCameraController& camera = world.controller->cameraController;
    EXPECT_EQ(WorldView::Current().mainCamera(), world.controller->mainCamera());
    EXPECT_FLOAT_EQ(WorldView::Current().projectionSize(), camera.size());
    const engine::math::Vector2 focus = camera.worldFocus();
    EXPECT_TRUE(WorldView::Current().fastVisibilityTest({focus.x, 0, focus.y}, 0));
    EXPECT_FALSE(WorldView::Current().fastVisibilityTest({focus.x + 1000, 0, focus.y}, 0));
    EXPECT_EQ(WorldView::Current().cameraMoving(), world.controller->cameraMoving());
    // The scene load refreshed the render textures: the mirror drew in exactly one frame.
    world.Frames(3);
    // Three frames give a repeated refresh time to show: the count has to stay at one and the
    // camera has to be disabled again.
    EXPECT_FALSE(GraphicsUtility::refreshPending());
    EXPECT_FALSE(mirror.enabled());
    EXPECT_EQ(mirrorFrames, 1);
    // GraphicsUtility is used through static calls, so its state is reset by hand before the world
    // that holds the mirror goes away.
    GraphicsUtility::Reset();
    world.host().Rendering().UseSettings(nullptr);
}

}  // namespace
}  // namespace tamrows::client
