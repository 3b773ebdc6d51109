/*
 * Runs the switch between additively loaded world scenes and links the world to the services that
 * screens and scene visuals read. A switch closes and unloads the old scene, loads the next one,
 * makes its GameScene current through SetScene, runs the scene's load steps and then tells the
 * SceneChanged listeners. Scene state is held in currentScene_ and currentRawScene_, and the
 * second can be set without the first. OnCreated installs callbacks that look the controller up
 * again at each call, and OnDestroying puts the defaults back. Code that resumes after a co_await
 * reads scenes through references again, because they may have gone meanwhile.
 */
#include "client/world/world_controller.h"

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/scene_references.h"
#include "client/engine_bridge/async_operation_awaiter.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/presentation/presentation_services.h"
#include "client/visuals/math/world_utils.h"
#include "client/scene/scene_utils.h"
#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "client/startup/loading_progress_sequence.h"
#include "client/startup/timed_loading_progress.h"
#include "client/kernel/statistics_profiling_sample.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/visuals/rendering/world_view.h"
#include "client/world/terrain/terrain_services.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_home.h"
#include "client/world/world_services.h"
#include "engine/assets/asset_store.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

using SwitchResult = std::pair<GameScene*, std::shared_ptr<engine::assets::SceneInfo>>;

namespace {

// The path decides; the name is tried only when no scene has that path. Null when neither matches.
std::shared_ptr<engine::assets::SceneInfo> InfoOf(const quarnel::bundler::LoadedScene& loaded) {
    engine::assets::Scenes& scenes = GuiContext::Current().scenes();
    auto info = scenes.FindByPath(loaded.path);
    if (!info) info = scenes.FindByName(loaded.name);
    return info;
}

// Asks only the root objects of the scene, and the first root that yields a GameScene wins. Null
// when the object table does not hold the scene or no root has one.
GameScene* FindGameScene(const engine::assets::SceneInfo& info) {
    engine::core::ObjectTable& table = GuiContext::Current().table();
    if (!table.HasScene(info.handle())) return nullptr;
    for (engine::core::SceneObject* root : table.Roots(info.handle())) {
        if (GameScene* scene = root->Get<GameScene>()) return scene;
    }
    return nullptr;
}

// Takes the pointer by value so that the scene info stays alive in the coroutine while the unload
// runs. A null or no longer valid scene ends at once.
korv::Task<void> Unload(std::shared_ptr<engine::assets::SceneInfo> scene) {
    if (!scene || !scene->valid()) co_return;
    auto operation = GuiContext::Current().scenes().UnloadAsync(scene);
    co_await AsyncOperationAwaiter(operation);
}

// Ends quietly when there is no context or asset store, and also when the store returns no
// operation to wait for.
korv::Task<void> ReleaseUnusedAssets() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || context->store == nullptr) co_return;
    auto operation = context->store->ReleaseUnused();
    if (operation) co_await AsyncOperationAwaiter(operation);
}

}  // namespace

GameScene* WorldController::currentScene() const { return currentScene_.Get(); }

// The cast covers both failures: a null current scene and a scene of another kind each give null,
// and so the exception.
GameSceneHome& WorldController::homeScene() const {
    auto* home = dynamic_cast<GameSceneHome*>(currentScene());
    if (home == nullptr) throw korv::NotSupportedException("You are not on home scene");
    return *home;
}

bool WorldController::atHome() const { return dynamic_cast<GameSceneHome*>(currentScene()) != nullptr; }

// An override that has been destroyed reads as null here, so the world camera takes over again
// without anyone clearing it.
engine::view::Camera* WorldController::mainCamera() const {
    if (engine::view::Camera* camera = overrideMainCamera_.Get()) return camera;
    return cameraController.mainCamera.Get();
}

// The gesture test compares addresses with the IGestureControl part of cameraController, so
// another control that merely forwards to the camera does not count.
bool WorldController::cameraMoving() const {
    return currentGestureControl_.get() == static_cast<const IGestureControl*>(&cameraController) ||
           cameraController.hasControlRoutine();
}

