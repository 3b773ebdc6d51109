#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/ui_object.h"
#include "client/kernel/timer.h"
#include "engine/core/subscription.h"
#include "shared/runtime/typed_module.h"

namespace engine::view {
class Camera;
}

namespace tamrows::configs {
class ItemStack;
}

namespace tamrows::client {

class ItemDropViewFlyTarget;

template <class TResult = void>
class UIScreen;
template <class T>
struct GUIPromise;

// The base of every screen and popup of the screen stack: a nine-state life cycle whose steps are
// tasks, driven by the screen controller through BeginOpeningNewInstance, Activate, Deactivate and
// Close. A screen object lives in its scene for the whole time the scene is loaded: closing hides
// it, and the same object opens again. Main thread.
template <>
class UIScreen<void> : public UIObject {
public:
    enum class State : std::int32_t {
        None = 0,
        Opening = 1,
        ActivatingInitial = 2,
        ActivatingSubsequent = 3,
        Normal = 4,
        Inactive = 5,
        DeactivatingToOther = 6,
        DeactivatingFinal = 7,
        Closing = 8,
    };
    // A pending opening; showId 0 means none.
    struct ShowArgs {
        std::int32_t showId = 0;
        engine::view::Camera* camera = nullptr;
        std::function<void()> initializer;
    };

    // The state and flags of the machine.
    State state() const { return state_; }
    bool shouldInactive = false;
    bool shouldClose = false;
    bool shouldFade = false;
    // The show id of the stack slot of the current opening.
    std::int32_t showId = 0;
    ShowArgs nextShowArgs;

    // Setting a new value stores it, sets the object active or inactive, then calls OnVisibilityChange.
    bool visible() const { return visible_; }
    void SetVisible(bool value);
    bool IsFullyOpened() const { return state_ == State::Normal; }
    bool active() const { return !shouldInactive; }

    // Overridable facts of the screen (the base's values).
    virtual bool fadeOnActivate() const { return false; }
    virtual bool fadeTopScreen() const { return false; }
    virtual void OnVisibilityChange(bool) {}
    virtual bool allowWorldInteractions() const { return false; }
    virtual AudioMode audioMode() const { return AudioMode::World; }
    virtual std::string screenSounds() const { return {}; }
    virtual std::string screenMusic() const { return {}; }
    virtual bool safeToPushAutoScreen() const { return false; }
    virtual void ScreenFullyOpened() {}

    // The steps (see the life cycle): push is true on the first activation of an opening, pop
    // true when another screen covers this one.
    virtual korv::Task<void> OnActivate(bool push);
    virtual korv::Task<void> OnDeactivate(bool pop);
    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    // Close(); the back key's default.
    virtual void OutsideClick() { Close(); }
    virtual void OnBackButtonPress() { OutsideClick(); }
    // Cancels a pending refresh; screens override it to redraw and call the base.
    virtual void Refresh();
    virtual void FirstRefresh() { Refresh(); }
    // The HUD element a flying reward icon of the stack lands on while this screen is on top;
    // none by default (the main screen's counters then).
    virtual ItemDropViewFlyTarget* GetItemStackFlyTarget(const configs::ItemStack& /*stack*/) { return nullptr; }

    // The one entry for opening, called by the stack after it gave the slot `showId`.
    void BeginOpeningNewInstance(std::int32_t showId, engine::view::Camera* camera, std::function<void()> initializer);
    // Called by the stack when the screen becomes or stops being the top screen.
    void Activate();
    void Deactivate(bool fade);
    // Asks the screen to close.
    void Close() override;
    // Hides the screen, removes its slot, runs the close listeners, then opens a pending instance.
    void Die() override;
    UIObject* GetUsableCopy(engine::core::SceneObject*) override { return this; }
    // Not asked to close, or an opening is pending, or the state is below DeactivatingFinal.
    bool opened() const override;
    // Not while visible; at once for a hidden screen in None with no opening pending; else not opened.
    bool IsCompleted() const override;

    // The screen's own refresh timer (its callback is Refresh), or, while the screen is not
    // showing (Inactive and the deactivating and closing states), the shared inert timer.
    Timer& refreshTimer();

