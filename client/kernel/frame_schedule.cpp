#include "client/kernel/frame_schedule.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

#include "client/kernel/global_scripts.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/routine.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/current_profile_listener.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client {

std::atomic<FrameSchedule*> FrameSchedule::instance{nullptr};

FrameSchedule::FrameSchedule() : localStorageSave([] { LocalStorage::Save(); }), mainSyncContext(Engine::MainThreadContext()) {
    SharedUtils::mainThread = std::this_thread::get_id();
    Wake();
    korv::SetCurrentProfileListener(&FrameSchedule::CurrentProfileChanged);
}

FrameSchedule::~FrameSchedule() {
    FrameSchedule* self = this;
    instance.compare_exchange_strong(self, nullptr);
}

void FrameSchedule::Wake() {
    stepAwake_ = true;
    if (IFrameStepGate* gate = Engine::FrameStepGate()) gate->Wake();
}

void FrameSchedule::CurrentProfileChanged(korv::Profile* profile) noexcept {
    if (!profile || !SharedUtils::IsMainClientThread()) return;
    if (FrameSchedule* scheduler = Existing()) scheduler->WakeStep();
}

FrameSchedule* FrameSchedule::Instance() {
    FrameSchedule* current = instance.load(std::memory_order_acquire);
    if (current || !SharedUtils::IsMainClientThread()) return current;
    current = &GlobalScripts::Get().GetOrAdd<FrameSchedule>();
    instance.store(current, std::memory_order_release);
    return current;
}

FrameSchedule& FrameSchedule::Get() {
    FrameSchedule* current = Instance();
    if (!current) throw std::logic_error("FrameSchedule is reached off the main thread before it exists; create it on the main thread first");
    return *current;
}

void FrameSchedule::ScheduleNextFrameUnique(const Action& action) {
    const auto from = static_cast<std::size_t>(currentProcessingCount_);
    if (currentFrameActions_.Find(action.call(), from) == currentFrameActions_.size()) ScheduleNextFrame(action);
}

void FrameSchedule::UnscheduleNextFrame(const Action& action) {
    const std::size_t found = currentFrameActions_.Find(action.call(), 0);
    if (found != currentFrameActions_.size()) currentFrameActions_.Empty(found);
}

void FrameSchedule::UnscheduleAllOf(const void* object) {
    if (!object) return;
    currentFrameActions_.EmptyAllOf(object);
    realTimeSchedule.list_.UnscheduleAllOf(object);
    gameTimeSchedule.list_.UnscheduleAllOf(object);
    std::erase_if(timestampChangeListeners, [&](const Action& listener) { return listener.call().target == object; });
    OnUpdate.event_.RemoveAllOf(object);
    if (raisingUpdate_) goneDuringUpdate_.push_back(object);
    if (tweenHook_.call().target == object) tweenHook_ = Action();
}

void FrameSchedule::RaiseOnUpdate() {
    if (OnUpdate.event_.empty()) return;
    const std::vector<Action> snapshot = OnUpdate.event_.Snapshot();
    raisingUpdate_ = true;
    try {
        for (const Action& handler : snapshot) {
            if (!goneDuringUpdate_.empty() &&
                std::find(goneDuringUpdate_.begin(), goneDuringUpdate_.end(), handler.call().target) != goneDuringUpdate_.end())
                continue;
            handler();
        }
    } catch (...) {
        LogCurrentException();
    }
    raisingUpdate_ = false;
    goneDuringUpdate_.clear();
}

void FrameSchedule::AddTimestampChange(Action listener) { timestampChangeListeners.push_back(std::move(listener)); }

void FrameSchedule::RemoveTimestampChange(const Action& listener) {
    const auto found = std::find(timestampChangeListeners.begin(), timestampChangeListeners.end(), listener);
    if (found != timestampChangeListeners.end()) timestampChangeListeners.erase(found);
}

void FrameSchedule::Update() {
    // Nothing queued, due or subscribed, no busy tween hook and no profile whose clock advances:
    // the step would run nothing, so it sleeps until one of the operations that add work wakes it
    // (an idle kernel's frame). Game-time entries and per-second listeners wait for a profile,
    // whose arrival wakes it.
    if (currentFrameActions_.empty() && OnUpdate.empty() && (!tweenHook_ || tweenHookIdle_) && !clearRequested &&
        korv::Profile::current() == nullptr) {
        if (realTimeSchedule.size() == 0) {
            stepAwake_ = false;
            if (IFrameStepGate* gate = Engine::FrameStepGate()) gate->Sleep();
            return;
        }
        // Only engine-time entries wait: before the earliest is due the step would run nothing, so
        // it ends at the earliest key (and stays awake: time alone makes that entry due).
        const float now = Engine::Clock().time();
        if (!realTimeSchedule.list_.AnyDue(now)) return;
        RunStep(now);
        return;
    }
    // The clock is read through its seam only when something waits on it.
    RunStep(realTimeSchedule.size() != 0 ? std::optional<float>(Engine::Clock().time()) : std::nullopt);
}

