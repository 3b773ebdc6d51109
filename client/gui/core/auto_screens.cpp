/*
 * Opens popup screens by themselves, one after another, whenever the game is in a state that
 * allows it. Screens enter through a queue, a temporary list or permanent checks, and a check
 * deferred to the next frame picks the first that yields a valid task. That task is kept as the
 * active one; its completion schedules another check, which drives the chain. When a pick yields
 * nothing and the queue is empty, the waiters for a free moment are released. All of this state is
 * static and shared by every caller.
 */
#include "client/gui/core/auto_screens.h"

#include <algorithm>
#include <exception>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/disposable.h"
#include "client/kernel/frame_schedule.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client {

namespace {

bool Contains(const std::vector<AutoScreens::Screen>& list, const AutoScreens::Screen& screen) {
    return std::find(list.begin(), list.end(), screen) != list.end();
}

// The popup's task, or an empty one when it throws (logged).
korv::Task<void> ShowGuarded(IShowLaterScreen& screen) {
    try {
        // Only a throw from the call itself is caught here; a failure held by the returned task is
        // logged by SetActiveCloseTask.
        return screen.ShowScreen();
    } catch (...) {
        FrameSchedule::LogCurrentException();
        return {};
    }
}

}  // namespace

const Action& AutoScreens::CheckAction() {
    static const Action action(&AutoScreens::ActuallyCheckShowScreens);
    return action;
}

// A finished task stays stored, so completion has to be tested as well as validity.
bool AutoScreens::Showing() { return activeCloseTask.IsValid() && !activeCloseTask.IsCompleted(); }

bool AutoScreens::MainScreenOnTop() {
    const ScreenController* controller = ScreenController::Instance();
    return controller != nullptr && dynamic_cast<IMainScreen*>(controller->GetTopScreen()) != nullptr;
}

// A screen already queued, or active and still showing, is ignored. One that cannot open now is
// only queued; no check is scheduled here.
void AutoScreens::ShowLater(const Screen& screen, bool mainScreenOnly, bool highPriority) {
    if (!screen) return;
    if (Contains(ShowLaterQueue, screen) || (screen == activeScreen && Showing())) return;
    // With minimumPriority 5, a screen of priority 4 is dropped and one of 5 passes; 0 or less
    // turns the filter off.
    if (minimumPriority >= 1 && screen->screenPriority() < minimumPriority) return;
    if (CanPushAutoScreen() && (!mainScreenOnly || (ShowLaterQueue.empty() && MainScreenOnTop()))) {
        activeScreen = screen;
        SetActiveCloseTask(ShowGuarded(*screen));
        return;
    }
    if (highPriority) {
        // The newest goes to the very front, so high-priority A followed by B opens as B, A.
        ShowLaterQueue.insert(ShowLaterQueue.begin(), screen);
    } else {
        ShowLaterQueue.push_back(screen);
    }
}

void AutoScreens::ShowLaterAgain(const Screen& screen) {
    // ShowLater would refuse the active screen while it shows, so it is queued directly, skipping
    // the duplicate and priority tests.
    if (screen && screen == activeScreen) {
        ShowLaterQueue.push_back(screen);
    } else {
        ShowLater(screen, true, false);
    }
}

korv::Task<void> AutoScreens::ShowNow(korv::Task<void> task) {
    // The task comes without a screen, so the previous one must no longer count as active.
    activeScreen = nullptr;
    SetActiveCloseTask(task);
    return task;
}

void AutoScreens::RemoveAutoScreen(const Screen& screen) { std::erase(ShowLaterQueue, screen); }

void AutoScreens::AddModule(std::type_index type, std::function<korv::Subscription(std::function<void()>)> subscribe) {
    const bool listed = std::any_of(Modules.begin(), Modules.end(), [&](const ModuleType& m) { return m.type == type; });
    // The first registration of a type wins; its subscribe function runs only in
    // RegisterAutoScreens.
    if (!listed) Modules.push_back({type, std::move(subscribe)});
}

