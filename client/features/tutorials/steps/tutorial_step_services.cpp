#include "client/features/tutorials/steps/tutorial_step_services.h"

#include <limits>
#include <memory>
#include <typeindex>
#include <utility>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/screens/home/hud/main_screen.h"

namespace tamrows::client {

namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;

// The text anchor of the scripted tutorials' speaker texts: the middle of the screen.
constexpr int kMiddleAnchor = 4;

korv::Task<TutorialResult> StartTutorial(DelayedTask tutorial, std::shared_ptr<configs::TutorialScenarioRef> scenario) {
    const TutorialSystem::Result result = co_await TutorialSystem::StartTutorial(std::move(tutorial), {}, std::move(scenario));
    co_return static_cast<TutorialResult>(result);
}

DelayedTask CloseAllScreens() { (void)co_await TutorialSteps::CloseAllScreens(); }

// The targets are held weakly until the step is built: one gone by then reads as inactive, and
// the forced click ends by its MustBeActive rule.
DelayedTask ForceClickUI(ObjectRef<SceneObject> target, TutorialFocusMode focus, float angle, bool cancelable) {
    co_await *TutorialSteps::ForceClickUI(target.Get(), focus, angle, true, cancelable);
}

DelayedTask Point(ObjectRef<SceneObject> target, float angle, float seconds) {
    co_await *TutorialSteps::Point(target.Get(), angle, seconds);
}

// The top screen once it is an active screen of exactly that type past state None.
korv::Task<UIScreen<>*> ScreenOfType(std::type_index screen, float timeout, bool timeoutThrows) {
    return TutorialSteps::WaitWhileReady<UIScreen<>>(
        [screen]() -> UIScreen<>* {
            UIScreen<>* top = TutorialSteps::TopScreen();
            const bool ready = top != nullptr && std::type_index(typeid(*top)) == screen && top->Owner().ActiveSelf() &&
                               top->state() != UIScreen<>::State::None;
            return ready ? top : nullptr;
        },
        timeout, timeoutThrows);
}

DelayedTask WaitForScreen(std::type_index screen) { (void)co_await ScreenOfType(screen, TutorialSteps::kDefaultWaitTimeout, true); }

DelayedTask WaitForScreenUntimed(std::type_index screen) {
    (void)co_await ScreenOfType(screen, std::numeric_limits<float>::infinity(), true);
}

DelayedTask Condition(std::function<bool()> condition) { co_await *TutorialSteps::Condition(std::move(condition)); }

// Starts the step's body, which builds its step and waits on it; that step, now current, gets the
// text.
DelayedTask AddText(DelayedTask step, korv::localization::LStringPtr text) {
    korv::Task<void> running = step.AsTask();
    TutorialSystem* layer = TutorialSystem::Instance();
    TutorialSystemStep* current = layer != nullptr ? layer->currentStep() : nullptr;
    if (!running.IsCompleted() && current != nullptr && !current->IsCompleted()) {
        TutorialStepExtensions::AddText(*current, text, kMiddleAnchor);
    }
    co_await running;
}

// A mini-game level's own step: the forced click, the wait for any tap or for the condition;
// an arrow at the target of the last two (the forced click brings its own), the spotlight when
// asked, and the speech text at its anchor. The target is held weakly until the step is built.
DelayedTask MinigameStep(ExpeditionServices::MinigameStep step, ObjectRef<SceneObject> targetRef) {
    using Kind = ExpeditionServices::MinigameStep::Kind;
    SceneObject* target = targetRef.Get();
    std::shared_ptr<ITutorialStep> built;
    switch (step.kind) {
        case Kind::ForceClickUi:
            built = TutorialSteps::ForceClickUI(target, step.focus ? TutorialFocusMode::ArrowAndFocus : TutorialFocusMode::Arrow,
                                                step.arrowAngle);
            break;
        case Kind::AnyTap: built = TutorialSteps::AnyTap(); break;
        case Kind::Condition: built = TutorialSteps::Condition(step.condition ? step.condition : [] { return true; }); break;
    }
    if (step.kind != Kind::ForceClickUi && target != nullptr) {
        TutorialArrow* arrow = nullptr;
        built->AddArrow(target, arrow, step.arrowAngle);
        if (step.focus) built->SetFocusObject(target);
    }
    TutorialStepExtensions::AddText(*built, step.text, step.anchor);
    co_await *built;
}

}  // namespace

void InstallTutorialStepServices() {
    ExpeditionServices& services = ExpeditionServices::Current();
    services.startTutorial = StartTutorial;
    services.closeAllScreens = CloseAllScreens;
    services.forceClickUI = [](SceneObject& target, TutorialFocusMode focus, float angle, bool cancelable) {
        return ForceClickUI(ObjectRef<SceneObject>(&target), focus, angle, cancelable);
    };
    services.point = [](SceneObject& target, float angle, float seconds) { return Point(ObjectRef<SceneObject>(&target), angle, seconds); };
    services.waitForScreen = WaitForScreen;
    services.waitForScreenUntimed = WaitForScreenUntimed;
    services.condition = Condition;
    services.addText = AddText;
    services.minigameTutorialStep = [](ExpeditionServices::MinigameStep step) {
        const ObjectRef<SceneObject> target(step.target);
        step.target = nullptr;
        return MinigameStep(std::move(step), target);
    };
}

}  // namespace tamrows::client