void FrameSchedule::RunStep(std::optional<float> realNow) {
    updateInProgress_ = true;
    if (realNow) realTimeSchedule.list_.FillCurrentActions(currentFrameActions_, *realNow);
    if (auto* client = dynamic_cast<korv::ClientProfile*>(korv::Profile::current())) {
        const bool secondChanged = client->UpdateCurrentFrameTime();
        gameTimeSchedule.list_.FillCurrentActions(currentFrameActions_, client->time());
        if (secondChanged) {
            for (const auto& listener : timestampChangeListeners) currentFrameActions_.push_back(listener);
        }
    }

    currentProcessingCount_ = static_cast<std::int32_t>(currentFrameActions_.size());
    for (std::int32_t i = 0; i < currentProcessingCount_; ++i) {
        // The call is copied out: the list may grow (and move) while the entry runs; an emptied
        // slot keeps its callable alive until the slot is dropped below.
        const Action::Call call = currentFrameActions_[static_cast<std::size_t>(i)];
        try {
            call();
        } catch (...) {
            LogCurrentException();
        }
    }
    RaiseOnUpdate();
    // Guarded like the entries: a throwing tween would otherwise leave the ran entries
    // in the list, to run a second time next frame.
    // A copy: the hook's owner may clear it while it runs. An idle hook has nothing to step.
    if (!tweenHookIdle_) {
        const Action tween = tweenHook_;
        InvokeSafe(tween);
    }

    if (!currentFrameActions_.empty()) currentFrameActions_.DropFront(static_cast<std::size_t>(currentProcessingCount_));
    const bool clear = clearRequested;
    currentProcessingCount_ = 0;
    updateInProgress_ = false;
    if (clear) DoClear();
}

void FrameSchedule::OnApplicationPause(bool paused) {
    lastPause_ = Engine::Clock().sinceStartup();
    // Each subscriber under its own guard, so one failure neither stops the others nor skips the
    // save of local storage.
    for (const auto& handler : OnPause.Snapshot()) {
        try {
            handler(paused);
        } catch (...) {
            LogCurrentException();
        }
    }
    if (paused) InvokeSafe(localStorageSave);
}

void FrameSchedule::OnApplicationQuit() {
    OnApplicationPause(true);
    InvokeSafe(OnApplicationClose);
}

void FrameSchedule::ClearAllSchedules() {
    if (auto host = Engine::GlobalRoutineHost()) host->StopAllRoutines();
    OnPause.Clear();
    OnUpdate.event_.Clear();
    if (updateInProgress_) {
        clearRequested = true;
    } else {
        DoClear();
    }
}

void FrameSchedule::DoClear() {
    clearRequested = false;
    currentFrameActions_.clear();
    gameTimeSchedule.list_.Clear();
    realTimeSchedule.list_.Clear();
    timestampChangeListeners.clear();
}

void FrameSchedule::PostToMainThread(std::function<void()> work) {
    FrameSchedule* scheduler = instance.load(std::memory_order_acquire);
    const auto context = scheduler ? scheduler->mainSyncContext : Engine::MainThreadContext();
    context->Post(std::move(work));
}

void FrameSchedule::ExecuteInMainThread(Action action) {
    if (!action) return;
    if (SharedUtils::IsMainClientThread()) {
        action();
        return;
    }
    PostToMainThread([action = std::move(action)] { action(); });
}

void FrameSchedule::ExecuteInMainThread(std::function<void(std::any)> callback, std::any data) {
    if (SharedUtils::IsMainClientThread()) {
        callback(std::move(data));
        return;
    }
    PostToMainThread([callback = std::move(callback), data = std::move(data)]() mutable { callback(std::move(data)); });
}

void FrameSchedule::DisposeInMainThread(std::shared_ptr<IDisposable> disposable) {
    if (!disposable) return;
    if (SharedUtils::IsMainClientThread()) {
        disposable->Dispose();
        return;
    }
    PostToMainThread([disposable = std::move(disposable)] { disposable->Dispose(); });
}

void FrameSchedule::InvokeSafe(const Action& action) noexcept {
    if (!action) return;
    try {
        action();
    } catch (...) {
        LogCurrentException();
    }
}

void FrameSchedule::LogCurrentException() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    } catch (...) {
        korv::Logger::Current().LogError("[FrameSchedule] unknown exception");
    }
}

}  // namespace tamrows::client
