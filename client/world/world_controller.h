#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/delegate.h"
#include "client/kernel/lock_instance.h"
#include "client/kernel/safe_event.h"
#include "client/world/world_camera_controller.h"
#include "client/world/world_input.h"
#include "engine/assets/scenes.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"
#include "engine/ui/pointer_data.h"
#include "engine/view/camera.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"

namespace quarnel::bundler {
class BundlerLoadingPack;
}
namespace tamrows::configs {
class ISceneLoader;
class SceneData;
}  // namespace tamrows::configs

namespace tamrows::client {

class EntityBehaviour;
class GameScene;
class GameSceneHome;
class TimedLoadingProgress;

// The host of the game world, in the boot scene for the life of the client: it switches the
// additively loaded world scenes behind the loading screen and tells the client (SceneChanged),
// hands the world pointer to one gesture control at a time (taps, the camera, tools, the avatar),
// keeps the registry of open world tooltips, converts between screen and world through the main
// camera, and carries the world camera. Main thread; the switch is a task resuming on it.
class WorldController : public engine::core::Component,
                        public engine::ui::PointerDownReceiver,
                        public engine::ui::PointerUpReceiver,
                        public engine::ui::BeginDragReceiver,
                        public engine::ui::DragReceiver,
                        public ILockable {
public:
    // The world camera, authored in the controller's object template.
    WorldCameraController cameraController;

    // The one instance (set when created), or null.
    static WorldController* Instance() { return instance_.Get(); }
    // True from the opening of a switch's loading screen until the switch ends.
    static bool loading() { return loading_; }

    // The loaded GameScene, or null.
    GameScene* currentScene() const;
    // The engine scene of the loaded world scene (also one without a GameScene), or null.
    const std::shared_ptr<engine::assets::SceneInfo>& currentRawScene() const { return currentRawScene_; }
    // The current scene as the home scene; korv::NotSupportedException "You are not on home
    // scene" when it is none or another kind.
    GameSceneHome& homeScene() const;
    // Whether the current scene is the home scene.
    bool atHome() const;
    // The mini-game loader's stand-in for the world camera (cleared whenever a GameScene becomes
    // current).
    void SetOverrideMainCamera(engine::view::Camera* camera) { overrideMainCamera_ = camera; }
    // The override while it lives, else the world camera's main camera.
    engine::view::Camera* mainCamera() const;
    // Whether the pointer is the camera's or a scripted camera move runs.
    bool cameraMoving() const;
    bool GestureActive() const { return currentGestureControl_ != nullptr; }
    const std::shared_ptr<IGestureControl>& currentGestureControl() const { return currentGestureControl_; }
    // The main camera's ray through the screen point (a ray along +z from it without a camera).
    engine::math::Ray ScreenToRay(engine::math::Vector2 screenPos) const;
    // The main camera's screen point of a world point ((x, y) without a camera).
    engine::math::Vector3 WorldToScreen(engine::math::Vector3 worldPoint) const;

    // SceneChanged: a listener added while a scene is current is called at once with it (not
    // guarded), then added. Raised once per completed switch to a GameScene, last added first; a
    // throwing listener is logged and the others run.
    void AddSceneChanged(Delegate<GameScene*> listener);
    void RemoveSceneChanged(const Delegate<GameScene*>& listener) { sceneChanged_.Remove(listener); }

    // The switch to the scene of `sceneData` (its scene reference and loading pack).
    korv::Task<std::pair<GameScene*, std::shared_ptr<engine::assets::SceneInfo>>> LoadScene(
        const configs::ISceneLoader& sceneData, TimedLoadingProgress* parentLoadingProgress, std::string loadingScreen);
    // The switch: loading screen, unload of the old scene, load, prefetch, wait for the bundles,
    // the GameScene's load steps, SceneChanged, the release of unused assets and the performance
    // report. An invalid reference returns (null, null) at once. A switch asked for while another
    // runs is refused with korv::InvalidOperationException; the running one goes on.
    korv::Task<std::pair<GameScene*, std::shared_ptr<engine::assets::SceneInfo>>> LoadScene(
        AssetReferenceScene sceneReference, std::shared_ptr<const quarnel::bundler::BundlerLoadingPack> loadingPack,
        TimedLoadingProgress* parentLoadingProgress, std::string loadingScreen);
    // The switch, with the way home when it yields no GameScene: logs "Scene to load is invalid,
    // warping home", sends Scenes.Warp home and loads the active home scene.
    korv::Task<void> LoadSceneSafe(std::shared_ptr<configs::SceneData> sceneData, TimedLoadingProgress* parentLoadingProgress,
                                   std::string loadingScreen);
    // Unloads the current scene without loading screen, markers or SceneChanged.
    korv::Task<void> UnloadCurrentScene();

    // Gives the pointer (null: the input module's active pointer) to `control`, stopping the
    // running gesture first.
    void SetGestureControl(std::shared_ptr<IGestureControl> control, engine::ui::PointerData* pointer);
    // Stops `control` when it holds the pointer.
    void StopGestureControl(const IGestureControl* control);
    // Closes the tooltips and, unless a tutorial forbids it, gives the pointer to the camera.
    void EnableCameraControl();

    // The open world tooltips that still exist, in registration order.
    std::vector<IWorldTooltip*> allTooltips() const;
    // Closes every open tooltip except those opened in this frame, which stay registered.
    void CloseTooltips();
    void AddTooltip(IWorldTooltip& tooltip) { tooltips_.push_back({&tooltip, &tooltip.tooltipObject()}); }
    // Removes the first registration of the tooltip.
    void RemoveTooltip(const IWorldTooltip& tooltip);
    // Whether an open tooltip is a T, still exists and lies below the world UI container of the
    // behaviour's entity; false when the entity has no container (none is made).
    template <class T>
    bool HasTooltip(const EntityBehaviour& behaviour) const {
        return HasTooltipOfKind(behaviour, [](IWorldTooltip& tooltip) { return dynamic_cast<T*>(&tooltip) != nullptr; });
    }

    // Whether the first UI hit at the screen point lies outside the controller's object.
    bool IsWorldBlockedByUI(engine::math::Vector2 screenPos) const;

    // A lock holder; disposing the instance releases it.
    std::shared_ptr<LockInstance> Lock();
    void Unlock(LockInstance& instance) override;
    bool locked() const override { return locks_ > 0; }

    // The pointer events of the world's input.
    void OnPointerDown(engine::ui::PointerData& pointer) override;
    void OnPointerUp(engine::ui::PointerData& pointer) override;
    void OnBeginDrag(engine::ui::PointerData& pointer) override;
    void OnDrag(engine::ui::PointerData& pointer) override { gesturePointer_ = &pointer; }

    // The first two pointers pressing the controller's object; the screen controller's input
    // module by default. Tests replace it.
    std::function<void(engine::core::SceneObject* target, engine::ui::PointerData*& first, engine::ui::PointerData*& second)>
        touchingPointers;
    // The input module's active pointer (null when none); tests replace it.
    std::function<engine::ui::PointerData*()> activePointer;

    void OnCreated() override;
    void OnFrame() override;
    void OnFrameEnd() override;
    void OnDestroying() override;
    // Drops the instance reference when the object goes without being destroyed first (its whole
    // table is torn down): the reference would otherwise name a table that no longer exists.
    ~WorldController() override;

    // The pointer of the running gesture, or null.
    engine::ui::PointerData* gesturePointer() const { return gesturePointer_; }

private:
    friend class WorldControllerTestAccess;
    void StopGesture(engine::ui::PointerData* pointer);
    bool HasTooltipOfKind(const EntityBehaviour& behaviour, bool (*isKind)(IWorldTooltip&)) const;
    void SetScene(GameScene& scene);
    void TouchingPointers(engine::ui::PointerData*& first, engine::ui::PointerData*& second) const;
    std::shared_ptr<IGestureControl> CameraControl();
    double Now() const;

    static inline engine::core::ObjectRef<WorldController> instance_;
    static inline bool loading_ = false;

    engine::core::ObjectRef<GameScene> currentScene_;
    std::shared_ptr<engine::assets::SceneInfo> currentRawScene_;
    engine::core::ObjectRef<engine::view::Camera> overrideMainCamera_;
    std::shared_ptr<IGestureControl> currentGestureControl_;
    engine::ui::PointerData* gesturePointer_ = nullptr;
    double tapStart_ = 0;
    struct TooltipEntry {
        IWorldTooltip* tooltip;
        engine::core::ObjectRef<engine::core::SceneObject> object;
    };
    std::vector<TooltipEntry> tooltips_;
    std::int32_t locks_ = 0;
    bool switching_ = false;
    SafeEvent<GameScene*> sceneChanged_;

public:
    BOOST_DESCRIBE_CLASS(WorldController, (), (cameraController), (), ())
};

}  // namespace tamrows::client