void AutoScreens::RegisterPermanentAutoScreen(Check check) {
    if (check) PermanentAutoScreenList.push_back(std::move(check));
}

void AutoScreens::RegisterTempAutoScreen(const Screen& screen) {
    if (!screen) return;
    // The entry survives being shown, so later checks can open it again until it is unregistered
    // or the list is cleared.
    TempAutoScreenList.push_back(screen);
    CheckShowScreens();
}

void AutoScreens::UnregisterTempAutoScreen(const Screen& screen) { std::erase(TempAutoScreenList, screen); }

void AutoScreens::CheckShowScreens() {
    if (FrameSchedule* schedule = FrameSchedule::Instance()) schedule->ScheduleNextFrameUnique(CheckAction());
}

bool AutoScreens::CanPushAutoScreen() {
    if (Showing()) return false;
    const GuiServices& services = GuiServices::Current();
    if (!services.tutorialSystemExists() || services.tutorialRunning()) return false;
    const ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr || controller->locked()) return false;
    const UIScreen<>* top = controller->GetTopScreen();
    if (top == nullptr || !top->safeToPushAutoScreen()) return false;
    if (!services.worldSceneOpen() || services.worldSceneClosing()) return false;
    return !services.highPriorityCameraMove();
}

bool AutoScreens::free() {
    if (Showing()) return false;
    if (!MainScreenOnTop()) return false;
    return CanPushAutoScreen();
}

korv::Task<bool> AutoScreens::WaitFree() {
    // Callers that wait during the same busy period share one source. The result is false on the
    // immediate path and in PulseFree alike, so only completion carries meaning.
    if (freeTask) return freeTask->GetTask();
    if (free()) return korv::Task<bool>::FromResult(false);
    freeTask.emplace();
    return freeTask->GetTask();
}