engine::math::Ray WorldController::ScreenToRay(engine::math::Vector2 screenPos) const {
    engine::view::Camera* camera = mainCamera();
    // A camera with zero pixel width or height is treated like no camera. The fallback for screen
    // point (300, 200) is then a ray from (300, 200, 0) along (0, 0, 1).
    if (camera != nullptr && camera->PixelWidth() > 0 && camera->PixelHeight() > 0) return camera->ScreenToRay(screenPos);
    return engine::math::Ray({screenPos.x, screenPos.y, 0}, {0, 0, 1});
}

engine::math::Vector3 WorldController::WorldToScreen(engine::math::Vector3 worldPoint) const {
    engine::view::Camera* camera = mainCamera();
    // The same size test as in ScreenToRay. Without a usable camera, world point (4, 5, 9) gives
    // (4, 5, 0): the depth is dropped.
    if (camera != nullptr && camera->PixelWidth() > 0 && camera->PixelHeight() > 0) return camera->WorldToScreen(worldPoint);
    return {worldPoint.x, worldPoint.y, 0};
}

void WorldController::AddSceneChanged(Delegate<GameScene*> listener) {
    // The call comes before the Add, so a listener that throws here is not registered and the
    // exception reaches the caller.
    if (GameScene* scene = currentScene()) listener(scene);
    sceneChanged_.Add(std::move(listener));
}

// Not a coroutine itself: everything needed from sceneData is read during the call, so the
// reference need not outlive it.
korv::Task<SwitchResult> WorldController::LoadScene(const configs::ISceneLoader& sceneData, TimedLoadingProgress* parentLoadingProgress,
                                                   std::string loadingScreen) {
    std::shared_ptr<const quarnel::bundler::BundlerLoadingPack> pack;
    if (const auto& configured = sceneData.sceneLoadingPack()) {
        // This shared pointer shares ownership with the configured asset but points at its
        // BundlerLoadingPack type. When the asset is of another type the cast gives null, and the
        // reset below also drops the ownership.
        pack = std::shared_ptr<const quarnel::bundler::BundlerLoadingPack>(
            configured, dynamic_cast<const quarnel::bundler::BundlerLoadingPack*>(static_cast<const korv::DataAsset*>(configured.get())));
        if (pack.get() == nullptr) pack.reset();
    }
    return LoadScene(sceneData.sceneAsset(), std::move(pack), parentLoadingProgress, std::move(loadingScreen));
}

