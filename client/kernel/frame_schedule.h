#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/kernel/detail/frame_list.h"
#include "client/kernel/disposable.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/sorted_list_of_callbacks.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
class Profile;
}

namespace tamrows::client {

// The client's single per-frame scheduler, a component of the hidden global object. Once per frame,
// on the main thread, the host calls Update, which runs, in this order: the actions queued for the
// frame, the due engine-time callbacks, the due game-time callbacks (while a client profile is
// current) and, when a new game-time second began, the per-second listeners; then OnUpdate and
// the tween hook. The host also forwards the application's pause, resume and quit.
// Everything is main-thread only except ExecuteInMainThread and DisposeInMainThread.
class FrameSchedule {
public:
    // Captures the main thread's dispatch context (Engine::MainThreadContext), records the calling
    // thread as the main client thread, wakes the frame step (a sleeping one may have been put to
    // sleep by an earlier scheduler) and listens for profiles made current.
    FrameSchedule();
    ~FrameSchedule();
    FrameSchedule(const FrameSchedule&) = delete;
    FrameSchedule& operator=(const FrameSchedule&) = delete;

    // The scheduler. When none exists and the caller is on the main client thread, it is created
    // on the global object and stored; any other thread gets what is stored, possibly null, and
    // never creates it.
    static FrameSchedule* Instance();
    // Instance(), or std::logic_error when it is reached off the main thread before it exists.
    static FrameSchedule& Get();
    // The stored scheduler without creating one (any thread); null when none exists.
    static FrameSchedule* Existing() noexcept { return instance.load(std::memory_order_acquire); }

    // Appends the action to the frame list (run by the next step).
    void ScheduleNextFrame(const Action& action) {
        // The step sleeps only with the frame list empty, and whatever adds work wakes it, so
        // only the first entry of an empty list can find it asleep.
        if (currentFrameActions_.push_back(action)) WakeStep();
    }
    // Appends the action unless it is already queued for the next step (during a step: among the
    // entries appended since it began; outside a step: anywhere in the list).
    void ScheduleNextFrameUnique(const Action& action);
    // Empties the first slot of the frame list holding the action (the list keeps its length);
    // nothing when absent.
    void UnscheduleNextFrame(const Action& action);

    // Removes every registration whose callback calls a method of the object: its slots in the
    // frame list (those of a running step too, so they do not run), its engine-time and game-time
    // entries, its per-second listeners, its OnUpdate subscriptions (those of a running OnUpdate
    // too) and the tween hook when it is one of its methods. An owner that registers
    // callbacks made with Action::Of(this) calls it from its destructor, so nothing calls the
    // object once it is gone.
    void UnscheduleAllOf(const void* object);

    // Adds or removes a per-second listener (removal takes the first equal entry).
    void AddTimestampChange(Action listener);
    void RemoveTimestampChange(const Action& listener);

    // The frame step (see the class comment). Each frame-list entry runs under its own guard. A
    // step with nothing queued, due or subscribed and no current profile runs nothing and puts
    // itself to sleep (Engine::FrameStepGate) until work arrives or a profile becomes current on
    // the main client thread.
    void Update();

    // The application was paused (true) or resumed (false): records lastPause, tells every OnPause
    // subscriber (each under its own guard) and, when pausing, saves local storage.
    void OnApplicationPause(bool paused);
    // A simulated pause or resume, handled exactly like a real one.
    void FakePause(bool paused) { OnApplicationPause(paused); }
    // The application quits: the pause handling with true, then OnApplicationClose under a guard.
    void OnApplicationQuit();

    // Stops the routines hosted on the global object, drops the OnPause and OnUpdate subscribers
    // and empties the lists: at once outside a step, else at the end of the running step.
    // OnApplicationClose keeps its subscribers.
    void ClearAllSchedules();

    // Runs the action now on the main client thread (unguarded); from any other thread posts it to
    // the main thread's dispatch context. An empty action does nothing. Any thread.
    static void ExecuteInMainThread(Action action);
    // Calls callback(data) now on the main client thread, else posts the call. Any thread.
    static void ExecuteInMainThread(std::function<void(std::any)> callback, std::any data);
    // Disposes the object now on the main client thread, else posts the disposal. Any thread.
    static void DisposeInMainThread(std::shared_ptr<IDisposable> disposable);

    // Calls the action and logs an exception that escapes it; nothing for an empty action.
    static void InvokeSafe(const Action& action) noexcept;
    // Calls the multicast under one guard: a throwing subscriber ends the call.
    template <class... Args>
    static void InvokeSafe(const MulticastDelegate<Args...>& event, Args... args) noexcept {
        try {
            event(args...);
        } catch (...) {
            LogCurrentException();
        }
    }
    // Logs the exception being handled (engine log, exception level).
    static void LogCurrentException() noexcept;

    // Real time since start at the last pause or resume notification; minus infinity before the
    // first.
    float lastPause() const noexcept { return lastPause_; }
    void setLastPause(float value) noexcept { lastPause_ = value; }