void AutoScreens::OnNextFree(std::function<void()> callback) {
    if (!callback) return;
    if (free()) {
        try {
            callback();
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
        return;
    }
    nextFreeCallbacks.push_back(std::move(callback));
}

void AutoScreens::DebugClearQueue(std::int32_t minPriority) {
    korv::Logger::Current().LogWarning("DebugClearQueue used!!!");
    const auto drop = [minPriority](const Screen& screen) {
        // With minPriority 3, a screen of priority 3 can go and one of 4 stays; a screen that is
        // not disposable stays too.
        if (screen->screenPriority() > minPriority) return false;
        auto* disposable = dynamic_cast<IDisposable*>(screen.get());
        if (disposable == nullptr) return false;
        disposable->Dispose();
        return true;
    };
    std::erase_if(ShowLaterQueue, drop);
    std::erase_if(TempAutoScreenList, drop);
}

void AutoScreens::ActuallyCheckShowScreens() {
    try {
        if (CanPushAutoScreen()) SetActiveCloseTask(GetAutoScreenTask());
    } catch (...) {
        // A failing check leaves the queue as it was; the next trigger checks again.
        FrameSchedule::LogCurrentException();
    }
}

// Permanent checks come first and run even when the main screen is not on top; the queue and then
// the temporary list need it there.
korv::Task<void> AutoScreens::GetAutoScreenTask() {
    for (std::size_t i = 0; i < PermanentAutoScreenList.size(); ++i) {
        const Check check = PermanentAutoScreenList[i];  // a check may register another
        try {
            korv::Task<void> task = check();
            if (task.IsValid()) return task;
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
    if (!MainScreenOnTop()) return {};
    while (!ShowLaterQueue.empty()) {
        // Set before the screen opens, so a ShowLaterAgain call from inside ShowScreen recognises
        // it as active.
        activeScreen = ShowLaterQueue.front();
        ShowLaterQueue.erase(ShowLaterQueue.begin());
        korv::Task<void> task = ShowGuarded(*activeScreen);
        if (task.IsValid()) return task;
    }
    // Iterates over a copy, because showing a screen may register or unregister temporary ones.
    const std::vector<Screen> temporary = TempAutoScreenList;
    for (const Screen& screen : temporary) {
        if (minimumPriority >= 1 && screen->screenPriority() < minimumPriority) continue;
        korv::Task<void> task = ShowGuarded(*screen);
        if (task.IsValid()) return task;
    }
    return {};
}

void AutoScreens::SetActiveCloseTask(korv::Task<void> task) {
    if (!task.IsValid()) {
        activeCloseTask = {};
        // The queue can still hold screens here, for example when the main screen was not on top;
        // waiters are then not released.
        if (ShowLaterQueue.empty()) PulseFree();
        return;
    }
    activeCloseTask = task;
    // A failed popup ends like a closed one: its failure is logged and the queue goes on.
    task.OnCompleted([task] {
        const std::exception_ptr failure = task.Exception();
        FrameSchedule::ExecuteInMainThread(Action([failure] {
            if (failure) {
                try {
                    // Rethrown on the main thread because LogCurrentException needs an exception
                    // being handled.
                    std::rethrow_exception(failure);
                } catch (...) {
                    FrameSchedule::LogCurrentException();
                }
            }
            CheckShowScreens();
        }));
    });
}

void AutoScreens::PulseFree() {
    if (freeTask) {
        const korv::TaskCompletionSource<bool> waiter = *freeTask;
        // Reset before the result is set, so a continuation that calls WaitFree again does not get
        // the finished source.
        freeTask.reset();
        waiter.SetResult(false);
    }
    // Moved out first, so a callback may call OnNextFree without disturbing this loop; its entry
    // waits for the next pulse.
    std::vector<std::function<void()>> callbacks = std::move(nextFreeCallbacks);
    nextFreeCallbacks.clear();
    for (const auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
    if (!firstFreeRaised) {
        // Keeps the funnel event to one send until ResetAll clears the flag.
        firstFreeRaised = true;
        ClientTelemetry::SendFunnelEvent(FunnelStage::PopupsFinished);
    }
}

void AutoScreens::RegisterAutoScreens() {
    moduleSubscriptions_.clear();
    for (const ModuleType& module : Modules) moduleSubscriptions_.push_back(module.subscribe([] { CheckShowScreens(); }));
}

// Permanent checks, modules, their subscriptions and free waiters survive this reset; ResetAll
// drops those too.
void AutoScreens::ResetStatic() {
    // The popup shown when the queue is reset waits for a world that goes with it: its flow ends
    // here instead of staying suspended for ever.
    if (activeCloseTask.IsValid()) activeCloseTask.DestroyIfSuspended();
    activeCloseTask = {};
    activeScreen = nullptr;
    ShowLaterQueue.clear();
    TempAutoScreenList.clear();
}

void AutoScreens::DropFreeWaiters() {
    nextFreeCallbacks.clear();
    freeTask.reset();
}

void AutoScreens::ResetAll() {
    ResetStatic();
    PermanentAutoScreenList.clear();
    Modules.clear();
    moduleSubscriptions_.clear();
    DropFreeWaiters();
    firstFreeRaised = false;
    minimumPriority = 0;
}

bool WaitForMainScreen::ShouldWait() {
    const ScreenController* controller = ScreenController::Instance();
    // A missing controller counts as not there yet, so Routine keeps polling once per frame until
    // one exists with the main screen on top.
    return controller == nullptr || dynamic_cast<IMainScreen*>(controller->currentTopScreen()) == nullptr;
}

engine::loop::RoutineTask WaitForMainScreen::Routine() {
    while (ShouldWait()) co_yield engine::loop::NextFrame{};
}

korv::Task<bool> WaitForMainScreen::WaitTask() {
    ScreenController* controller = ScreenController::Instance();
    // Unlike Routine, this does not wait for a controller to appear: without one the task is
    // already complete with false.
    if (controller == nullptr) return korv::Task<bool>::FromResult(false);
    return controller->GetMainScreenWaitTask();
}

}  // namespace tamrows::client