korv::Task<SwitchResult> WorldController::LoadScene(AssetReferenceScene sceneReference,
                                                   std::shared_ptr<const quarnel::bundler::BundlerLoadingPack> loadingPack,
                                                   TimedLoadingProgress* parentLoadingProgress, std::string loadingScreen) {
    // Checked before the running-switch test, so an invalid reference gives (null, null) even
    // during another switch, and opens no loading screen.
    if (!sceneReference.IsValid()) co_return SwitchResult{nullptr, nullptr};
    // Two switches at once would unload each other's scenes: the second is refused.
    if (switching_) throw korv::InvalidOperationException("A scene switch is already running");
    // Set before the first co_await, so that a second call is refused even while the loading
    // screen is still opening. loading_ turns true only after that screen has been shown.
    switching_ = true;
    const engine::core::ObjectRef<WorldController> self(this);
    LoadingProgressSequence sequence;
    if (const LoadingProgressConfig* config = LoadingProgressConfig::Instance()) sequence = config->sceneLoading;
    const std::shared_ptr<TimedLoadingProgress> progress = TimedLoadingProgress::Create(std::move(sequence), parentLoadingProgress);
    std::shared_ptr<engine::assets::SceneInfo> newScene;
    try {
        co_await WorldServices::Current().showLoadingScreen(progress, loadingScreen);
        // Started after the loading screen is up, so the time spent opening it is not part of the
        // reported seconds.
        const StatisticsProfilingSample sample = StatisticsProfilingSample::Start("LoadScene");
        loading_ = true;
        CloseTooltips();
        StopGesture(nullptr);
        WorldServices::Current().clearObstacleQueue();
        progress->SetMarker("start");

        std::optional<AssetReferenceScene> bundlesToUnload;
        if (GameScene* old = currentScene()) {
            old->StartClosing();
            // The old scene's reference is copied because it is needed after that scene is gone.
            // Going from A to B keeps A for the bundle unload further down; reloading A over A
            // keeps nothing, so the bundle in use stays.
            if (const auto& config = old->attachedSceneData.Get(); config && !(config->scene == sceneReference)) {
                bundlesToUnload = config->scene;
            }
        }
        if (currentRawScene_ && currentRawScene_->valid()) {
            std::shared_ptr<engine::assets::SceneInfo> old = currentRawScene_;
            co_await Unload(old);
            // Cleared only after the unload has finished. If the unload throws, the old scene
            // stays recorded and a later switch can try again while it is valid.
            currentRawScene_.reset();
        }
        progress->SetMarker("unload_scene");
        // Outside the condition above, so the reference is cleared even when there was no raw
        // scene to unload.
        currentScene_ = nullptr;

        std::optional<korv::Task<>> prefetch;
        // The task is created before the scene load but awaited after it, so a failure it carries
        // surfaces only once the scene has been loaded.
        if (loadingPack) prefetch = loadingPack->Prefetch();
        progress->SetMarker("load");
        const std::shared_ptr<quarnel::bundler::LoadedScene> loaded =
            co_await quarnel::bundler::SceneReferences::LoadScene(sceneReference, quarnel::bundler::SceneLoadMode::Additive);
        if (loaded) newScene = InfoOf(*loaded);
        progress->SetMarker("prefetch");
        if (prefetch) co_await *prefetch;
        // The end of the scene load and the prefetch is not enough: the switch goes on only when
        // the bundler reports zero remaining tasks, and yields between checks.
        progress->SetMarker("clean");
        while (quarnel::bundler::Bundler::GetLoadingProgressReport().tasksRemaining > 0) co_await Await::GetAwaiter(0.0f);

        GameScene* scene = newScene ? FindGameScene(*newScene) : nullptr;
        if (scene == nullptr) {
            // A scene without a GameScene is still recorded, so that the next switch or
            // UnloadCurrentScene can unload it. No SceneChanged is raised for it.
            currentRawScene_ = newScene;
        } else {
            // Must come before the load steps, so that currentScene() and the camera limits
            // already belong to the new scene while they run.
            SetScene(*scene);
            // Outlines registered in the old scene are not drawn in the new one.
            ResetGlobalEffects();
            scene->LoadScene();
            // The scene can be destroyed while its load step is awaited. The reference then reads
            // null and the listeners are not called with a dead pointer.
            const engine::core::ObjectRef<GameScene> loadedScene(scene);
            co_await scene->AftrLoadScene();
            if (GameScene* alive = loadedScene.Get()) sceneChanged_.Invoke(alive);
        }
        // The old bundle is dropped only after the new scene has loaded, and before the release of
        // unused assets.
        if (bundlesToUnload) quarnel::bundler::SceneReferences::UnloadBundle(*bundlesToUnload);
        progress->SetMarker("unload_dependencies");
        co_await ReleaseUnusedAssets();

        const auto [info, seconds] = sample.Complete();
        if (GameScene* alive = currentScene()) alive->SendPerformanceMetrics(info.ToJson(), seconds);
    } catch (...) {
        // A failed switch ends too: the progress finishes and the next switch may start.
        loading_ = false;
        // Nothing already done is undone: a failure after the unload leaves no current scene,
        // while one in the new scene's load steps leaves that scene current.
        switching_ = false;
        progress->Dispose();
        throw;
    }
    loading_ = false;
    switching_ = false;
    progress->Dispose();
    // The scene is read again instead of reusing the local pointer, as it may have gone during the
    // last awaits. For a scene without a GameScene the result is (null, its info).
    co_return SwitchResult{currentScene(), newScene};
}

korv::Task<void> WorldController::LoadSceneSafe(std::shared_ptr<configs::SceneData> sceneData, TimedLoadingProgress* parentLoadingProgress,
                                                std::string loadingScreen) {
    // Only a missing GameScene leads home: null sceneData goes there directly, while an exception
    // from LoadScene passes to the caller.
    GameScene* scene = nullptr;
    if (sceneData) {
        const SwitchResult result = co_await LoadScene(*sceneData, parentLoadingProgress, loadingScreen);
        scene = result.first;
    }
    if (scene != nullptr) co_return;
    korv::Logger::Current().Log("Scene to load is invalid, warping home");
    auto warp = std::make_shared<modules::Scenes::Warp>();
    co_await *warp;
    // Looked up only after the warp has completed. If there is no active home scene, the task ends
    // with nothing more loaded; the result of the home load is not checked, so there is no second
    // fallback.
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::GetActiveHomeScene(true);
    if (home) co_await LoadScene(*home, parentLoadingProgress, loadingScreen);
}

