/*
 * Runs a screen's life as a state machine over one reused object. TransitionToNextState picks the
 * next state from shouldClose and shouldInactive, TransitionToState enters it and starts its step,
 * and AwaitTaskTransition goes on once the step's task completes. Activate, Deactivate and Close
 * record the wish in those flags and push the machine on where it rests; a running step's end
 * takes them into account. Die hides the screen instead of destroying it, frees its stack slot and
 * opens the show waiting in nextShowArgs.
 */
#include "client/gui/core/ui_screen.h"

#include <stdexcept>

#include "client/gui/core/screen_controller.h"
#include "engine/ui/canvas.h"
#include "engine/view/camera.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using State = UIScreen<>::State;

void UIScreen<>::SetVisible(bool value) {
    // Both are compared because OnActivate and DoDeactivateFade switch the object directly and
    // leave visible_ as it was: after a deactivating fade visible_ is still true while the object
    // is off.
    if (visible_ == value && Owner().ActiveSelf() == value) return;
    visible_ = value;
    Owner().SetActive(value);
    OnVisibilityChange(value);
}

void UIScreen<>::OnCreated() {
    if (auto* canvas = engine::ui::Canvas::Find(Owner())) {
        if (auto* root = canvas->RootCanvas()) root->mode = engine::ui::CanvasMode::Camera;
    }
}

void UIScreen<>::OnDestroying() {
    if (pendingStep_.IsValid()) pendingStep_.DestroyIfSuspended();
    pendingStep_ = {};
    moduleSubscriptions_.clear();
    refreshTimer_.reset();
    if (ScreenController* controller = ScreenController::Instance()) controller->ForgetScreen(*this);
    UIObject::OnDestroying();
}

Timer& UIScreen<>::refreshTimer() {
    switch (state_) {
    case State::Inactive:
    case State::DeactivatingToOther:
    case State::DeactivatingFinal:
    case State::Closing:
        return Timer::FakeTimer();
    default:
        if (!refreshTimer_) refreshTimer_ = std::make_unique<Timer>(Action::Of<&UIScreen<>::Refresh>(this));
        return *refreshTimer_;
    }
}

void UIScreen<>::Refresh() { refreshTimer().Unschedule(); }

void UIScreen<>::PlayClickSound() { GuiServices::Current().playUiSound(UiSound::ButtonClick); }

bool UIScreen<>::opened() const {
    // The comparison depends on the order of the State enumerators. A pending show counts as open
    // even while the current instance closes.
    return !shouldClose || nextShowArgs.showId >= 1 || state_ < State::DeactivatingFinal;
}

bool UIScreen<>::IsCompleted() const {
    if (visible_) return false;
    // A hidden screen with no instance running or pending has nothing left to close: an await
    // begun now would otherwise wait for some later instance's death.
    if (state_ == State::None && nextShowArgs.showId < 1) return true;
    return !opened();
}

korv::Task<void> UIScreen<>::OnOpen() {
    for (const ModuleCallback& entry : moduleChangeCallbacks) {
        if (entry.callback) entry.callback();
    }
    if (!allowWorldInteractions()) GuiServices::Current().playUiSound(UiSound::PanelSlideIn);
    closing = false;
    // An empty task counts as a finished step; the fade in is then left to OnActivate, as the fade
    // out is to OnDeactivate.
    if (fadeOnActivate()) return {};
    return Fade(true, false);
}

korv::Task<void> UIScreen<>::OnClose() {
    if (!allowWorldInteractions()) GuiServices::Current().playUiSound(UiSound::PanelSlideOut);
    if (fadeOnActivate()) return {};
    return Fade(false, false);
}

korv::Task<void> UIScreen<>::OnActivate(bool push) {
    Owner().SetActive(true);
    moduleSubscriptions_.clear();
    for (const ModuleCallback& entry : moduleChangeCallbacks) {
        if (entry.callback) moduleSubscriptions_.push_back(entry.subscribe(entry.callback));
    }
    GuiServices& services = GuiServices::Current();
    if (services.mainAudioExists()) {
        services.setAudioMode(audioMode());
        services.setScreenSounds(screenSounds());
        if (const std::string music = screenMusic(); !music.empty()) services.setMusicOverride(music);
    }
    if (fadeOnActivate()) return Fade(true, false);
    // A pushed screen had its FirstRefresh before the opening step began; one that returns from
    // the background may hold old data.
    if (!push) Refresh();
    return {};
}

