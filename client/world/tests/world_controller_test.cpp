// The screen headers first: later headers open a client detail namespace that hides theirs.
#include "client/gui/samples/sample_screens.h"
#include "client/world/world_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/samples/sample_screens.h"
#include "client/kernel/presentation/presentation_services.h"
#include "client/kernel/scene/scene_types.h"
#include "client/kernel/scene/scene_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_types.h"
#include "client/world/world_utils.h"
#include "client/visuals/rendering/graphics_utility.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/anim/anim_assets.h"
#include "engine/content/tree_reader.h"
#include "engine/core/subscription.h"
#include "engine/render/render_assets.h"
#include "engine/ui/ui_content_types.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/game_scene.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_services.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {
namespace {

using testing::World;

// An entity whose attachment fails.
class ThrowingEntity : public EntityController {
public:
    void Attach(GameScene&) override { throw std::runtime_error("no place for it"); }
    BOOST_DESCRIBE_CLASS(ThrowingEntity, (EntityController), (), (), ())
};

// A root component told when its scene has loaded; it sees the entities attached.
class LoadWatcher : public GameSceneComponent {
public:
    std::size_t entitiesSeen = 0;
    int calls = 0;
    void SceneLoaded(GameScene& scene) override {
        ++calls;
        entitiesSeen = scene.entityCount();
    }
    BOOST_DESCRIBE_CLASS(LoadWatcher, (GameSceneComponent), (), (), ())
};

constexpr const char* kEntitiesGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a85";

std::vector<engine::assets::BundleContents::Scene> EntityScene() {
    return {{"Scenes/" + World::GuidText(kEntitiesGuid) + ".scene", R"({"objects":[{"id":1,"name":"Entities","active":true,
        "components":[{"type":"GameScene","id":2,"fields":{"attachedSceneData":12295,"entities":[
          {"id":1,"target":{"ref":11}},{"id":2,"target":{"ref":21}},{"id":3,"target":{"ref":31}}]}},
          {"type":"LoadWatcher","id":3}],
        "children":[
          {"id":10,"name":"Well","active":true,"components":[{"type":"EntityController","id":11,"fields":{"id":1}}]},
          {"id":20,"name":"Broken crate","active":true,"components":[{"type":"ThrowingEntity","id":21,"fields":{"id":2}}]},
          {"id":30,"name":"Tree","active":true,"components":[{"type":"EntityController","id":31,"fields":{"id":3}}]}]}]})"}};
}

class ScenesWorld : public World {
public:
    ScenesWorld() : World(EntityScene()) {
        host().Types().Component<ThrowingEntity>("ThrowingEntity");
        host().Types().Component<LoadWatcher>("LoadWatcher");
    }
};

TEST(WorldController, ASwitchSetsEveryMarkerInOrderAndTellsTheListeners) {
    World world;
    std::vector<std::string> changed;
    world.controller->AddSceneChanged([&](GameScene* scene) { changed.push_back(scene->Owner().name); });
    std::vector<std::string> pictures;
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string& picture) {
        pictures.push_back(picture);
        EXPECT_FALSE(WorldController::loading()) << "loading starts once the screen is shown";
        return korv::Task<void>::Completed();
    };
    auto [scene, raw] = world.Run(world.controller->LoadScene(*world.home, nullptr, "home picture"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, world.controller->currentScene());
    EXPECT_EQ(scene->Owner().name, "Home");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->handle(), scene->Owner().Scene());
    EXPECT_EQ(world.Markers(),
              (std::vector<std::string>{"start", "unload_scene", "load", "prefetch", "clean", "unload_dependencies", "Finish"}));
    EXPECT_FALSE(world.Logged("does not exist for loading sequence"));
    EXPECT_EQ(changed, (std::vector<std::string>{"Home"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"home picture"}));
    EXPECT_FALSE(WorldController::loading());
    EXPECT_TRUE(scene->initializationComplete());
    EXPECT_TRUE(world.Logged("GameScene: LoadScene"));

    // Away to the lagoon: the home closes and goes with its bundles; the camera takes the
    // lagoon's view area and zoom range.
    GameScene* oldHome = scene;
    const engine::core::ObjectRef<GameScene> homeRef(oldHome);
    auto [lagoon, lagoonRaw] = world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    ASSERT_NE(lagoon, nullptr);
    world.Frames(1);
    EXPECT_FALSE(homeRef) << "the old scene is unloaded";
    EXPECT_EQ(world.provider->unloaded, (std::vector<std::string>{World::GuidText(World::kHomeGuid)}));
    EXPECT_EQ(changed, (std::vector<std::string>{"Home", "Lagoon"}));
    EXPECT_EQ(world.controller->cameraController.zoomRange.min, 2);
    EXPECT_EQ(world.controller->cameraController.zoomRange.max, 8);
    EXPECT_TRUE(world.Logged("GameScene: OnDestroy"));

    // The same scene again reloads it but keeps its bundles.
    world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    EXPECT_EQ(world.provider->unloaded.size(), 1u);

    // A listener added while a scene is current hears of it at once.
    std::string atOnce;
    world.controller->AddSceneChanged([&](GameScene* current) { atOnce = current->Owner().name; });
    EXPECT_EQ(atOnce, "Lagoon");
}

