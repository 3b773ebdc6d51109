#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/features/tutorials/tutorial_filters.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_object.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "client/world/world_controller.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"
#include "shared/framework/serialization/type_name.h"

namespace tamrows::configs {
class Cutscene;
}

namespace tamrows::client {

class EntityController;
class MainScreen;

// A type's two names in the tutorials' messages: the short one (no namespaces or enclosing
// classes) and the full one (namespaces included).
template <class T>
struct TutorialTypeName {
    static std::string Short() { return korv::SimpleTypeName(typeid(T)); }
    static std::string Full() { return korv::FullTypeName(typeid(T)); }
};

// The library of ready-made tutorial steps and tasks every scenario is built from. A step call
// makes one TutorialSystemStep, current at once (so the previous step must have completed), which
// the caller may extend and then awaits; a task call runs at once up to its first wait and builds
// its own steps one at a time. Failures end the tutorial through AbortTutorialException with a
// short message. Stateless beyond the two shared filters. Main thread.
class TutorialSteps {
public:
    // The shared allow-everything filters (the tutorial system's own objects, not copies).
    static inline const TutorialFilter& AllowEverythingUIFilter = TutorialSharedFilters::allowEverythingUI;
    static inline const WorldFilter& AllowEverythingWorldFilter = TutorialSharedFilters::allowEverythingWorld;

    // --- Steps ---
    // Finishes at the next pointer release anywhere; all input blocked until then.
    static std::shared_ptr<ITutorialStep> AnyTap();
    // Blocks nothing and never finishes by itself; no skip button.
    static std::shared_ptr<ITutorialStep> OpenStep();
    // An arrow at `obj` for `seconds` (then finished normally); the first Down, Click or Drag
    // anywhere finishes it early, and every UI event passes.
    static std::shared_ptr<ITutorialStep> Point(engine::core::SceneObject* obj, float angle = 0, float seconds = 5);
    // Finishes in the first frame `condition` holds; all input blocked until then.
    static std::shared_ptr<ITutorialStep> Condition(std::function<bool()> condition);
    // Condition with every UI event passing (world object taps stay blocked).
    static std::shared_ptr<ITutorialStep> RelaxedWait(std::function<bool()> condition);
    // Finishes normally after `time` seconds; all input blocked.
    static std::shared_ptr<ITutorialStep> Delay(float time);
    // Aborts `step` when `obj` is not active within 1 s ("Tutorial target is inactive (Timeout)")
    // or goes inactive or is destroyed after having been active ("Tutorial target deactivated").
    static ITutorialStep& MustBeActive(ITutorialStep& step, engine::core::SceneObject* obj);
    static constexpr float kMustBeActiveTimeout = 1.0f;
    // A forced click on `obj` (or, with `withChild`, anything below it): Down passes, Click
    // finishes the step and passes only with `allow`; anything else skips the whole tutorial and
    // passes with `cancelable`, else is blocked. MustBeActive on `obj`.
    static std::shared_ptr<ITutorialStep> ForceClickUI(engine::core::SceneObject* obj, TutorialFocusMode focusMode = TutorialFocusMode::Arrow,
                                                       float angle = 0, bool allow = true, bool cancelable = false,
                                                       bool withChild = false, bool scrollToElement = false);
    // The normalized scroll position ForceClickUI brings its element to (its centre).
    static constexpr float kScrollToPosition = 0.5f;
    // Waits until `screen` is no longer opened, allowing and pointing at its close button (at
    // `angle`, spotlight with `setFocus`); without `force` the screen's own root object passes
    // too. Throws "No close button" at the call when the screen has none.
    static std::shared_ptr<ITutorialStep> CloseScreen(UIObject& screen, bool force = true, float angle = 135, bool setFocus = false);
    // The player uses the T on top freely; finished once no T is on the stack. Throws "Top screen
    // is not " + T's short name at the call when the top screen is no T.
    template <class T>
    static std::shared_ptr<ITutorialStep> AllowScreen();
    // Finishes once the client connection has no incomplete request; all input blocked.
    static std::shared_ptr<ITutorialStep> WaitForAllServerRequests();
    // Also waits for the player avatar (when there is one) to be idle.
    static std::shared_ptr<ITutorialStep> WaitForAllCharacterActions();