korv::Task<void> UIScreen<>::OnDeactivate(bool) {
    moduleSubscriptions_.clear();
    GuiServices& services = GuiServices::Current();
    if (services.mainAudioExists()) {
        services.setScreenSounds({});
        services.setMusicOverride({});
    }
    // Goes through the field because the state is a deactivating one by now: refreshTimer() would
    // return the inert timer and leave the real one scheduled.
    if (refreshTimer_) refreshTimer_->Unschedule();
    if (fadeOnActivate() && (shouldFade || shouldClose)) return DoDeactivateFade();
    return {};
}

korv::Task<void> UIScreen<>::DoDeactivateFade() {
    co_await Fade(false, false);
    Owner().SetActive(false);
}

void UIScreen<>::BeginOpeningNewInstance(std::int32_t id, engine::view::Camera* camera, std::function<void()> initializer) {
    if (nextShowArgs.showId >= 1) {
        // Only one show can wait. With show 5 waiting, show 6 removes the slot of 5 here and takes
        // its place, so the initializer of 5 is dropped without running.
        if (ScreenController* controller = ScreenController::Instance()) controller->RemoveFromStack(nextShowArgs.showId);
    }
    nextShowArgs = ShowArgs{id, camera, std::move(initializer)};
    if (state_ == State::None) {
        ActuallyBeginOpeningNewInstance();
    } else {
        // The current instance has to end first; its Die then picks up the arguments stored above.
        Close();
    }
}

void UIScreen<>::ActuallyBeginOpeningNewInstance() {
    ShowArgs args = std::exchange(nextShowArgs, ShowArgs{});
    if (args.showId == 0 || state_ != State::None) return;
    showId = args.showId;
    shouldInactive = false;
    // Left set from the previous instance, this flag would send Opening straight to Closing.
    shouldClose = false;
    SetVisible(true);
    if (auto* canvas = engine::ui::Canvas::Find(Owner())) {
        if (auto* root = canvas->RootCanvas()) root->camera = args.camera;
    }
    // Runs ahead of FirstRefresh, so that the refresh finds whatever the initializer has set.
    if (args.initializer) args.initializer();
    FirstRefresh();
    TransitionToNextState(nullptr);
    if (ScreenController* controller = ScreenController::Instance()) controller->UpdateTopScreen();
}

void UIScreen<>::Activate() {
    // Activate only takes back an earlier Deactivate. In DeactivatingToOther clearing the flag is
    // enough: the end of that step then picks ActivatingSubsequent instead of Inactive.
    if (shouldClose || !shouldInactive) return;
    shouldInactive = false;
    switch (state_) {
    case State::None:
    case State::Inactive:
        TransitionToNextState(nullptr);
        break;
    case State::ActivatingInitial:
    case State::ActivatingSubsequent:
    case State::Normal:
        Refresh();
        break;
    default:
        break;
    }
}

void UIScreen<>::Deactivate(bool fade) {
    if (shouldClose || shouldInactive) return;
    shouldInactive = true;
    shouldFade = fade;
    // In Opening or an activating state the flag waits for the step to end; from Opening the
    // screen then goes to Inactive without being activated.
    if (state_ == State::Normal) TransitionToNextState(nullptr);
}

void UIScreen<>::Close() {
    shouldClose = true;
    // Asked to close while its slot waits for the stack's activation: nothing was opened yet, so
    // it dies now. Left in None it would never be activated (Activate ignores a closing screen),
    // keeping its slot and every awaiter of its close waiting for good.
    if (state_ == State::None && showId >= 1) {
        ScreenController* controller = ScreenController::Instance();
        if (controller != nullptr && controller->HasInStack(*this)) {
            Die();
            return;
        }
    }
    // A transition started while a step runs would put two chains on one state; the running step's
    // end reads shouldClose instead.
    if (state_ != State::Normal && state_ != State::Inactive) return;
    ScreenController* controller = ScreenController::Instance();
    if (controller != nullptr && controller->GetTopScreen() == this) controller->UpdateTopScreen();
    TransitionToNextState(nullptr);
}