TEST(WorldController, AnInvalidReferenceReturnsAtOnceAndTheSafeSwitchWarpsHome) {
    World world;
    int shown = 0;
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        ++shown;
        return korv::Task<void>::Completed();
    };
    auto invalid = world.controller->LoadScene(World::Scene(World::kMissingGuid), nullptr, nullptr, "");
    ASSERT_TRUE(invalid.IsCompleted());
    EXPECT_EQ(invalid.GetResult().first, nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(world.Markers().empty());

    auto missing = configs::testing::MakeItem<configs::RegularSceneData>(12297, "Gone");
    missing->scene = World::Scene(World::kMissingGuid);
    auto safe = world.controller->LoadSceneSafe(missing, nullptr, "");
    EXPECT_TRUE(world.Logged("Scene to load is invalid, warping home"));
    ASSERT_EQ(world.sender->sent.size(), 1u);
    const auto* warp = dynamic_cast<const modules::Scenes::Warp*>(world.sender->sent[0].get());
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->sceneAccess, nullptr);
    world.AnswerRequests();
    world.Run(std::move(safe));
    ASSERT_NE(world.controller->currentScene(), nullptr);
    EXPECT_EQ(world.controller->currentScene()->attachedSceneData.Get(), world.home);
    EXPECT_EQ(shown, 1);

    // A scene without a GameScene is kept as the raw scene and warps home too.
    world.AnswerRequests();
    auto plain = configs::testing::MakeItem<configs::RegularSceneData>(12298, "Plain");
    plain->scene = World::Scene(World::kPlainGuid);
    auto plainSwitch = world.controller->LoadSceneSafe(plain, nullptr, "");
    world.engine.FramesUntil([&] { return !world.sender->pending.empty(); }, "warp");
    EXPECT_EQ(world.controller->currentScene(), nullptr);
    ASSERT_NE(world.controller->currentRawScene(), nullptr);
    world.AnswerRequests();
    world.Run(std::move(plainSwitch));
    EXPECT_EQ(world.controller->currentScene()->attachedSceneData.Get(), world.home);
}

TEST(WorldController, HomeSceneAwayFromHomeThrows) {
    World world;
    const auto expectNotHome = [&] {
        EXPECT_FALSE(world.controller->atHome());
        try {
            world.controller->homeScene();
            ADD_FAILURE() << "expected a failure";
        } catch (const korv::NotSupportedException& error) {
            EXPECT_STREQ(error.what(), "You are not on home scene");
        }
    };
    expectNotHome();
    world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    expectNotHome();
}

