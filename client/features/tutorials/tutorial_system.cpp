/*
 * Runs scripted tutorials as coroutines on the GUI layer, one at a time. StartTutorial hands the
 * body to DoStartTutorial, which marks the layer active and awaits it. Steps made by the body
 * register through ActivateStep and are driven from OnFrame; once completed they leave through
 * DeactivateStep, which clears their views before whoever awaits them resumes. Clear resets views,
 * skip button, input filter and layer activity together, at the start, between steps and at the
 * end. A body can outlive its layer, so the layer is reached through ObjectRef after waits, and
 * OnDestroying hands over whatever still waits.
 */
#include "client/features/tutorials/tutorial_system.h"

#include <utility>

#include "client/engine_bridge/kernel_adapters.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_highlight.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/routine_coroutine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/hit_tester.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;

korv::ILogger& Log() { return korv::Logger::Current(); }

// The special tutorial's record: sends Tutorials.EncounterTutorial and waits for its answer.
korv::Task<void> EncounterTutorial(SpecialTutorialType tutorialType) {
    // The request is owned by the coroutine frame, so it lives until the answer has arrived.
    auto request = std::make_shared<Tutorials::EncounterTutorial>();
    request->tutorialType = tutorialType;
    co_await *request;
}

// Shows the skip button after the wait, unless the layer went meanwhile.
RoutineCoroutine ShowSkipButton(ObjectRef<SceneObject> button, float seconds) {
    co_yield WaitSeconds{seconds};
    if (SceneObject* shown = button.Get()) shown->SetActive(true);
}

void Hide(SceneObject* object) {
    if (object != nullptr) object->SetActive(false);
}

bool Shown(const engine::core::Component* component) {
    return component != nullptr && component->ActiveAndEnabled();
}

}  // namespace

// The name stays empty without a scenario, and SendTutorialSkipEvent then reports nothing; the log
// line just ends after the colon.
korv::Task<TutorialSystem::Result> TutorialSystem::StartTutorial(std::optional<DelayedTask> tutorial, OnFinish onFinish,
                                                                 std::shared_ptr<configs::TutorialScenarioRef> scenario) {
    std::optional<std::string> name;
    if (scenario != nullptr) name = scenario->assetName;
    Log().Log("Start tutorial: " + name.value_or(""));
    TutorialSystem* layer = Instance();
    if (layer == nullptr) {
        // Nothing can run it: refused like a tutorial offered while another runs.
        Log().LogWarning("Skipping tutorial because no tutorial layer exists");
        return korv::Task<Result>::FromResult(Result::Failed);
    }
    // The body already runs inside this call up to its first real wait, so flow_ is set only after
    // that first stretch.
    korv::Task<Result> flow = layer->DoStartTutorial(std::move(tutorial), std::move(onFinish), std::move(name));
    // A refused or at once finished tutorial is complete here and leaves the running one's flow.
    if (!flow.IsCompleted()) layer->flow_ = flow;
    return flow;
}

korv::Task<TutorialSystem::Result> TutorialSystem::StartTutorial(std::optional<DelayedTask> tutorial, SpecialTutorialType tutorialType) {
    // The lambda ignores the result, so a skipped or failed tutorial is recorded as encountered
    // just like a finished one.
    return StartTutorial(std::move(tutorial), [tutorialType](Result) { return EncounterTutorial(tutorialType); });
}