void UIScreen<>::Die() {
    SetVisible(false);
    // The slot goes before the last call below, which may overwrite showId with that of the next
    // instance. Awaiters of this instance are likewise released before the next one opens.
    if (ScreenController* controller = ScreenController::Instance()) controller->RemoveFromStack(showId);
    NotifyCloseListeners();
    ActuallyBeginOpeningNewInstance();
}

void UIScreen<>::TransitionToNextState(const korv::Task<void>* prevStateTask) {
    // A failed step is logged and the machine still moves on, so a broken fade does not leave the
    // screen stuck in its state.
    if (prevStateTask != nullptr && prevStateTask->IsValid() && prevStateTask->IsFaulted()) {
        try {
            std::rethrow_exception(prevStateTask->Exception());
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }
    switch (state_) {
    case State::None:
        TransitionToState(State::Opening);
        break;
    case State::Opening:
        TransitionToState(State::ActivatingInitial, State::Inactive, State::Closing);
        break;
    case State::ActivatingInitial:
    case State::ActivatingSubsequent:
    case State::Normal:
        TransitionToState(State::Normal, State::DeactivatingToOther, State::DeactivatingFinal);
        break;
    case State::Inactive:
    case State::DeactivatingToOther:
        TransitionToState(State::ActivatingSubsequent, State::Inactive, State::DeactivatingFinal);
        break;
    case State::DeactivatingFinal:
        TransitionToState(State::Closing);
        break;
    case State::Closing:
        TransitionToState(State::Opening, State::Opening, State::None);
        break;
    default:
        throw std::out_of_range("state: " + std::to_string(static_cast<std::int32_t>(state_)));
    }
}

void UIScreen<>::TransitionToState(State normal, State inactive, State closed) {
    // Closing wins over going to the background: with both flags set, DeactivatingToOther leads to
    // DeactivatingFinal, not to Inactive.
    TransitionToState(shouldClose ? closed : shouldInactive ? inactive : normal);
}

// A step that throws before it returns a task is logged and treated as finished; a failure inside
// the task is handled later, in TransitionToNextState.
template <class F>
void UIScreen<>::RunStep(F&& step) {
    korv::Task<void> task;
    try {
        task = step();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        task = {};
    }
    AwaitTaskTransition(std::move(task));
}

void UIScreen<>::TransitionToState(State state) {
    state_ = state;
    switch (state) {
    case State::None:
        Die();
        break;
    case State::Opening:
        RunStep([this] { return OnOpen(); });
        break;
    case State::ActivatingInitial:
        RunStep([this] { return OnActivate(true); });
        break;
    case State::ActivatingSubsequent:
        RunStep([this] { return OnActivate(false); });
        break;
    case State::Normal:
        ScreenFullyOpened();
        break;
    case State::Inactive:
        break;
    case State::DeactivatingToOther:
        RunStep([this] { return OnDeactivate(true); });
        break;
    case State::DeactivatingFinal:
        RunStep([this] { return OnDeactivate(false); });
        break;
    case State::Closing:
        RunStep([this] {
            if (ScreenController* controller = ScreenController::Instance()) controller->UpdateTopScreen();
            return OnClose();
        });
        break;
    }
}

void UIScreen<>::AwaitTaskTransition(korv::Task<void> task) {
    if (!task.IsValid() || task.IsCompleted()) {
        TransitionToNextState(&task);
        return;
    }
    pendingStep_ = task;
    task.OnCompleted([self = engine::core::ObjectRef<UIScreen<>>(this), task] {
        if (UIScreen<>* screen = self.Get()) {
            // Cleared before the transition, not after it, because the next step may store its own
            // task here.
            screen->pendingStep_ = {};
            screen->TransitionToNextState(&task);
        }
    });
}

}  // namespace tamrows::client
