/*
 * Builds the ready-made tutorial steps, mostly by starting a TutorialSystemStep and attaching
 * filters, arrows, timeouts or finish conditions to it. The step is already current when a builder
 * returns it, so callers add their extras before they await it. Callbacks that must end their own
 * step hold it weakly, and a scene object watched over several frames is held through an
 * ObjectRef, because both can go away while the callback still exists. The coroutines at the end
 * instead await outside work, two of them keeping an open step up meanwhile and finishing it
 * themselves.
 */
#include "client/features/tutorials/steps/tutorial_steps.h"

#include <utility>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/kernel/connection.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/core/object_ref.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"

namespace tamrows::client {

using engine::core::ObjectRef;
using engine::core::SceneObject;

namespace {

// The object exists and is active in the scene hierarchy.
bool ActiveTarget(const ObjectRef<SceneObject>& target) {
    const SceneObject* obj = target.Get();
    return obj != nullptr && obj->ActiveInHierarchy();
}

// Whether `go` is `root` or, with `withChild`, lies below it.
bool OnTarget(const SceneObject* go, const SceneObject* root, bool withChild) {
    if (go == nullptr || root == nullptr) return false;
    if (!withChild) return go == root;
    // The walk starts at `go` itself, so the root matches too. For a label inside a button, the
    // first pass compares the label and the second finds the button; an object outside the root
    // runs up to the null parent and gives false.
    for (const SceneObject* at = go; at != nullptr; at = at->Parent()) {
        if (at == root) return true;
    }
    return false;
}

// The client connection has nothing in flight or queued.
bool NoIncompleteRequests() {
    const std::shared_ptr<Connection> connection = Connection::Instance();
    // Having no connection counts as nothing pending, so a wait built on this finishes instead of
    // hanging.
    return connection == nullptr || !connection->hasIncompleteRequests();
}

// A pointer is pressed on the screen now (the input module's latest press, not yet released).
bool TouchHeld() {
    const ScreenController* controller = ScreenController::Instance();
    const InputModuleWithTutorial* module = controller != nullptr ? controller->inputModule.Get() : nullptr;
    return module != nullptr && module->activePointer() != nullptr;
}

}  // namespace

std::shared_ptr<ITutorialStep> TutorialSteps::AnyTap() {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    std::weak_ptr<TutorialSystemStep> weak = step;
    // The step keeps this callback, so capturing the shared pointer would make the step own itself
    // and never be released.
    step->AddAnyTap([weak] {
        if (const std::shared_ptr<TutorialSystemStep> live = weak.lock()) live->Finish();
    });
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::OpenStep() {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start(true);
    step->AddUiFilter(AllowEverythingUIFilter);
    step->AddWorldFilter(AllowEverythingWorldFilter);
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::Point(SceneObject* obj, float angle, float seconds) {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    TutorialArrow* arrow = nullptr;
    step->AddArrow(obj, arrow, angle);
    step->Timeout(seconds, false);
    std::weak_ptr<TutorialSystemStep> weak = step;
    // A touch held when the pointer appears began before it (its press may have ended the step
    // before, another pointer): its click or drag does not end this one. A new press does, and so
    // does any touch after that one's release.
    auto heldTouch = std::make_shared<bool>(TouchHeld());
    // Example with a finger already down, so the flag is true: its Drag gives `ends` false and
    // merely passes. Once the release clears the flag, the next Click or Drag ends the step. A
    // Down ends it whatever the flag says, since it can only be a new press.
    step->AddUiFilter([weak, heldTouch](SceneObject*, InputEvent inputEvent) {
        const bool ends = inputEvent == InputEvent::Down ||
                          (!*heldTouch && (inputEvent == InputEvent::Click || inputEvent == InputEvent::Drag));
        if (ends) {
            if (const std::shared_ptr<TutorialSystemStep> live = weak.lock()) live->Finish();
        }
        // The event that ends the step passes as well, so the press that dismisses the arrow still
        // reaches the UI beneath it.
        return true;
    });
    // Both callbacks outlive this call and must see the same flag, hence the shared bool.
    step->AddAnyTap([heldTouch] { *heldTouch = false; });
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::Condition(std::function<bool()> condition) {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    // The condition runs long after this call has returned, so whatever it captures must outlive
    // the step or be held weakly, as CloseScreen does.
    step->AddFinishCondition(std::move(condition));
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::RelaxedWait(std::function<bool()> condition) {
    std::shared_ptr<ITutorialStep> step = Condition(std::move(condition));
    step->AddUiFilter(AllowEverythingUIFilter);
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::Delay(float time) {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    step->Timeout(time, false);
    return step;
}

ITutorialStep& TutorialSteps::MustBeActive(ITutorialStep& step, SceneObject* obj) {
    // Held weakly: a destroyed target reads as gone, never as a dangling object.
    const ObjectRef<SceneObject> target(obj);
    const float start = Engine::Clock().time();
    // A target active from the start gets no grace period: its first inactive update aborts.
    // Otherwise, with a start at 10.0, becoming active at 10.9 is in time, while the first update
    // past 11.0 without it aborts. A null `obj` never reads as active and so ends in the timeout.
    auto seenActive = std::make_shared<bool>(ActiveTarget(target));
    return step.OnUpdate([target, start, seenActive] {
        if (ActiveTarget(target)) {
            *seenActive = true;
            return;
        }
        // Checked before the timeout, so a target lost late is reported as deactivated and not as
        // one that never appeared.
        if (*seenActive) throw AbortTutorialException("Tutorial target deactivated");
        if (Engine::Clock().time() - start > kMustBeActiveTimeout) throw AbortTutorialException("Tutorial target is inactive (Timeout)");
    });
}

std::shared_ptr<ITutorialStep> TutorialSteps::ForceClickUI(SceneObject* obj, TutorialFocusMode focusMode, float angle, bool allow,
                                                           bool cancelable, bool withChild, bool scrollToElement) {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    MustBeActive(*step, obj);
    if (focusMode != TutorialFocusMode::None) {
        TutorialArrow* arrow = nullptr;
        step->AddArrow(obj, arrow, angle);
        if (focusMode == TutorialFocusMode::ArrowAndFocus) step->SetFocusObject(obj);
    }
    if (scrollToElement && obj != nullptr) {
        auto* element = obj->Get<engine::ui::UiRect>();
        auto* scrollView = obj->FindInParents<engine::ui::ScrollView>(true);
        if (element != nullptr && scrollView != nullptr) UIUtilities::ScrollTo(scrollView, element, kScrollToPosition);
    }
    const ObjectRef<SceneObject> target(obj);
    std::weak_ptr<TutorialSystemStep> weak = step;
    // Only Down and Click on the target are handled as hits. Another event there, such as a Drag,
    // falls through to the same branch as a touch elsewhere: blocked, or skipping the tutorial
    // when `cancelable`.
    step->AddUiFilter([target, weak, allow, cancelable, withChild](SceneObject* go, InputEvent inputEvent) {
        const std::shared_ptr<TutorialSystemStep> live = weak.lock();
        if (live == nullptr) return false;
        if (OnTarget(go, target.Get(), withChild)) {
            if (inputEvent == InputEvent::Down) return true;
            if (inputEvent == InputEvent::Click) {
                live->Finish();
                // The step is finished either way; `allow` only decides whether the button
                // receives the click. The quest steps pass false to end the step while swallowing
                // it.
                return allow;
            }
        }
        if (!cancelable) return false;
        TutorialStepExtensions::SkipTutorial(*live);
        return true;
    });
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::CloseScreen(UIObject& screen, bool force, float angle, bool setFocus) {
    auto* button = screen.Owner().FindInChildren<CloseScreenButton>();
    // Aborting before Condition starts a step leaves no half-built step behind.
    if (button == nullptr) Abort("No close button");
    // Held weakly: a screen destroyed meanwhile counts as closed. Closed is "no longer opened" as
    // the object's completion tells it, which also counts a screen whose whole close passed
    // between two frames (hidden, back in state None, where opened alone reads true again).
    const ObjectRef<UIObject> held(&screen);
    std::shared_ptr<ITutorialStep> step = Condition([held] {
        const UIObject* live = held.Get();
        return live == nullptr || live->IsCompleted();
    });
    SceneObject& buttonObject = button->Owner();
    // Condition alone blocks all input, so the button has to be let through. Clicking it does not
    // finish the step; only the screen reporting completion does.
    TutorialStepExtensions::AllowUIObject(*step, &buttonObject, InputEvent::All);
    TutorialArrow* arrow = nullptr;
    step->AddArrow(&buttonObject, arrow, angle);
    if (setFocus) step->SetFocusObject(&buttonObject);
    if (!force) TutorialStepExtensions::AllowUIObject(*step, &screen.Owner(), InputEvent::All);
    return step;
}

std::shared_ptr<ITutorialStep> TutorialSteps::WaitForAllServerRequests() { return Condition(NoIncompleteRequests); }

std::shared_ptr<ITutorialStep> TutorialSteps::WaitForAllCharacterActions() {
    return Condition([] {
        if (!NoIncompleteRequests()) return false;
        PlayerAvatar* avatar = nullptr;
        // A missing avatar counts as idle. Both checks must hold in the same evaluation, so a
        // request sent meanwhile keeps the wait going.
        return !PlayerAvatar::TryGetInstance(avatar) || avatar->idle;
    });
}

korv::Task<MainScreen*> TutorialSteps::CloseAllScreens() {
    ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr) co_return nullptr;
    UIScreen<>* last = co_await controller->CloseAllScreens();
    // Null stands both for a missing controller and for a last screen of another type, so callers
    // must check the result.
    co_return dynamic_cast<MainScreen*>(last);
}

korv::Task<void> TutorialSteps::ShowAutoScreens() {
    for (;;) {
        // Asked again after each popup, so one queued meanwhile is shown too. It comes before the
        // step is started, so an empty queue creates none.
        korv::Task<void> popup = AutoScreens::GetAutoScreenTask();
        if (!popup.IsValid()) co_return;
        std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start(true);
        step->AddUiFilter(AllowEverythingUIFilter);
        co_await popup;
        // A finished step gives way to the next one at once (the layer processes it first).
        step->Finish();
    }
}

korv::Task<void> TutorialSteps::Cutscene(const configs::Cutscene* cutscene, EntityController* target, bool popToHome) {
    // Returns before a step is started, so an unset reference leaves the current step untouched.
    if (cutscene == nullptr || !cutscene->IsSet()) co_return;
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start(true);
    step->AddUiFilter(AllowEverythingUIFilter);
    co_await CutsceneScreen::Show(*cutscene, target, popToHome);
    step->Finish();
}

void TutorialSteps::Abort(const std::string& message) { throw AbortTutorialException(message); }

void TutorialSteps::Assert(bool predicate, const std::string& message) {
    if (!predicate) Abort(message);
}

std::string TutorialSteps::NotFoundInScreen(const std::string& objectType, const std::string& screenType) {
    // For example, "Icon" and "Shop" give "UI Object Icon not found in screen Shop".
    return "UI Object " + objectType + " not found in screen " + screenType;
}

UIScreen<>* TutorialSteps::TopScreen() {
    // Looked up on every call because GetUIObjectInTopScreen polls this once a frame; null there
    // means keep waiting until the timeout.
    ScreenController* controller = ScreenController::Instance();
    return controller != nullptr ? controller->GetTopScreen() : nullptr;
}

}  // namespace tamrows::client