// Awaits the body and turns the way it ended into a Result: a normal return is Finished,
// SkipTutorialException is Skipped, and other standard exceptions leave the initial Failed in
// place. These exceptions stop here; only a failure of the finish callback travels on to the
// awaiting caller.
korv::Task<TutorialSystem::Result> TutorialSystem::DoStartTutorial(std::optional<DelayedTask> tutorial, OnFinish onFinish,
                                                                   std::optional<std::string> tutorialName) {
    Result result = Result::Failed;
    if (active_) {
        Log().Log("Skipping tutorial because another tutorial is active");
        co_return Result::Failed;
    }
    // This return and the refusal above come before onFinish, so a refused or absent tutorial does
    // not run its callback.
    if (!tutorial) co_return Result::Finished;
    Log().Log("Entering tutorial");
    // Must be set before the body starts: ActivateStep aborts a step that arrives while active_ is
    // false.
    active_ = true;
    allowCameraControl_ = false;
    Clear(true);
    // The layer may go while the body runs (a re-initialisation): it is looked up again after.
    const ObjectRef<TutorialSystem> self(this);
    try {
        co_await *tutorial;
        result = Result::Finished;
    } catch (const SkipTutorialException&) {
        // The number tells the three endings apart in the report: 0 for a skip, 1 for an abort, 2
        // for another exception.
        SendTutorialSkipEvent(tutorialName, 0);
        Log().Log("Tutorial skipped");
        result = Result::Skipped;
    } catch (const AbortTutorialException& error) {
        SendTutorialSkipEvent(tutorialName, 1);
        Log().LogError(std::string("Tutorial aborted: ") + error.what());
        Log().LogException(error);
    } catch (const std::exception& error) {
        SendTutorialSkipEvent(tutorialName, 2);
        Log().LogException(error);
    }
    Log().Log("Exiting tutorial");
    // Null when the layer was destroyed during the body; its views and filter went in
    // OnDestroying, and the callback below still runs.
    if (TutorialSystem* layer = self.Get()) {
        layer->Clear(false);
        layer->currentStep_.reset();
        // Cleared before onFinish is called, so the callback may itself start a new tutorial on
        // this layer without being refused.
        layer->active_ = false;
        layer->allowCameraControl_ = true;
    }
    // The popup queue is looked at again even when the finish callback fails: it opened nothing
    // while the tutorial ran and would otherwise wait for an unrelated trigger.
    std::exception_ptr finishError;
    if (onFinish) {
        try {
            // An empty std::function is skipped above, but a callback returning an invalid task is
            // turned into an error here, since there would be nothing to await.
            korv::Task<void> finished = onFinish(result);
            if (!finished.IsValid()) throw std::logic_error("The tutorial's finish callback returned no task");
            co_await finished;
        } catch (...) {
            // Kept instead of thrown on, so that the popup check below runs first; the error is
            // rethrown right after it.
            finishError = std::current_exception();
        }
    }
    AutoScreens::CheckShowScreens();
    if (finishError) std::rethrow_exception(finishError);
    co_return result;
}

void TutorialSystem::SendTutorialSkipEvent(const std::optional<std::string>& name, int data) {
    if (!name) return;
    // This runs inside the catch handlers of DoStartTutorial. A standard exception from sending is
    // only logged, because otherwise it would leave the handler and the layer would never be
    // cleared or made inactive.
    try {
        auto request = std::make_shared<Status::SendEvent>();
        request->action = "TutorialAbort";
        request->detail = *name;
        request->amount = static_cast<float>(data);
        korv::RequestClientExtensions::Run(*request);
    } catch (const std::exception& error) {
        Log().LogException(error);
    }
}

// Only marks the step. The next OnFrame processes it, the awaiting body receives the exception,
// and DoStartTutorial turns that into Skipped. Between steps there is nothing to finish and the
// call does nothing.
void TutorialSystem::Skip() {
    if (currentStep_ != nullptr) currentStep_->Finish(std::make_exception_ptr(SkipTutorialException()));
}

void TutorialSystem::SuppressSkipForThisTutorial(bool suppressed) {
    // The flag outlasts step changes, since Clear(true) leaves it alone, and is dropped by
    // Clear(false) when the tutorial ends. Passing false starts no timer for the current step; the
    // next step gets one again.
    skipSuppressed = suppressed;
    if (suppressed) skipShowCoroutine.Stop();
}

bool TutorialSystem::Filter(SceneObject* go, InputEvent inputEvent) {
    if (go != nullptr && go == skipButton.Get()) return true;
    if (const SceneObject* cheats = cheatsButton.Get(); cheats != nullptr) {
        // Walks from the touched object up through its parents, so the hook object and everything
        // below it match; a null object matches nothing here.
        for (const SceneObject* at = go; at != nullptr; at = at->Parent()) {
            if (at == cheats) return true;
        }
    }
    if (currentStep_ == nullptr) return false;
    return currentStep_->Filter(go, inputEvent);
}