    // A time-keyed list of the scheduler (see SortedListOfCallbacks): adding an entry wakes the
    // frame step; the step alone takes due entries and clears the list.
    template <class T>
    class TimeSchedule {
    public:
        // Adds the pair to the list.
        void Schedule(Action action, T key) {
            list_.Schedule(std::move(action), key);
            owner_.WakeStep();
        }
        // Removes the first entry, in index order, whose action equals action; nothing when absent.
        void Unschedule(const Action& action) { list_.Unschedule(action); }
        std::size_t size() const noexcept { return list_.size(); }
        // The keys, in list order (latest first).
        std::vector<T> times() const { return list_.times(); }

    private:
        friend class FrameSchedule;
        explicit TimeSchedule(FrameSchedule& owner) : owner_(owner) {}

        FrameSchedule& owner_;
        SortedListOfCallbacks<T> list_;
    };

    // The subscribers of OnUpdate: adding one wakes the frame step.
    class UpdateEvent {
    public:
        // Adds a subscriber at the end (an empty callback is ignored).
        void Add(Action handler) {
            if (!handler) return;
            event_.Add(std::move(handler));
            owner_.WakeStep();
        }
        // Removes the last registration equal to the handler; nothing when absent.
        void Remove(const Action& handler) { event_.Remove(handler); }
        bool empty() const noexcept { return event_.empty(); }
        std::size_t size() const noexcept { return event_.size(); }

    private:
        friend class FrameSchedule;
        explicit UpdateEvent(FrameSchedule& owner) : owner_(owner) {}

        FrameSchedule& owner_;
        MulticastDelegate<> event_;
    };

    // The engine-time and game-time lists.
    TimeSchedule<float> realTimeSchedule{*this};
    TimeSchedule<korv::Timestamp> gameTimeSchedule{*this};

    // Raised once per frame after the frame list has run.
    UpdateEvent OnUpdate{*this};
    // Raised on pause (true) and resume (false).
    MulticastDelegate<bool> OnPause;
    // Raised when the application quits.
    MulticastDelegate<> OnApplicationClose;
    // Sets what steps the tween engine, once per frame after OnUpdate (the tween engine sets it;
    // none: nothing). A hook just set is busy: it runs each step until it is marked idle.
    void SetTweenHook(Action hook) {
        tweenHook_ = std::move(hook);
        tweenHookIdle_ = false;
        if (tweenHook_) WakeStep();
    }
    // The tween engine tells whether its hook has anything to step: an idle hook is not called and
    // lets the step sleep; marking it busy wakes the step. Nothing unless hook is the one set.
    void SetTweenHookIdle(const Action& hook, bool idle) {
        if (!(hook == tweenHook_)) return;
        tweenHookIdle_ = idle;
        if (!idle) WakeStep();
    }
    // Saves local storage on every pause (LocalStorage::Save unless replaced).
    Action localStorageSave;

    // The frame list (empty slots are unscheduled entries) and the per-second listeners.
    const detail::FrameList& currentFrameActions() const noexcept { return currentFrameActions_; }
    std::int32_t currentProcessingCount() const noexcept { return currentProcessingCount_; }
    bool updateInProgress() const noexcept { return updateInProgress_; }
    // False once a step found nothing to run and put itself to sleep, until work wakes it.
    bool stepAwake() const noexcept { return stepAwake_; }

private:
    // Wakes the frame step when it sleeps: every operation that adds work calls it.
    void WakeStep() {
        if (!stepAwake_) [[unlikely]]
            Wake();
    }
    void Wake();
    // Told of each profile made current (korv::SetCurrentProfileListener): one made current on the
    // main client thread wakes the stored scheduler's step, whose clock then advances each frame.
    static void CurrentProfileChanged(korv::Profile* profile) noexcept;

    // Update's passes, for a frame that has something to run; kept out of line so an idle
    // frame's test saves no registers. realNow: the engine time when engine-time entries wait.
    [[gnu::noinline]] void RunStep(std::optional<float> realNow);
    // OnUpdate over the subscribers present when it starts, under one guard, skipping those of an
    // owner unscheduled meanwhile (the snapshot would call it once it is gone).
    void RaiseOnUpdate();
    void DoClear();
    // Posts to the stored scheduler's captured context, else to the installed one.
    static void PostToMainThread(std::function<void()> work);

    static std::atomic<FrameSchedule*> instance;

    std::shared_ptr<IMainThreadContext> mainSyncContext;
    detail::FrameList currentFrameActions_;
    std::int32_t currentProcessingCount_ = 0;
    // Minus infinity until the first pause or resume, so no sample counts as paused before one.
    float lastPause_ = -std::numeric_limits<float>::infinity();
    std::vector<Action> timestampChangeListeners;
    // The owners unscheduled while OnUpdate runs (only then).
    std::vector<const void*> goneDuringUpdate_;
    bool raisingUpdate_ = false;
    Action tweenHook_;
    // True while the tween engine reports nothing to step (see SetTweenHookIdle).
    bool tweenHookIdle_ = false;
    bool clearRequested = false;
    bool updateInProgress_ = false;
    // False once a step found nothing to run and put itself to sleep; any work wakes it again.
    bool stepAwake_ = true;
};

}  // namespace tamrows::client