    // --- Tasks (run at once up to their first wait) ---
    // The first non-null result of `source` (called now, then once a frame); after `timeout`
    // seconds "Timeout" with `timeoutThrows`, else null. Builds no step.
    template <class T>
    static korv::Task<T*> WaitWhileReady(std::function<T*()> source, float timeout = 5, bool timeoutThrows = true);
    // The top screen once it is an active T past state None: without `timeout`, "Timeout" after
    // 5 s; with it, null after that long.
    template <class T>
    static korv::Task<T*> WaitForScreen(std::optional<float> timeout = std::nullopt);
    static constexpr float kDefaultWaitTimeout = 5.0f;
    // A step blocking all input while it waits for the T on top to go (true) or `timeout` (false);
    // the step is left running.
    template <class T>
    static korv::Task<bool> WaitForScreenClose(float timeout = 5);
    // The first open world tooltip that is a T; "Timeout" after 5 s.
    template <class T>
    static korv::Task<T*> WaitForTooltip();
    // The first T in the top screen's hierarchy ("UI Object " + T's full name + " not found in
    // screen " + the top screen's short type name when it holds none); "Timeout" after 5 s without
    // a top screen.
    template <class T>
    static korv::Task<T*> GetUIObjectInTopScreen();
    // Closes the screens down to the main screen; the main screen, or null when the last screen
    // left is another. Builds no step.
    static korv::Task<MainScreen*> CloseAllScreens();
    // Shows the queued automatic popups one after another, each under an open step.
    static korv::Task<void> ShowAutoScreens();
    // Plays `cutscene` under an open step without skip button; nothing (no step) for a null or
    // unset reference.
    static korv::Task<void> Cutscene(const configs::Cutscene* cutscene, EntityController* target = nullptr, bool popToHome = false);

    // --- Plain operations ---
    // Throws AbortTutorialException with `message`.
    [[noreturn]] static void Abort(const std::string& message);
    // Abort(message) when `predicate` is false.
    static void Assert(bool predicate, const std::string& message);

    // --- Internals of the templates ---
    // "UI Object " + `objectType` + " not found in screen " + `screenType`.
    static std::string NotFoundInScreen(const std::string& objectType, const std::string& screenType);
    // The top screen of the live screen controller, or null.
    static UIScreen<>* TopScreen();

    // ===== World and quest members (tutorial_steps_world.cpp, tutorial_steps_quest.cpp) =====
    // ===== end of world and quest members =====
};

// --- Template definitions ---

template <class T>
std::shared_ptr<ITutorialStep> TutorialSteps::AllowScreen() {
    ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr || controller->GetTopScreen<T>() == nullptr) Abort("Top screen is not " + TutorialTypeName<T>::Short());
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    step->AddUiFilter(AllowEverythingUIFilter);
    step->AddFinishCondition([] {
        ScreenController* live = ScreenController::Instance();
        return live == nullptr || !live->HasInStack<T>();
    });
    return step;
}

template <class T>
korv::Task<T*> TutorialSteps::WaitWhileReady(std::function<T*()> source, float timeout, bool timeoutThrows) {
    const float end = Engine::Clock().time() + timeout;
    for (;;) {
        if (T* result = source()) co_return result;
        co_await Await::GetAwaiter(0);
        if (Engine::Clock().time() >= end) break;
    }
    if (timeoutThrows) throw AbortTutorialException("Timeout");
    co_return nullptr;
}

template <class T>
korv::Task<T*> TutorialSteps::WaitForScreen(std::optional<float> timeout) {
    return WaitWhileReady<T>(
        [] {
            ScreenController* controller = ScreenController::Instance();
            T* top = controller != nullptr ? controller->GetTopScreen<T>() : nullptr;
            const bool ready = top != nullptr && top->Owner().ActiveSelf() && top->state() != UIScreen<>::State::None;
            return ready ? top : nullptr;
        },
        timeout.value_or(kDefaultWaitTimeout), !timeout.has_value());
}

template <class T>
korv::Task<bool> TutorialSteps::WaitForScreenClose(float timeout) {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    // The step stays alive with the layer while current; the wait holds it too.
    co_return co_await step->WaitForScreenClose<T>(timeout);
}

template <class T>
korv::Task<T*> TutorialSteps::WaitForTooltip() {
    return WaitWhileReady<T>([]() -> T* {
        WorldController* world = WorldController::Instance();
        if (world == nullptr) return nullptr;
        for (IWorldTooltip* tooltip : world->allTooltips()) {
            if (T* typed = dynamic_cast<T*>(tooltip)) return typed;
        }
        return nullptr;
    });
}

template <class T>
korv::Task<T*> TutorialSteps::GetUIObjectInTopScreen() {
    return WaitWhileReady<T>([]() -> T* {
        UIScreen<>* top = TopScreen();
        if (top == nullptr) return nullptr;
        if (T* found = top->Owner().template FindInChildren<T>()) return found;
        throw AbortTutorialException(NotFoundInScreen(TutorialTypeName<T>::Full(), korv::SimpleTypeName(typeid(*top))));
    });
}

}  // namespace tamrows::client