void TutorialSystem::AnyTap() {
    // The local copy keeps the step alive if one of its actions makes the layer let go of it;
    // OnFrame does the same.
    if (const std::shared_ptr<TutorialSystemStep> step = currentStep_) step->AnyTap();
}

void TutorialSystem::OnFrame() {
    if (const std::shared_ptr<TutorialSystemStep> step = currentStep_) step->Update();
}

// Makes the step current and starts its skip timer. Null and the already current step are ignored,
// so activating twice does not restart the timer.
void TutorialSystem::ActivateStep(const std::shared_ptr<TutorialSystemStep>& step, bool suppressSkip) {
    if (step == nullptr || currentStep_ == step) return;
    if (!active_) {
        // No tutorial runs on this layer (the body's own layer went): the body ends at this step
        // instead of waiting on a layer that never updates it.
        step->Finish(std::make_exception_ptr(AbortTutorialException("No tutorial is running")));
        return;
    }
    if (currentStep_ != nullptr) {
        // A finished step that has not been processed yet is processed now, which clears its views
        // and runs its callbacks before the new step takes its place. Without this it would no
        // longer be reached by OnFrame and its callbacks would stay unrun.
        if (currentStep_->IsCompleted()) {
            const std::shared_ptr<TutorialSystemStep> previous = currentStep_;
            previous->Update();
        } else {
            step->Finish(std::make_exception_ptr(AbortTutorialException("Another tutorial step is currently active")));
        }
    }
    // A step aborted just above is still installed, because the next OnFrame has to process it for
    // its awaiting body to see the exception.
    currentStep_ = step;
    // The timer starts over with each step, so the wait counts time spent in one step, not in the
    // whole tutorial.
    if (!skipSuppressed && !suppressSkip) StartSkipRoutine();
}

void TutorialSystem::DeactivateStep(const TutorialSystemStep& step) {
    // A step that has already been replaced must not clear the views of the one that replaced it.
    if (currentStep_.get() != &step) return;
    skipShowCoroutine.Stop();
    currentStep_.reset();
    // Clears with true because the tutorial goes on: the layer stays active and keeps filtering,
    // and with no current step Filter blocks the UI.
    Clear(true);
}

// Built on first use and then kept; a host component already on the object is reused rather than
// added twice.
std::shared_ptr<IRoutineHost> TutorialSystem::RoutineHost() {
    if (routineHost_ == nullptr) {
        auto* host = Owner().Get<RoutineHostComponent>();
        if (host == nullptr) host = &Owner().Add<RoutineHostComponent>();
        routineHost_ = std::make_shared<EngineRoutineHost>(GuiContext::Current().routines(), *host);
    }
    return routineHost_;
}

void TutorialSystem::StartSkipRoutine() {
    // Builds with cheats show the button after 1 second, others after the 20 of wait20s.
    const float seconds = korv::BuildVersion::Cheats ? 1.0f : wait20s.seconds;
    skipShowCoroutine.Start(RoutineHost(), RoutineCoroutine::Share(ShowSkipButton(skipButton, seconds)));
}

// Hiding the own views also frees them for the next step, since GetOrCreate takes an active view
// as one in use. Calling it repeatedly does no harm: the list of copies is empty after the first
// time and hiding a hidden object changes nothing.
void TutorialSystem::Clear(bool tutorialActive) {
    // The list is emptied before the loop, so code reached while a copy is hidden or destroyed
    // does not find it there. Copies that are already gone yield null and are passed over.
    for (const ObjectRef<SceneObject>& extra : std::exchange(extraObjects_, {})) {
        if (SceneObject* object = extra.Get()) {
            object->SetActive(false);
            object->Table().Destroy(object);
        }
    }
    Owner().SetActive(tutorialActive);
    if (TutorialArrow* arrow = arrowBlueprint.Get()) Hide(&arrow->Owner());
    if (TutorialHighlight* highlight = highlightBlueprint.Get()) Hide(&highlight->Owner());
    if (TutorialText* text = textBlueprint.Get()) Hide(&text->Owner());
    if (TutorialText* text = textBlueprintRight.Get()) Hide(&text->Owner());
    // The controller may not have existed when the layer was created, so the module is looked for
    // again as long as it is missing.
    if (inputModule.Get() == nullptr) {
        if (ScreenController* controller = ScreenController::Instance()) inputModule = controller->inputModule;
    }
    if (InputModuleWithTutorial* module = inputModule.Get()) module->SetFilter(tutorialActive ? this : nullptr);
    Hide(skipButton.Get());
    skipShowCoroutine.Stop();
    if (!tutorialActive) skipSuppressed = false;
}