// Leaves loading_ alone, so loading() does not turn true for it. Unlike in a switch, the current
// scene is cleared before the unload starts, so the screens see no open world scene while it runs.
korv::Task<void> WorldController::UnloadCurrentScene() {
    std::optional<AssetReferenceScene> bundles;
    if (GameScene* scene = currentScene()) {
        if (const auto& config = scene->attachedSceneData.Get()) bundles = config->scene;
        scene->StartClosing();
        currentScene_ = nullptr;
    }
    if (currentRawScene_ && currentRawScene_->valid()) {
        std::shared_ptr<engine::assets::SceneInfo> old = currentRawScene_;
        co_await Unload(old);
        currentRawScene_.reset();
    }
    // No next scene is there to compare with, so the bundle is unloaded whenever the scene had
    // attached data.
    if (bundles) quarnel::bundler::SceneReferences::UnloadBundle(*bundles);
    co_await ReleaseUnusedAssets();
}

void WorldController::SetScene(GameScene& scene) {
    currentScene_ = &scene;
    currentRawScene_.reset();
    const engine::core::SceneHandle handle = scene.Owner().Scene();
    // The GameScene knows only its scene handle, so the matching info is searched among the loaded
    // scenes. Without a match currentRawScene_ stays null.
    for (const auto& info : GuiContext::Current().scenes().Loaded()) {
        if (info->handle() == handle) currentRawScene_ = info;
    }
    cameraController.SetScene(scene.viewArea, scene.zoomRange.min, scene.zoomRange.max);
    overrideMainCamera_ = nullptr;
}

// Locks are counted: after two calls the controller stays locked until both instances have been
// released.
std::shared_ptr<LockInstance> WorldController::Lock() {
    ++locks_;
    return std::make_shared<LockInstance>(this);
}

void WorldController::Unlock(LockInstance&) { --locks_; }