TEST(WorldController, ASwitchReportsTheLoadThenSamplesTheFrameRateAtTenAndSixtySeconds) {
    World world;
    world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    ASSERT_EQ(world.sender->sent.size(), 1u);
    const auto* loaded = dynamic_cast<const Status::SendEvent*>(world.sender->sent[0].get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->action, "LocationLoaded");
    EXPECT_EQ(loaded->item, world.lagoon->itemId);
    ASSERT_TRUE(loaded->detail.has_value());
    EXPECT_NE(loaded->detail->find("\"loadType\":\"LoadScene\""), std::string::npos);
    world.Frames(9, 1.0f);
    EXPECT_EQ(world.sender->sent.size(), 1u) << "no sample before 10 seconds";
    world.Frames(2, 1.0f);
    ASSERT_EQ(world.sender->sent.size(), 2u);
    const auto* first = dynamic_cast<const Status::PerformanceMetrics*>(world.sender->sent[1].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->detail, "10");
    EXPECT_EQ(first->id, world.lagoon->itemId);
    EXPECT_GT(first->fps, 0);
    world.Frames(48, 1.0f);
    EXPECT_EQ(world.sender->sent.size(), 2u);
    world.Frames(3, 1.0f);
    ASSERT_EQ(world.sender->sent.size(), 3u);
    EXPECT_EQ(dynamic_cast<const Status::PerformanceMetrics&>(*world.sender->sent[2]).detail, "60");
}

TEST(WorldController, AnEntityThatFailsToAttachIsLoggedAndDeactivatedWhileTheOthersAttach) {
    ScenesWorld world;
    auto config = configs::testing::MakeItem<configs::RegularSceneData>(12299, "Entities");
    config->scene = World::Scene(kEntitiesGuid);
    world.provider->guids = {kEntitiesGuid};
    auto [scene, raw] = world.Run(world.controller->LoadScene(config->scene, nullptr, nullptr, ""));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(world.Logged("Error while attaching object Broken crate"));
    EXPECT_TRUE(world.Logged("no place for it"));
    EntityController* well = scene->GetEntity(SceneId{1});
    EntityController* crate = scene->GetEntity(SceneId{2});
    EntityController* tree = scene->GetEntity(SceneId{3});
    ASSERT_NE(well, nullptr);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(well->spawned());
    EXPECT_TRUE(tree->spawned());
    EXPECT_FALSE(crate->spawned());
    EXPECT_FALSE(crate->Owner().ActiveSelf());
    const LoadWatcher* watcher = scene->Owner().Get<LoadWatcher>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->calls, 1);
    EXPECT_EQ(watcher->entitiesSeen, 3u);
    EXPECT_EQ(scene->GetEntity(world.lagoon.get(), SceneId{1}), well) << "configs of the same id";
    EXPECT_EQ(scene->GetEntity(world.home.get(), SceneId{1}), nullptr);
    // An object of the current scene is accessible exactly when spawned; without a profile an
    // object elsewhere is not.
    EXPECT_TRUE(WorldUtils::ObjectPotentiallyAccessible(world.lagoon.get(), SceneId{1}));
    EXPECT_FALSE(WorldUtils::ObjectPotentiallyAccessible(world.lagoon.get(), SceneId{2}));
    EXPECT_FALSE(WorldUtils::ObjectPotentiallyAccessible(world.home.get(), SceneId{1}));
}

TEST(WorldController, ASecondSwitchIsRefusedWhileOneRuns) {
    World world;
    korv::TaskCompletionSource<void> shown;
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        return shown.GetTask();
    };
    auto first = world.controller->LoadScene(*world.home, nullptr, "");
    auto second = world.controller->LoadScene(*world.lagoon, nullptr, "");
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.GetResult(), korv::InvalidOperationException);
    shown.SetResult();
    auto [scene, raw] = world.Run(std::move(first));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->attachedSceneData.Get(), world.home);
}

TEST(WorldController, AFailedSwitchFinishesItsProgressAndClearsLoading) {
    World world;
    world.provider->guids = {World::kMissingGuid};
    auto failed = world.controller->LoadScene(World::Scene(World::kMissingGuid), nullptr, nullptr, "");
    world.engine.FramesUntil([&] { return failed.IsCompleted(); }, "failed switch");
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(WorldController::loading());
    EXPECT_EQ(world.Markers().back(), "Finish");
    auto [scene, raw] = world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_NE(scene, nullptr) << "the next switch runs";
}