SceneObject* TutorialSystem::arrowTarget() const {
    const TutorialArrow* arrow = arrowBlueprint.Get();
    return Shown(arrow) ? arrow->target() : nullptr;
}

bool TutorialSystem::textActive() const { return Shown(textBlueprint.Get()) || Shown(textBlueprintRight.Get()); }

// The active flag of the own view doubles as its in-use mark. The first arrow of a step finds it
// hidden and takes it; a second arrow in the same step finds it active, so a copy is made and
// noted in extraObjects_ for Clear to destroy. A missing blueprint gives null, which callers pass
// on.
template <class T>
T* TutorialSystem::GetOrCreate(T* blueprint, SceneObject* parent) {
    if (blueprint == nullptr) return nullptr;
    T* chosen = blueprint;
    if (blueprint->Owner().ActiveSelf()) {
        SceneObject& copy = Owner().Table().Instantiate(blueprint->Owner(), parent);
        extraObjects_.emplace_back(&copy);
        chosen = copy.Get<T>();
    }
    // The view is activated before the caller gives it its target or text.
    if (chosen != nullptr) chosen->Owner().SetActive(true);
    return chosen;
}

TutorialArrow* TutorialSystem::CreateArrow(SceneObject* target, float angle) {
    TutorialArrow* arrow = GetOrCreate(arrowBlueprint.Get(), &Owner());
    if (arrow != nullptr) arrow->SetTarget(target, angle);
    return arrow;
}

TutorialArrow* TutorialSystem::CreateArrowDrag(SceneObject* from, float angle, float speedMult, float dragTimeout,
                                               const TutorialComponents& visit) {
    TutorialArrow* arrow = GetOrCreate(arrowBlueprint.Get(), &Owner());
    if (arrow != nullptr) arrow->SetDrag(from, angle, speedMult, dragTimeout, visit);
    return arrow;
}

TutorialArrow* TutorialSystem::CreateArrowChoose(float speedMult, const TutorialComponents& chooseList) {
    TutorialArrow* arrow = GetOrCreate(arrowBlueprint.Get(), &Owner());
    if (arrow != nullptr) arrow->SetChoose(speedMult, chooseList);
    return arrow;
}

void TutorialSystem::SetHighlightTarget(SceneObject* target, std::optional<engine::math::Vector2> offset,
                                        std::optional<engine::math::Vector2> sizeMultiplier) {
    TutorialHighlight* own = highlightBlueprint.Get();
    if (own == nullptr) return;
    // A copy goes beside the own spotlight, under the same parent, whereas arrows and text boxes
    // are put under the layer object.
    TutorialHighlight* highlight = GetOrCreate(own, own->Owner().Parent());
    if (highlight != nullptr) highlight->SetTarget(target, offset, sizeMultiplier);
}

TutorialText* TutorialSystem::CreateText(const configs::CharacterData* character, const std::string& text, int position,
                                         bool justText) {
    // Anchors count in rows of three, so the remainder is the column: 5 % 3 is 2 and takes the
    // right-hand box, 4 % 3 is 1 and takes the other.
    TutorialText* blueprint = position % 3 == 2 ? textBlueprintRight.Get() : textBlueprint.Get();
    TutorialText* box = GetOrCreate(blueprint, &Owner());
    if (box == nullptr) return nullptr;
    const configs::CharacterData* speaker = character;
    if (speaker == nullptr) {
        // The speaker stays null when no global configuration is loaded, and SetData is then
        // called with null.
        if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) speaker = global->thomas.get();
    }
    box->SetData(speaker, text, position, justText);
    return box;
}

