/*
 * Implements one awaitable tutorial step: chained calls fill its lists of conditions, filters and
 * actions, and the layer calls Update on it each frame. Finishing only marks the step; the
 * following Update removes it from the layer and then runs the stored continuations, which resume
 * the awaiting body, where GetResultCore rethrows a stored exception. Filters combine by "or": one
 * that accepts is enough, and without filters an unfinished step blocks everything. The extension
 * functions at the end build the common filters, holding scene objects by reference so that a
 * destroyed one no longer matches.
 */
#include "client/features/tutorials/tutorial_system_step.h"

#include <algorithm>
#include <utility>

#include "client/features/tutorials/tutorial_system.h"
#include "client/kernel/engine_seams.h"
#include "client/world/world_controller.h"

namespace tamrows::client {

std::shared_ptr<TutorialSystemStep> TutorialSystemStep::Start(bool suppressSkip) {
    auto step = std::make_shared<TutorialSystemStep>();
    if (TutorialSystem* layer = TutorialSystem::Instance()) {
        layer->ActivateStep(step, suppressSkip);
    } else {
        // The layer went (a re-initialisation): the body awaiting this step ends here.
        step->Finish(std::make_exception_ptr(AbortTutorialException("No tutorial layer")));
    }
    return step;
}

// Removes just the latest equal entry; an unknown continuation changes nothing. With A, B, A
// stored, cancelling A finds the last one from the back, and next(found).base() is the forward
// iterator to that same element, leaving A, B.
void TutorialSystemStep::Cancel(const Continuation& continuation) {
    auto found = std::find(completeCallbacks_.rbegin(), completeCallbacks_.rend(), continuation);
    if (found != completeCallbacks_.rend()) completeCallbacks_.erase(std::next(found).base());
}

void TutorialSystemStep::GetResultCore() {
    if (completeException_) std::rethrow_exception(completeException_);
}

ITutorialStep& TutorialSystemStep::AddFinishCondition(std::function<bool()> condition) {
    // Capturing this is enough because the function is stored in the step itself and Update keeps
    // the step alive while running it. The completed_ test stops later conditions in the same
    // frame from being evaluated once one has finished the step.
    onUpdate_.push_back([this, condition = std::move(condition)] {
        if (!completed_ && condition()) Finish(nullptr);
    });
    return *this;
}

ITutorialStep& TutorialSystemStep::AddUiFilter(TutorialFilter filter) {
    // Empty filters are dropped here because Filter calls the stored ones without checking;
    // AddWorldFilter does the same for CheckWorldEvents.
    if (filter) uiFilter_.push_back(std::move(filter));
    return *this;
}

ITutorialStep& TutorialSystemStep::AddAnyTap(std::function<void()> action) {
    onAnyTap_.push_back(std::move(action));
    return *this;
}

ITutorialStep& TutorialSystemStep::AddWorldFilter(WorldFilter filter) {
    if (filter) worldFilter_.push_back(std::move(filter));
    return *this;
}

ITutorialStep& TutorialSystemStep::AddArrow(engine::core::SceneObject* target, TutorialArrow*& arrow, float angle,
                                            const TutorialComponents* drag, float speedMult, float dragTimeout) {
    // Set first, so the caller gets null rather than an old pointer when the target or the layer
    // is missing.
    arrow = nullptr;
    TutorialSystem* layer = TutorialSystem::Instance();
    if (target == nullptr || layer == nullptr) return *this;
    arrow = drag != nullptr ? layer->CreateArrowDrag(target, angle, speedMult, dragTimeout, *drag) : layer->CreateArrow(target, angle);
    return *this;
}

ITutorialStep& TutorialSystemStep::SetFocusObject(engine::core::SceneObject* target, std::optional<engine::math::Vector2> offset,
                                                  std::optional<engine::math::Vector2> sizeMultiplier) {
    TutorialSystem* layer = TutorialSystem::Instance();
    // A null target leaves a spotlight already shown as it is.
    if (target != nullptr && layer != nullptr) layer->SetHighlightTarget(target, offset, sizeMultiplier);
    return *this;
}

ITutorialStep& TutorialSystemStep::AddChooseArrow(const TutorialComponents* chooseList, float speedMult) {
    TutorialSystem* layer = TutorialSystem::Instance();
    if (chooseList != nullptr && layer != nullptr) layer->CreateArrowChoose(speedMult, *chooseList);
    return *this;
}

ITutorialStep& TutorialSystemStep::Timeout(float seconds, bool abort) {
    // The registration stays when the step finishes earlier; it holds the step weakly, so firing
    // on a finished or released step changes nothing.
    std::weak_ptr<TutorialSystemStep> weak = weak_from_this();
    Await::GetAwaiter(seconds).OnCompleted(Continuation([weak, abort] {
        const std::shared_ptr<TutorialSystemStep> step = weak.lock();
        if (step == nullptr) return;
        // With abort the body gets an exception and the tutorial ends as Failed; without it the
        // body goes on as if the step had been done.
        if (abort) {
            step->TimeoutAbort();
        } else {
            step->Finish();
        }
    }));
    return *this;
}

void TutorialSystemStep::TimeoutAbort() {
    // A step can be finished but not yet processed; without this test a late timeout would replace
    // its good result with an abort.
    if (!completed_) Finish(std::make_exception_ptr(AbortTutorialException("Tutorial step timeout")));
}

// Runs no callbacks, so it can be called from within a filter, tap or update action. A later
// exception replaces an earlier one, while a null argument never clears one already stored.
void TutorialSystemStep::Finish(std::exception_ptr withException) {
    if (withException) completeException_ = std::move(withException);
    completed_ = true;
    // Camera control is taken back only if this step had granted it, so other steps leave the
    // layer's setting alone.
    if (allowCameraControl_) SetAllowCameraControl(false);
}

ITutorialStep& TutorialSystemStep::OnUpdate(std::function<void()> act) {
    onUpdate_.push_back(std::move(act));
    return *this;
}

ITutorialStep& TutorialSystemStep::SetAllowCameraControl(bool isActive) {
    allowCameraControl_ = isActive;
    if (TutorialSystem* layer = TutorialSystem::Instance()) layer->SetAllowCameraControl(isActive);
    return *this;
}

bool TutorialSystemStep::Filter(engine::core::SceneObject* go, InputEvent inputEvent) {
    // Input is let through from the moment of finishing until the next Update removes the step
    // from the layer.
    if (completed_) return true;
    for (const TutorialFilter& filter : uiFilter_) {
        if (filter(go, inputEvent)) return true;
    }
    return false;
}

void TutorialSystemStep::AnyTap() {
    // By index: an action may add another.
    for (std::size_t i = 0; i < onAnyTap_.size(); ++i) {
        // Copied before the call: an action that adds another may make the vector reallocate,
        // which would destroy the function while it runs. The size is read anew each round, so an
        // added action runs in the same tap.
        const std::function<void()> action = onAnyTap_[i];
        if (action) action();
    }
}

// If a condition finishes the step in one frame, the continuations run in the next Update, not in
// the same one.
void TutorialSystemStep::Update() {
    // DeactivateStep drops the layer's reference, which may be the last one, so the step holds
    // itself until the callbacks are done.
    const std::shared_ptr<TutorialSystemStep> self = shared_from_this();
    if (completed_) {
        // Must come before the callbacks: a resumed body may start the next step right away, and
        // clearing the layer afterwards would wipe that step's views.
        if (TutorialSystem* layer = TutorialSystem::Instance()) layer->DeactivateStep(*this);
        // Taking the list out makes each callback run once and keeps the loop unaffected by
        // callbacks that add or cancel entries.
        const std::vector<Continuation> callbacks = std::exchange(completeCallbacks_, {});
        for (const Continuation& callback : callbacks) callback();
        return;
    }
    // The count is fixed beforehand, so actions added during this pass first run in the next
    // frame.
    const std::size_t count = onUpdate_.size();
    for (std::size_t i = 0; i < count; ++i) {
        try {
            const std::function<void()> act = onUpdate_[i];
            if (act) act();
        } catch (...) {
            // An exception from an action ends the step with it, and the remaining actions are not
            // run.
            FinishWithCurrent();
            return;
        }
    }
}

bool TutorialSystemStep::CheckWorldEvents(WorldEventType type, IDefaultTapHandler& target) const {
    if (completed_) return true;
    for (const WorldFilter& filter : worldFilter_) {
        if (filter(type, target)) return true;
    }
    return false;
}

// Shares the list with the awaiting continuations, so cleanups and resumed bodies run in the order
// they were registered, after the step's views are cleared.
void TutorialSystemStep::OnCleanup(std::function<void()> act) { completeCallbacks_.push_back(Continuation(std::move(act))); }

bool TutorialSystemStep::IsAllowEverything() const {
    // One more filter beside the shared one already makes this false, even though the step still
    // lets everything through.
    return uiFilter_.size() == 1 && uiFilter_.front() == TutorialSharedFilters::allowEverythingUI;
}

// Gives true when the screen is gone or the step has completed, false when the time is up. The
// screen is tested before the clock, so one that closes right at the deadline still counts as
// closed, and a timeout of 0 still tests once.
korv::Task<bool> TutorialSystemStep::PollScreenClose(float timeout, std::function<bool()> screenOnTop) {
    const std::shared_ptr<TutorialSystemStep> self = shared_from_this();
    const float end = Engine::Clock().time() + timeout;
    for (;;) {
        if (self->completed_ || !screenOnTop()) co_return true;
        if (Engine::Clock().time() >= end) co_return false;
        co_await Await::GetAwaiter(0);
    }
}

namespace {

// The world controller's object, or none.
engine::core::SceneObject* WorldObject() {
    WorldController* world = WorldController::Instance();
    return world != nullptr ? &world->Owner() : nullptr;
}

}  // namespace

ITutorialStep& TutorialStepExtensions::AllowUIObject(ITutorialStep& step, engine::core::SceneObject* go, InputEvent events) {
    // The reference turns null when the object is destroyed; the null test on the target then
    // keeps an event without an object from matching it.
    const engine::core::ObjectRef<engine::core::SceneObject> allowed(go);
    return step.AddUiFilter([allowed, events](engine::core::SceneObject* target, InputEvent inputEvent) {
        return target != nullptr && target == allowed.Get() && HasInputEvent(events, inputEvent);
    });
}

ITutorialStep& TutorialStepExtensions::AllowUIObjects(ITutorialStep& step, std::vector<engine::core::SceneObject*> go,
                                                      InputEvent events) {
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> allowed(go.begin(), go.end());
    return step.AddUiFilter([allowed = std::move(allowed), events](engine::core::SceneObject* target, InputEvent inputEvent) {
        if (target == nullptr || !HasInputEvent(events, inputEvent)) return false;
        return std::any_of(allowed.begin(), allowed.end(), [target](const auto& ref) { return ref.Get() == target; });
    });
}

ITutorialStep& TutorialStepExtensions::AllowUIChildren(ITutorialStep& step, engine::core::SceneObject* go, InputEvent events) {
    const engine::core::ObjectRef<engine::core::SceneObject> allowed(go);
    return step.AddUiFilter([allowed, events](engine::core::SceneObject* target, InputEvent inputEvent) {
        const engine::core::SceneObject* root = allowed.Get();
        if (root == nullptr || !HasInputEvent(events, inputEvent)) return false;
        // Starts at the touched object itself, so the root passes as well as anything below it.
        for (const engine::core::SceneObject* at = target; at != nullptr; at = at->Parent()) {
            if (at == root) return true;
        }
        return false;
    });
}

ITutorialStep& TutorialStepExtensions::AllowWorld(ITutorialStep& step, bool allowDrag) {
    return step.AddUiFilter([allowDrag](engine::core::SceneObject* target, InputEvent inputEvent) {
        // The world object is looked up for each event, so a world controller created after the
        // step is recognised too. Without allowDrag, other events on it pass and Drag does not.
        return target != nullptr && target == WorldObject() && (allowDrag || inputEvent != InputEvent::Drag);
    });
}

// Accepts every kind of event on the world object, drags included, unlike AllowWorld without
// allowDrag.
const TutorialFilter& TutorialStepExtensions::CameraControlFilter() {
    static const TutorialFilter filter(
        [](engine::core::SceneObject* target, InputEvent) { return target != nullptr && target == WorldObject(); });
    return filter;
}

ITutorialStep& TutorialStepExtensions::AllowCameraControl(ITutorialStep& step) {
    // Both halves are needed: the flag permits camera movement on the layer, the filter lets the
    // events reach the world. Finish withdraws the flag.
    step.SetAllowCameraControl(true);
    return step.AddUiFilter(CameraControlFilter());
}

// Ends the given step with the same exception as the skip button, so the tutorial is reported as
// skipped.
void TutorialStepExtensions::SkipTutorial(ITutorialStep& step) {
    step.Finish(std::make_exception_ptr(TutorialSystem::SkipTutorialException()));
}

ITutorialStep& TutorialStepExtensions::AddText(ITutorialStep& step, const korv::localization::LStringPtr& text, int anchor,
                                               const configs::CharacterData* character, bool justText) {
    // A null text shows no box and the chain goes on; AddTextOptional relies on this.
    if (text == nullptr) return step;
    // The box belongs to the current step: the layer hides it when the step is deactivated.
    if (TutorialSystem* layer = TutorialSystem::Instance()) layer->CreateText(character, text->ToString(), anchor, justText);
    return step;
}

ITutorialStep& TutorialStepExtensions::AddTextOptional(ITutorialStep& step, const korv::localization::LStringPtr& text, int anchor,
                                                       const configs::CharacterData* character) {
    return AddText(step, text, anchor, character, false);
}

}  // namespace tamrows::client
