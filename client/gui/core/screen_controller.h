#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/event_system_filter.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/singleton_behaviour.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/delegate.h"
#include "client/kernel/lock_instance.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/math/vector.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace engine::view {
class Camera;
}

namespace tamrows::client {

// One slot of the screen stack: its screen, its layer (1 for the bottom; the slot's UI camera is
// the one at layer - 1) and its show id.
struct ScreenStackSlot {
    UIScreen<>* screen = nullptr;
    std::int32_t layer = 0;
    std::int32_t showId = 0;
};

// The one scene object that owns the screen stack: it gives each slot a show id and a UI camera
// (camera 0 is placed in its scene; camera n is a copy at x n × 1000 and depth n + 2 that draws
// only its screen's scene), picks the top screen at the end of a frame after every change, holds
// the screen locks (standing as the input filter while locked), handles the back key, shows the
// loading indicator for slow screen loads and the connection-issues overlay, opens the native
// critical dialog, and spawns overlays and world UI into its two canvases. Main thread.
class ScreenController final : public SingletonBehaviour<ScreenController>, public ILockable, public IEventSystemFilter {
public:
    ScreenController() = default;
    ScreenController(const ScreenController& other);

    // Authored: the UI cameras (element 0 placed in the scene), the screens of the controller's own
    // scene, the loading indicator and connection-issues overlays, and the two canvases.
    std::vector<engine::core::ObjectRef<engine::view::Camera>> uiCameras;
    std::vector<engine::core::ObjectRef<UIScreen<>>> rootScreens;
    engine::core::ObjectRef<engine::core::SceneObject> loadingOverlay;
    engine::core::ObjectRef<engine::core::SceneObject> connectionIssuesOverlay;
    engine::core::ObjectRef<engine::core::SceneObject> worldUiCanvas;
    engine::core::ObjectRef<engine::core::SceneObject> overayCanvas;
    // The sorting order of the world UI's canvas on the first UI camera: below the main screen.
    static constexpr int kWorldUiSortingOrder = -100;

    std::vector<ScreenStackSlot> stack;
    // Authored: the UI input module of the controller's scene. Without one the controller's
    // filter goes into a plain slot of its own, so the screen lock still reads as held.
    engine::core::ObjectRef<InputModuleWithTutorial> inputModule;
    // Where the controller installs its filter: the input module, else its own slot.
    IEventSystemFilterHolder& InputFilterSlot() {
        if (InputModuleWithTutorial* module = inputModule.Get()) return *module;
        return ownFilterSlot_;
    }
    UIScreen<>* currentTopScreen() const { return currentTopScreen_.Get(); }
    UIScreen<>* pushingScreen() const { return pushingScreen_.Get(); }
    // Raised with the new top screen.
    korv::Event<UIScreen<>*> topScreenChanged;
    std::int32_t locks() const { return locks_; }
    std::int32_t uiLoadingCount() const { return uiLoadingCount_; }
    bool topScreenUpdating() const { return topScreenUpdating_; }

    // The entry of every Show: a slot, a camera, then the screen's opening; an exception is logged
    // and the top screen is updated in every case.
    void Push(UIScreen<>& screen, std::function<void(UIScreen<>&)> initializer);
    template <class T>
    void Push(T& screen, std::function<void(T&)> initializer) {
        Push(static_cast<UIScreen<>&>(screen), initializer ? std::function<void(UIScreen<>&)>([initializer](UIScreen<>& s) {
            initializer(static_cast<T&>(s));
        }) : std::function<void(UIScreen<>&)>());
    }
    // The top slot again with a new show id when it holds `screen`, else a new slot one layer up.
    ScreenStackSlot GetNextScreenSlot(UIScreen<>& screen);
    // Camera `index` (a new copy of camera 0 when it is one past the last; further fails with
    // "Indices must increase in order"), set active and drawing only `target`'s scene.
    engine::view::Camera& GetUICamera(std::int32_t index, engine::core::SceneObject& target);
    // Removes the first slot with that show id (cancelling drags inside its screen and disabling
    // its layer's camera) and updates the top screen; nothing for an id no slot holds.
    void RemoveFromStack(std::int32_t showId);
    ScreenStackSlot Peek() const;
    // The screen of the topmost slot whose screen is opened, or null.
    UIScreen<>* GetTopScreen() const;
    UIScreen<>* GetTopScreenRaw() const { return currentTopScreen(); }
    bool HasInStack(const UIScreen<>& screen) const;
    // The stacked screens' object names, bottom first, each followed by ",".
    std::string DumpStack() const;
    bool isScreenTransitionActive() const;
    // Closes the top screen and awaits its death until the main screen is on top or one slot is left.
    korv::Task<UIScreen<>*> CloseAllScreens();
    // Complete at once when the main screen is on top; else when it next becomes the top screen.
    korv::Task<bool> GetMainScreenWaitTask();