    // Registers a callback (or Refresh) for changes of profile module TModule while the screen is
    // active; each runs once when the screen opens.
    template <class TModule>
    void OnChangeWhenActive(std::function<void()> callback) {
        moduleChangeCallbacks.push_back({std::type_index(typeid(TModule)), std::move(callback),
                                         [](std::function<void()> c) { return korv::Module<TModule>::Changed(std::move(c)); }});
    }
    template <class TModule>
    void RefreshOnChange() {
        OnChangeWhenActive<TModule>([this] { Refresh(); });
    }

    // Shows screen T (gui_provider.h): fetched or loaded with the screen lock, then pushed; the
    // initializer runs when the stack begins opening it. The second form hands `data` to the
    // screen's IDataView<TData>.
    template <class T>
    static GUIPromise<T> ShowRaw(std::function<void(T&)> initializer = {}, std::shared_ptr<const AssetReference<>> skin = {});
    template <class T, class TData>
        requires(!std::is_invocable_v<TData&, T&>)
    static GUIPromise<T> ShowRaw(TData data, std::shared_ptr<const AssetReference<>> skin = {});

    // Plays the global content's button click as a UI sound.
    void PlayClickSound();

    // The creation hook puts the root canvas above the screen in camera mode.
    void OnCreated() override;
    void OnDestroying() override;

    struct ModuleCallback {
        std::type_index module;
        std::function<void()> callback;
        std::function<korv::Subscription(std::function<void()>)> subscribe;
    };
    std::vector<ModuleCallback> moduleChangeCallbacks;

protected:
    UIScreen() = default;
    UIScreen(const UIScreen& other) : UIObject(other) {}

    // Takes the pending opening and, in state None, starts it.
    virtual void ActuallyBeginOpeningNewInstance();
    korv::Task<void> DoDeactivateFade();

private:
    void TransitionToNextState(const korv::Task<void>* prevStateTask);
    void TransitionToState(State normal, State inactive, State closed);
    void TransitionToState(State state);
    void AwaitTaskTransition(korv::Task<void> task);
    // Runs a step, logging what it throws (the machine then goes on as if it had completed).
    template <class F>
    void RunStep(F&& step);

    State state_ = State::None;
    // The step under way (opening, activating, deactivating, closing); ended when the screen is
    // destroyed before it completes, since nothing else owns its frames.
    korv::Task<void> pendingStep_;
    bool visible_ = false;
    std::unique_ptr<Timer> refreshTimer_;
    std::vector<korv::Subscription> moduleSubscriptions_;
};

// A screen that closes with a value: CloseWithResult stores it; each new opening resets it to
// the default; awaiting the screen yields it once the screen has closed.
template <class TResult>
class UIScreen : public UIScreen<void> {
public:
    TResult result{};

    void CloseWithResult(TResult value) {
        result = std::move(value);
        Close();
    }
    TResult GetResult() const { return result; }

    auto operator co_await() {
        struct Awaiter {
            UIScreen* screen;
            engine::core::ObjectRef<UIScreen> alive;
            bool await_ready() const { return screen->IsCompleted(); }
            void await_suspend(std::coroutine_handle<> handle) const { screen->OnCompleted(tamrows::detail::ResumeOnce(handle)); }
            TResult await_resume() const { return alive ? alive->result : TResult{}; }
        };
        return Awaiter{this, this};
    }
    korv::Task<TResult> ToTask() {
        co_return co_await *this;
    }
    // Shows screen T (a UIScreen<TResult>), pushes it with the initializer and gives its result
    // once it has closed (gui_provider.h).
    template <class T>
    static korv::Task<TResult> ShowAndWait(std::function<void(T&)> initializer = {});

protected:
    UIScreen() = default;
    UIScreen(const UIScreen& other) : UIScreen<void>(other), result(other.result) {}

    void ActuallyBeginOpeningNewInstance() override {
        if (nextShowArgs.showId != 0 && state() == State::None) result = TResult{};
        UIScreen<void>::ActuallyBeginOpeningNewInstance();
    }
};

}  // namespace tamrows::client