TEST(WorldController, AThrowingSceneChangedListenerIsLoggedAndTheOthersRun) {
    World world;
    std::vector<std::string> heard;
    world.controller->AddSceneChanged([&](GameScene*) { heard.push_back("first"); });
    world.controller->AddSceneChanged([&](GameScene*) { throw std::runtime_error("listener broke"); });
    world.controller->AddSceneChanged([&](GameScene*) { heard.push_back("last"); });
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_EQ(heard, (std::vector<std::string>{"last", "first"}));
    EXPECT_TRUE(world.Logged("listener broke"));
}

TEST(WorldController, UnloadingTheCurrentSceneTellsNobodyAndFreesItsBundles) {
    World world;
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    int changes = 0;
    world.controller->AddSceneChanged([&](GameScene*) { ++changes; });
    const engine::core::ObjectRef<GameScene> home(world.controller->currentScene());
    const std::size_t markers = world.Markers().size();
    world.Run(world.controller->UnloadCurrentScene());
    world.Frames(1);
    EXPECT_EQ(world.controller->currentScene(), nullptr);
    EXPECT_EQ(world.controller->currentRawScene(), nullptr);
    EXPECT_FALSE(home);
    EXPECT_EQ(world.provider->unloaded, (std::vector<std::string>{World::GuidText(World::kHomeGuid)}));
    EXPECT_EQ(changes, 1) << "only the call at subscription";
    EXPECT_EQ(world.Markers().size(), markers) << "no progress";
    EXPECT_FALSE(WorldController::loading());
}

TEST(WorldController, TheScreensSeeTheWorldsCameraAndClosingThroughTheirServices) {
    World world;
    EXPECT_EQ(GuiServices::Current().mainCamera(), world.camera);
    EXPECT_EQ(SceneUtils::WorldCamera(), world.camera);
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_FALSE(GuiServices::Current().worldSceneClosing());
    EXPECT_FALSE(GuiServices::Current().highPriorityCameraMove());
    WorldCameraController& camera = world.controller->cameraController;
    const engine::math::Vector2 focus = camera.worldFocus();
    // The screen's centre looks at the camera's focus on the ground.
    world.Frames(1);
    const engine::math::Vector3 centre = SceneUtils::ScreenToWorldPos({960, 540});
    EXPECT_NEAR(centre.x, focus.x, 1e-2f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    EXPECT_NEAR(centre.z, focus.y, 1e-2f);
    camera.MoveCameraTo({focus.x + 3, 0, focus.y + 3}, -1, {0, 0});
    EXPECT_TRUE(GuiServices::Current().highPriorityCameraMove());
    world.controller->currentScene()->StartClosing();
    EXPECT_TRUE(GuiServices::Current().worldSceneClosing());
}

TEST(WorldController, ThePresentationSeesTheWorldCameraAndTheSwitch) {
    World world;
    PresentationServices& presentation = PresentationServices::Current();
    WorldCameraController& camera = world.controller->cameraController;
    EXPECT_EQ(presentation.listener(), camera.cameraHolder.Get());
    const DragAndZoomState state = presentation.worldCameraState();
    EXPECT_EQ(state.focusPoint, camera.localFocus());
    EXPECT_EQ(state.size, camera.size());
    const engine::math::Vector2 view = presentation.worldToViewPos({3, 0, 8});
    EXPECT_EQ(view, (engine::math::Vector2{3, 4}));
    EXPECT_EQ(presentation.viewToWorld(view, 0), (engine::math::Vector3{3, 0, 8}));
    const engine::math::Vector2 focus = camera.worldFocus();
    EXPECT_TRUE(presentation.worldVisible({focus.x, 0, focus.y}, 0));
    EXPECT_FALSE(presentation.worldVisible({focus.x + 1000, 0, focus.y}, 0));
    bool loadingSeen = false;
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        return korv::Task<void>::Completed();
    };
    world.controller->AddSceneChanged([&](GameScene*) { loadingSeen = PresentationServices::Current().sceneLoading(); });
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_TRUE(loadingSeen);
    EXPECT_FALSE(presentation.sceneLoading());
}