    // The typed queries over the stack.
    template <class T>
    T* GetScreenNow() const {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (auto* t = dynamic_cast<T*>(it->screen)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetTopScreen() const {
        if (auto* t = dynamic_cast<T*>(currentTopScreen())) return t;
        return dynamic_cast<T*>(GetTopScreen());
    }
    template <class T>
    static T* Current() {
        ScreenController* controller = Instance();
        return controller != nullptr ? controller->GetTopScreen<T>() : nullptr;
    }
    template <class T>
    void CloseScreen() {
        if (T* screen = GetScreenNow<T>()) screen->Close();
    }
    template <class T>
    bool HasInStack() const {
        return GetScreenNow<T>() != nullptr;
    }
    // Closes screens from the top, one at a time after the previous one has died, until a T is on
    // top or one slot is left; the T on top, or null.
    template <class T>
    korv::Task<T*> PopScreenTo() {
        UIScreen<>* top = co_await PopScreenToRaw([](UIScreen<>& s) { return dynamic_cast<T*>(&s) != nullptr; });
        co_return dynamic_cast<T*>(top);
    }
    korv::Task<UIScreen<>*> PopScreenToRaw(std::function<bool(UIScreen<>&)> isTarget);

    // A copy of the template under the overlay canvas at the screen position, unrotated.
    template <class T>
    T* SpawnOverlay(const T& templ, engine::math::Vector2 screenPos) {
        engine::core::SceneObject& copy = SpawnCopy(templ.Owner(), overayCanvas.Get());
        copy.SetPosition({screenPos.x, screenPos.y, 0});
        copy.SetRotation(engine::math::Quaternion::Identity());
        return copy.Get<T>();
    }
    // A copy of the template under the world-UI canvas.
    template <class T>
    T* SpawnWorldUi(const T& templ) {
        return SpawnCopy(templ.Owner(), worldUiCanvas.Get()).template Get<T>();
    }

    // A world UI root for `target`: a copy of `templ` (the global content's world UI template)
    // under the world-UI canvas, or without a template a bare object carrying TRoot there; then
    // the root is given its target (TRoot::setTarget). Null when the copy carries no TRoot.
    template <class TRoot, class TTarget>
    TRoot* SpawnUiRoot(const engine::core::SceneObject* templ, TTarget& target) {
        TRoot* root = nullptr;
        if (templ != nullptr) {
            root = SpawnCopy(*templ, worldUiCanvas.Get()).template Get<TRoot>();
        } else {
            engine::core::SceneObject& made = NewWorldUiObject("WorldUI");
            root = &made.template Add<TRoot>();
        }
        if (root != nullptr) root->setTarget(&target);
        return root;
    }

    // Asks for one top-screen update at the end of the frame (any number of calls, one update).
    void UpdateTopScreen();
    // From slot `from` down, sets each screen's visibility until one already has it.
    void PropagateVisibility(std::int32_t from, bool visible);

    // Screen locks: while any is held, all filtered UI input is blocked.
    static std::shared_ptr<LockInstance> LockScreen();
    std::shared_ptr<LockInstance> Lock();
    void Unlock(LockInstance& instance) override;
    void UnlockAll();
    bool locked() const override { return locks_ > 0; }
    bool Filter(engine::core::SceneObject*, InputEvent) override { return false; }
    void AnyTap() override {}

    // The native critical dialog: header, text and button, and "Send logs" while a report
    // callback is registered (pressing it reports the header, or "Critical popup").
    static korv::Task<void> ShowCriticalPopup(korv::localization::LStringPtr header, korv::localization::LStringPtr text,
                                              korv::localization::LStringPtr buttonText);
    static void HideCriticalPopup();

    // The centre of the screen in pixels (half its width, half its height); (0, 0) while no
    // display is in use.
    static engine::math::Vector2 ScreenCenterPosition();

    // A screen load began: the indicator shows when the loads still run one second of engine time
    // later. Nothing without a controller.
    static void StartLoadUI();
    // A screen load ended (with `force`: all of them); the indicator hides when none is left.
    static void UILoaded(bool force);
    korv::Task<void> SetLoading(bool isActive);
    void SetConnectionIssues(bool issues);
    // The popup queue's check, asked when locks end and safe screens come on top.
    static inline std::function<void()> checkShowScreens = [] { AutoScreens::CheckShowScreens(); };

    // Detaches the instance from the kernel's events and forgets it: the GUI context is going, and
    // its table with it, which runs no destroying hooks.
    static void Forget();

    // A screen being destroyed leaves the stack and the top screen.
    void ForgetScreen(UIScreen<>& screen);

    void OnCreated() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDestroying() override;

private:
    engine::loop::RoutineTask TopScreenRoutine();
    void RunTopScreenUpdate();
    void ShowLoadingIndicator();
    // Gives the world-UI object a canvas of its own in camera mode when it has none.
    void PrepareWorldUiCanvas();
    // Shows the world UI's canvas by the main screen's camera (the lowest screen's without one).
    void PlaceWorldUi();
    engine::core::SceneObject& SpawnCopy(const engine::core::SceneObject& templ, engine::core::SceneObject* parent);
    // A new empty object under the world-UI canvas (a root without one).
    engine::core::SceneObject& NewWorldUiObject(const std::string& name);

    EventSystemFilterSlot ownFilterSlot_;
    engine::core::ObjectRef<UIScreen<>> currentTopScreen_;
    engine::core::ObjectRef<UIScreen<>> pushingScreen_;
    bool topScreenUpdating_ = false;
    // The world UI's canvas was looked at (at the first push) and made here (an authored one is
    // left as authored).
    bool worldUiPrepared_ = false;
    bool ownsWorldUiCanvas_ = false;
    engine::loop::RoutineHandle topScreenRoutine_;
    std::int32_t showId_ = 0;
    std::int32_t locks_ = 0;
    std::int32_t uiLoadingCount_ = 0;
    Action loadingCallback_ = Action::Of<&ScreenController::ShowLoadingIndicator>(this);
    Delegate<bool> connectionIssues_ = Delegate<bool>::Of<&ScreenController::SetConnectionIssues>(this);
    std::optional<korv::TaskCompletionSource<bool>> waitForMainScreenTaskSource_;
};

BOOST_DESCRIBE_STRUCT(ScreenController, (), (uiCameras, rootScreens, loadingOverlay, connectionIssuesOverlay, worldUiCanvas, overayCanvas,
                                             inputModule))

}  // namespace tamrows::client
