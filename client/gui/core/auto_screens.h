#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "client/kernel/delegate.h"
#include "engine/loop/routine_task.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {

// The priorities of popups the game shows on its own.
enum class AutoScreenPriority : std::int32_t {
    PlayerAttention = 0,
    FeatureReminder = 10,
    Tutorial = 20,
    Reward = 30,
    ImportantEvent = 40,
    UserAction = 50,
    MAX = 60,
};

// A popup handed to the automatic-popup queue. ShowScreen shows it and returns a task that
// completes once it has been shown and closed, or an empty task when it has nothing to show now.
// A popup that is also an IDisposable can be dropped by DebugClearQueue.
class IShowLaterScreen {
public:
    virtual ~IShowLaterScreen() = default;
    virtual korv::Task<void> ShowScreen() = 0;
    virtual std::int32_t screenPriority() const = 0;
};

// The automatic-popup queue: one popup at a time, only while the top screen allows it, no
// tutorial runs, no screen lock is held, the world scene is open and the world camera is free.
// Permanent checks are asked first, then (with the main screen on top) the queue front first,
// then the temporary providers. A check runs at most once per frame, on the frame after it was
// asked for. When a check finds nothing the queue pulses free. Main thread.
class AutoScreens {
public:
    using Screen = std::shared_ptr<IShowLaterScreen>;
    using Check = std::function<korv::Task<void>()>;

    // The popup being shown and its task (both empty when none; permanent checks, temporary
    // providers and ShowNow leave the popup empty).
    static inline korv::Task<void> activeCloseTask;
    static inline Screen activeScreen;
    static inline std::vector<Screen> ShowLaterQueue;
    static inline std::vector<Screen> TempAutoScreenList;
    static inline std::vector<Check> PermanentAutoScreenList;
    // The profile module types whose changes ask for a check, each listed once, with the way to
    // subscribe to its changes.
    struct ModuleType {
        std::type_index type;
        std::function<korv::Subscription(std::function<void()>)> subscribe;
    };
    static inline std::vector<ModuleType> Modules;
    static inline std::vector<std::function<void()>> nextFreeCallbacks;
    static inline std::optional<korv::TaskCompletionSource<bool>> freeTask;
    // The popups-finished funnel stage has been sent in this run.
    static inline bool firstFreeRaised = false;
    // When 1 or more: offers below it are ignored and temporary providers below it are skipped.
    static inline std::int32_t minimumPriority = 0;

    // Offers a popup (see the class comment); ignored when already queued, when it is the
    // active popup still showing, or below the minimum priority.
    static void ShowLater(const Screen& screen, bool mainScreenOnly = true, bool highPriority = false);
    // The active popup asks to be shown again later (appended); any other is offered as usual.
    static void ShowLaterAgain(const Screen& screen);
    // A popup its owner opened itself: the queue waits for its task.
    static korv::Task<void> ShowNow(korv::Task<void> task);
    static void RemoveAutoScreen(const Screen& screen);
    // Removes, in one pass, every queued T (subtypes included) the condition accepts.
    template <class T>
    static void RemoveAutoScreensOfType(const std::function<bool(T&)>& condition) {
        std::erase_if(ShowLaterQueue, [&](const Screen& screen) {
            T* typed = dynamic_cast<T*>(screen.get());
            return typed != nullptr && condition(*typed);
        });
    }
    static void RegisterPermanentAutoScreen(Check check);
    // A permanent check called with the current profile's module TModule, whose changes ask for
    // a check (from the next initialisation on).
    template <class TModule>
    static void RegisterPermanentAutoScreen(std::function<korv::Task<void>(TModule&)> check) {
        AddModule(typeid(TModule), [](std::function<void()> callback) {
            return korv::Module<TModule>::Changed(std::move(callback));
        });
        RegisterPermanentAutoScreen([check = std::move(check)] { return check(korv::Module<TModule>::Instance()); });
    }
    static void RegisterTempAutoScreen(const Screen& screen);
    static void UnregisterTempAutoScreen(const Screen& screen);

    // Asks for one check on the next frame (any number of requests in a frame give one check).
    static void CheckShowScreens();
    static bool CanPushAutoScreen();
    // No popup is showing, the main screen is on top and a popup could be pushed.
    static bool free();
    // Completes at once when free; else every caller gets the same task until the next pulse.
    static korv::Task<bool> WaitFree();
    // Runs the callback now when free (a throw is logged), else at the next pulse.
    static void OnNextFree(std::function<void()> callback);
    // Logs "DebugClearQueue used!!!" and drops every disposable queued popup and temporary
    // provider whose priority is at most minPriority.
    static void DebugClearQueue(std::int32_t minPriority);

    // The check itself.
    static void ActuallyCheckShowScreens();
    static korv::Task<void> GetAutoScreenTask();
    static void SetActiveCloseTask(korv::Task<void> task);
    static void PulseFree();
    // Subscribes the check to the changes of every module type in Modules (each initialisation).
    static void RegisterAutoScreens();
    // The static reset before a re-initialisation: the active popup, the queue and the
    // temporary providers go; permanent checks, modules, waiting callbacks and the funnel mark stay.
    static void ResetStatic();
    // Drops the free waits and the next-free callbacks without running them (their flows stay
    // suspended): for a world that goes, whose waiters must not be resumed by the next one's queue.
    static void DropFreeWaiters();
    // The main screen (IMainScreen) is the controller's top screen.
    static bool MainScreenOnTop();
    // Forgets everything, the permanent checks and the funnel mark too (tests).
    static void ResetAll();

private:
    static void AddModule(std::type_index type, std::function<korv::Subscription(std::function<void()>)> subscribe);
    static bool Showing();
    static const Action& CheckAction();
    static inline std::vector<korv::Subscription> moduleSubscriptions_;
};

// The wait of a routine for the main screen: while the controller's current top screen is not the
// main screen, Routine yields a frame.
class WaitForMainScreen {
public:
    static bool ShouldWait();
    static engine::loop::RoutineTask Routine();
    // The controller's main-screen wait.
    static korv::Task<bool> WaitTask();
};

}  // namespace tamrows::client