void WorldController::OnCreated() {
    // Set first, because the callbacks installed below reach the controller through Instance() and
    // not through a captured pointer. They therefore follow whichever controller is current and
    // give a neutral answer when there is none.
    instance_ = this;
    cameraController.EnsureMainCamera();
    SceneUtils::SetWorldCamera(cameraController.mainCamera.Get());
    // Without a current scene the answer is the world origin (0, 0, 0), which a caller cannot tell
    // from a real hit there.
    SceneUtils::SetScreenToWorldPos([](engine::math::Vector2 screen, const engine::core::SceneObject* plane) {
        const WorldController* world = Instance();
        const GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        return scene != nullptr ? scene->SurfaceCast(screen, plane) : engine::math::Vector3{};
    });
    // The screens' view of the world.
    PresentationServices& presentation = PresentationServices::Current();
    presentation.worldVisible = [](engine::math::Vector3 position, float size) {
        const WorldController* world = Instance();
        return world != nullptr && world->cameraController.FastVisibilityTest(position, size);
    };
    presentation.worldCameraState = [] {
        const WorldController* world = Instance();
        return world != nullptr ? world->cameraController.state() : DragAndZoomState{};
    };
    presentation.worldToViewPos = [](engine::math::Vector3 p) { return WorldUtils::WorldToViewPos(p); };
    presentation.viewToWorld = [](engine::math::Vector2 v, float height) { return WorldUtils::ViewToWorld(v, height); };
    presentation.worldFocusViewPos = [] {
        const WorldController* world = Instance();
        if (world == nullptr) return engine::math::Vector2{};
        const engine::math::Vector2 focus = world->cameraController.worldFocus();
        // The focus is a point on the ground plane, so its y becomes the world z: focus (3, 7) is
        // converted as (3, 0, 7).
        return WorldUtils::WorldToViewPos({focus.x, 0, focus.y});
    };
    presentation.sceneLoading = [] { return loading(); };
    presentation.listener = []() -> engine::core::SceneObject* {
        const WorldController* world = Instance();
        return world != nullptr ? world->cameraController.cameraHolder.Get() : nullptr;
    };
    InstallTerrainServices(presentation);
    // What the scene visuals ask of the camera: its moving state, projection size, fast visibility
    // test and main camera.
    WorldView& view = WorldView::Current();
    view.cameraMoving = [] {
        const WorldController* world = Instance();
        return world != nullptr && world->cameraMoving();
    };
    view.projectionSize = [] {
        const WorldController* world = Instance();
        // Without a controller, a newly built WorldView supplies its own default size. Asking the
        // current view would call this same callback again.
        return world != nullptr ? world->cameraController.size() : WorldView().projectionSize();
    };
    view.fastVisibilityTest = [](engine::math::Vector3 position, float size) {
        const WorldController* world = Instance();
        return world != nullptr && world->cameraController.FastVisibilityTest(position, size);
    };
    view.mainCamera = []() -> engine::view::Camera* {
        const WorldController* world = Instance();
        return world != nullptr ? world->mainCamera() : nullptr;
    };
    GuiServices& gui = GuiServices::Current();
    // No automatic popup opens before the first world scene, after an unload, or between the
    // unload and the load of a switch: no scene is current then.
    gui.worldSceneOpen = [] {
        const WorldController* world = Instance();
        return world != nullptr && world->currentScene() != nullptr;
    };
    gui.worldSceneClosing = [] {
        const WorldController* world = Instance();
        const GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        return scene != nullptr && scene->closing();
    };
    gui.highPriorityCameraMove = [] {
        const WorldController* world = Instance();
        return world != nullptr && world->cameraController.hasControlRoutineHighPriority();
    };
    gui.mainCamera = []() -> engine::view::Camera* {
        const WorldController* world = Instance();
        return world != nullptr ? world->mainCamera() : nullptr;
    };
    // Captures this, unlike the callbacks above: the function is stored in a member of the same
    // object and goes with it.
    cameraController.touchingPointers = [this](engine::ui::PointerData*& first, engine::ui::PointerData*& second) {
        TouchingPointers(first, second);
    };
    cameraController.Start();
}

WorldController::~WorldController() {
    // A reference that no longer resolves is cleared too, while one to another living controller
    // is left alone.
    if (WorldController* current = instance_.Get(); current == nullptr || current == this) instance_ = nullptr;
}

void WorldController::OnDestroying() {
    // A move's waiter hears that it will not end (a chain waiting on it lets its lock go).
    cameraController.StopControlRoutine();
    // A controller that has been replaced by a newer one stops here, so that it does not remove
    // the callbacks the newer one relies on.
    if (instance_.Get() != this) return;
    instance_ = nullptr;
    // Cleared only while it is still this controller's camera; a camera set by someone else stays.
    if (SceneUtils::WorldCamera() == cameraController.mainCamera.Get()) SceneUtils::SetWorldCamera(nullptr);
    SceneUtils::SetScreenToWorldPos(nullptr);
    // A freshly built object supplies the default callbacks. Only the members that OnCreated
    // replaced are put back, so a callback added there needs its line here as well.
    const GuiServices defaults;
    GuiServices& gui = GuiServices::Current();
    gui.worldSceneOpen = defaults.worldSceneOpen;
    gui.worldSceneClosing = defaults.worldSceneClosing;
    gui.highPriorityCameraMove = defaults.highPriorityCameraMove;
    gui.mainCamera = defaults.mainCamera;
    const PresentationServices presentationDefaults;
    PresentationServices& presentation = PresentationServices::Current();
    presentation.worldVisible = presentationDefaults.worldVisible;
    presentation.worldCameraState = presentationDefaults.worldCameraState;
    presentation.worldToViewPos = presentationDefaults.worldToViewPos;
    presentation.viewToWorld = presentationDefaults.viewToWorld;
    presentation.worldFocusViewPos = presentationDefaults.worldFocusViewPos;
    presentation.sceneLoading = presentationDefaults.sceneLoading;
    presentation.listener = presentationDefaults.listener;
    // Counterpart of InstallTerrainServices in OnCreated.
    ResetTerrainServices(presentation);
    WorldView::Reset();
}

}  // namespace tamrows::client