TutorialArrow* TutorialSystem::CreateArrowInstance(SceneObject& target, float angle, SceneObject* parent, bool hand) {
    const TutorialArrow* own = arrowBlueprint.Get();
    if (own == nullptr) return nullptr;
    // Not entered in extraObjects_, so Clear leaves this copy alone and it can outlast the step.
    // It copies the own arrow even when that one is free.
    SceneObject& copy = Owner().Table().Instantiate(own->Owner(), parent);
    copy.SetActive(true);
    auto* arrow = copy.Get<TutorialArrow>();
    if (arrow == nullptr) return nullptr;
    arrow->forceHand = hand;
    arrow->SetTarget(&target, angle);
    return arrow;
}

void TutorialSystem::OnCreated() {
    // The latest layer created becomes the instance, even if an earlier one still exists.
    instance_ = this;
    // The layer draws above every screen on an overlay canvas of its own, in screen pixels.
    auto* canvas = Owner().Get<engine::ui::Canvas>();
    if (canvas == nullptr) {
        canvas = &Owner().Add<engine::ui::Canvas>();
        if (Owner().Get<engine::ui::GraphicHitTester>() == nullptr) Owner().Add<engine::ui::GraphicHitTester>();
    }
    canvas->mode = engine::ui::CanvasMode::Overlay;
    canvas->sortingOrder = kSortingOrder;
    if (SceneObject* button = skipButton.Get()) {
        if (auto* click = button->Get<engine::ui::Button>()) {
            // The listener holds a reference that turns null with the layer, so a late click does
            // not reach a destroyed object.
            const ObjectRef<TutorialSystem> self(this);
            skipClick_ = click->onClick.AddListener([self] {
                if (TutorialSystem* layer = self.Get()) layer->Skip();
            });
        }
    }
    if (ScreenController* controller = ScreenController::Instance()) inputModule = controller->inputModule;
    // Comes last, once the module is known: the layer starts inactive, with its views hidden and
    // no filter installed.
    Clear(false);
}

// Takes the layer out of the input module and the instance slot, then ends the tutorial that still
// waits on it. Both are released only if they still refer to this layer, so a successor that has
// already registered keeps its place.
void TutorialSystem::OnDestroying() {
    if (InputModuleWithTutorial* module = inputModule.Get(); module != nullptr && module->filter() == this) module->SetFilter(nullptr);
    if (instance_.Get() == this || instance_.Get() == nullptr) instance_ = nullptr;
    skipShowCoroutine.Stop();
    std::shared_ptr<TutorialSystemStep> step = std::exchange(currentStep_, nullptr);
    korv::Task<Result> flow = std::exchange(flow_, {});
    // Finish only marks the step; the body sees the abort when the scheduled action calls Update,
    // and DoStartTutorial then ends as Failed without touching the layer.
    if (step != nullptr && !step->IsCompleted()) step->Finish(std::make_exception_ptr(AbortTutorialException("Tutorial layer destroyed")));
    if (step == nullptr && (!flow.IsValid() || flow.IsCompleted())) return;
    // The body awaiting the current step ends with it in the next frame (nothing else would
    // process the step now). When no next frame comes (the run ends), the waiting flow is
    // destroyed with the dropped action instead of staying suspended for ever.
    struct Pending {
        korv::Task<Result> flow;
        bool ran = false;
        ~Pending() {
            if (!ran && flow.IsValid()) flow.DestroyIfSuspended();
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->flow = std::move(flow);
    FrameSchedule* schedule = FrameSchedule::Instance();
    // With no schedule, pending is released on return, and its destructor ends the suspended flow
    // at once.
    if (schedule == nullptr) return;
    schedule->ScheduleNextFrame(Action([step, pending] {
        pending->ran = true;
        if (step != nullptr) step->Update();
    }));
}

}  // namespace tamrows::client