TEST(WorldController, ASwitchDropsTheOutlinesOfTheOldSceneAndRefreshesTheRenderTextures) {
    World world;
    auto settings = std::make_unique<TamrowsRenderPipelineAsset>();
    TamrowsRenderPipelineAsset& asset = *settings;
    world.host().Rendering().UseSettings(std::move(settings));
    WorldServices::Current().showLoadingScreen = [](std::shared_ptr<TimedLoadingProgress>, const std::string&) {
        return korv::Task<void>::Completed();
    };
    // A group kept across scene loads with an outline registered.
    engine::core::SceneObject& keeper = world.host().Table().Create("Keeper");
    keeper.KeepAcrossSceneLoads();
    RendererGroup& group = keeper.Add<RendererGroup>();
    asset.RegisterGlobalEffect(group);
    group.globalEffectRegistered = true;
    engine::view::Camera& mirror = world.host().Table().Create("Mirror", &keeper).Add<engine::view::Camera>();
    mirror.SetEnabled(false);
    GraphicsUtility::AddRenderTextureCamera(mirror);
    int mirrorFrames = 0;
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
    EXPECT_FALSE(GraphicsUtility::refreshPending());
    EXPECT_FALSE(mirror.enabled());
    EXPECT_EQ(mirrorFrames, 1);
    GraphicsUtility::Reset();
    world.host().Rendering().UseSettings(nullptr);
}

TEST(WorldContent, TheBootSceneAndTheWorldScenesReadWithoutWarnings) {
    const char* source = std::getenv("TAMROWS_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "set TAMROWS_SOURCE_DIR";
    const std::filesystem::path content = std::filesystem::path(source) / "content";
    engine::content::ContentTypes types;
    engine::ui::RegisterComponentTypes(types);
    // The engine's authored skinned display and animation player (the Home scene's character).
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    RegisterWorldTypes(types);
    RegisterGuiTypes(types);
    RegisterGuiSampleTypes(types);
    RegisterSceneTypes(types);
    engine::core::ObjectTable table;
    const auto read = [&](const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        auto result = engine::content::ReadTree(types, text.str(), path.filename().string(), table);
        EXPECT_TRUE(result.warnings.empty()) << path << ": " << (result.warnings.empty() ? "" : result.warnings[0]);
        return result;
    };
    {
        const auto boot = read(content / "resources/Scenes/Boot.scene");
        const LoadingProgressConfig* progress = nullptr;
        const WorldController* controller = nullptr;
        for (const engine::core::SceneObject* root : boot.roots) {
            if (!progress) progress = root->FindInChildren<LoadingProgressConfig>(true);
            if (!controller) controller = root->FindInChildren<WorldController>(true);
        }
        ASSERT_NE(progress, nullptr);
        std::vector<std::string> markers;
        for (const auto& marker : progress->sceneLoading.markers) markers.push_back(marker.name);
        EXPECT_EQ(markers, (std::vector<std::string>{"start", "unload_scene", "load", "prefetch", "clean", "unload_dependencies", "Finish"}));
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->cameraController.cameraHolder);
        EXPECT_TRUE(controller->cameraController.moveArea);
    }
    for (const char* bundle : {"world_home", "world_lagoon"}) {
        for (const auto& entry : std::filesystem::directory_iterator(content / "bundles" / bundle)) {
            // The scene's bundle also holds its pictures.
            if (entry.path().extension() != ".scene") continue;
            const auto scene = read(entry.path());
            ASSERT_EQ(scene.roots.size(), 1u);
            const GameScene* root = scene.roots[0]->Get<GameScene>();
            ASSERT_NE(root, nullptr) << bundle;
            EXPECT_EQ(root->viewArea.x, -40);
            EXPECT_EQ(root->viewArea.height, 30);
            EXPECT_EQ(root->zoomRange.max, 10);
            EXPECT_NE(root->attachedSceneData.itemId(), korv::ItemId::None);
            const CloudsView* clouds = scene.roots[0]->FindInChildren<CloudsView>(true);
            ASSERT_NE(clouds, nullptr) << bundle;
            EXPECT_FALSE(clouds->cloudAsset.guid.empty());
            EXPECT_FALSE(clouds->biggerCloudAsset.guid.empty());
        }
    }
}

}  // namespace
}  // namespace tamrows::client
